#!/usr/bin/env bash
# Installs what is missing, builds an optimised Fennowick in its own folder and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_missing_packages "${FENNOWICK_BUILD_PACKAGES[@]}" "${FENNOWICK_TEST_PACKAGES[@]}"
build_dir="$FENNOWICK_ROOT/build-release"
configure_and_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DFENNOWICK_BUILD_TESTS=OFF \
  -DFENNOWICK_BUILD_BENCHMARKS=OFF

app="$build_dir/src/KaploApp/fennowick"
if [ ! -x "$app" ]; then
  echo "The desktop application is not built yet: this build has the mail core library only."
  exit 0
fi
exec "$app" "$@"
