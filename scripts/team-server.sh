#!/usr/bin/env bash
# Installs what is missing, builds the team server and starts it on this machine for a first try: plain
# HTTP on 127.0.0.1:8470, its data in the user's data folder. Point Fennowick's team sign-in at
# http://127.0.0.1:8470. Further options go to the server (see fennowick-team-server --help).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_missing_packages "${FENNOWICK_BUILD_PACKAGES[@]}"
build_dir="$FENNOWICK_ROOT/build-release"
use_compiler_cache
cmake -S "$FENNOWICK_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${compiler_launcher[@]}" \
  -DFENNOWICK_BUILD_TESTS=OFF -DFENNOWICK_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --target fennowick-team-server --parallel "${FENNOWICK_JOBS:-$(nproc)}"
exec "$build_dir/src/TeamServer/fennowick-team-server" --listen 127.0.0.1 --port 8470 "$@"
