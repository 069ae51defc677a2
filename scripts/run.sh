#!/usr/bin/env bash
# Installs what is missing, builds Fennowick and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_missing_packages "${FENNOWICK_BUILD_PACKAGES[@]}" "${FENNOWICK_TEST_PACKAGES[@]}"
build_dir="$FENNOWICK_ROOT/build"
configure_and_build "$build_dir"

app="$build_dir/src/KaploApp/fennowick"
if [ ! -x "$app" ]; then
  echo "The desktop application is not built yet: this build has the mail core library, its tests and benchmarks only."
  exit 0
fi
exec "$app" "$@"
