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
# A fresh folder only this user can enter (mktemp makes it with mode 0700): a fixed name in a
# shared temporary folder could have been made first, or filled with links, by someone else.
out=$(mktemp -d "${TMPDIR:-/tmp}/veltan-example.XXXXXX")
echo "== veltan-cli info $example"
build/veltan-cli info "$example"
echo "== veltan-cli simulate $example --csv $out/closed-loop.csv"
build/veltan-cli simulate "$example" --csv "$out/closed-loop.csv"
echo "== veltan-cli tf $example --entry 1"
VELTAN_PROGRAM_DIR="$out" build/veltan-cli tf "$example" --entry 1
echo "Results: $out/closed-loop.csv (recorded curves), $out/CfFile.txt (transfer function)"
