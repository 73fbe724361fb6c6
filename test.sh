#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
veltan_install_packages
veltan_build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
