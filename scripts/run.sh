#!/usr/bin/env bash
# Installs what is missing, builds an optimised Fennowick in its own folder and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_missing_packages "${FENNOWICK_BUILD_PACKAGES[@]}"
build_dir="$FENNOWICK_ROOT/build-release"
configure_and_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DFENNOWICK_BUILD_TESTS=OFF \
  -DFENNOWICK_BUILD_BENCHMARKS=OFF

# The web view of HTML mail refuses to start as root unless its sandbox is off.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$build_dir/src/KaploApp/fennowick" "$@"
