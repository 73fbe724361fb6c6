#!/usr/bin/env bash
# Builds VELTAN and opens the workbench; on a machine without a display it runs the bundled
# example scheme through veltan-cli instead.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
veltan_install_packages
veltan_build build
example=data/examples/closed-loop.shm
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/veltan "$@"
fi
echo "No display: running the example scheme in veltan-cli."
out="${TMPDIR:-/tmp}/veltan-example"
mkdir -p "$out"
echo "== veltan-cli info $example"
build/veltan-cli info "$example"
echo "== veltan-cli simulate $example --csv $out/closed-loop.csv"
build/veltan-cli simulate "$example" --csv "$out/closed-loop.csv"
echo "== veltan-cli tf $example --entry 1"
VELTAN_PROGRAM_DIR="$out" build/veltan-cli tf "$example" --entry 1
echo "Results: $out/closed-loop.csv (recorded curves), $out/CfFile.txt (transfer function)"
