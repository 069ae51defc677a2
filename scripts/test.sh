#!/usr/bin/env bash
# Installs what is missing, builds everything, starts the local test servers, runs every test
# through CTest, then builds and briefly runs the fuzz targets. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

install_missing_packages "${FENNOWICK_BUILD_PACKAGES[@]}" "${FENNOWICK_TEST_PACKAGES[@]}"

"$FENNOWICK_ROOT/scripts/check-format.sh"
"$FENNOWICK_ROOT/scripts/check-layers.sh"

build_dir="$FENNOWICK_ROOT/build"
configure_and_build "$build_dir" -DFENNOWICK_WERROR=ON

state_dir=$(mktemp -d /tmp/fennowick-test.XXXXXX)
chmod 755 "$state_dir"
export XDG_RUNTIME_DIR="$state_dir/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export FENNOWICK_REQUIRE_SERVERS=1

started_servers=()
stop_servers() {
  local server
  for server in "${started_servers[@]}"; do
    bash "$server" stop "$state_dir" || true
  done
}
trap stop_servers EXIT

# Each tests/support/servers/NAME.sh starts one real peer on loopback and writes the environment
# that its tests read into STATE_DIR/NAME.env.
for server in "$FENNOWICK_ROOT"/tests/support/servers/*.sh; do
  [ -e "$server" ] || continue
  bash "$server" start "$state_dir"
  started_servers+=("$server")
  set -a
  # shellcheck disable=SC1090
  source "$state_dir/$(basename "$server" .sh).env"
  set +a
done

ctest_runner=()
if [ -x "$FENNOWICK_ROOT/tests/support/with-keyring.sh" ]; then
  ctest_runner=("$FENNOWICK_ROOT/tests/support/with-keyring.sh")
fi
"${ctest_runner[@]}" ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 \
  --label-exclude "gui|webengine"
# Widget tests run in a virtual X server of their own. It must not reset when its last client leaves:
# a test program that connects during the reset fails to start.
"${ctest_runner[@]}" env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 --label-regex "gui|webengine"

"$FENNOWICK_ROOT/scripts/fuzz.sh" "${FENNOWICK_FUZZ_SECONDS:-15}"
