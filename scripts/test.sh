#!/usr/bin/env bash
# Installs what is missing, builds everything, starts the local test servers, runs every test
# through CTest, builds and briefly runs the fuzz targets, then builds and checks the Debian packages.
# Exits non-zero on any failure and prints the time each stage took.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

state_dir=$(mktemp -d /tmp/fennowick-test.XXXXXX)
chmod 755 "$state_dir"
started_servers=()
stop_servers() {
  local server
  for server in "${started_servers[@]}"; do
    bash "$server" stop "$state_dir" || true
  done
}
trap 'stop_servers; print_stage_times' EXIT

run_stage "packages" install_test_packages

run_stage "format and layers" bash -c \
  '"$0/scripts/check-format.sh" && "$0/scripts/check-layers.sh"' "$FENNOWICK_ROOT"
# Every text a user reads goes through the translation functions and is translated into German and French.
run_stage "translations" "$FENNOWICK_ROOT/scripts/check-translations.sh"

# Each build compiles what its stages run: this one the programs and every test; the sanitizer build
# below the unit and integration tests, which run there; the package check its Release build of the
# programs. No stage runs the benchmarks: a developer's build compiles them.
build_dir="$FENNOWICK_ROOT/build"
run_stage "build" configure_and_build "$build_dir" -DFENNOWICK_WERROR=ON \
  -DFENNOWICK_BUILD_BENCHMARKS=OFF
run_stage "install check" "$FENNOWICK_ROOT/scripts/check-install.sh" "$build_dir"
sanitize_dir="$FENNOWICK_ROOT/build-sanitize"
run_stage "sanitizer build" configure_and_build "$sanitize_dir" -DFENNOWICK_WERROR=ON -DFENNOWICK_SANITIZE=ON \
  -DFENNOWICK_BUILD_BENCHMARKS=OFF

export XDG_RUNTIME_DIR="$state_dir/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
export FENNOWICK_REQUIRE_SERVERS=1

# Each tests/support/servers/NAME.sh starts one real peer on loopback and writes the environment
# that its tests read into STATE_DIR/NAME.env.
start_servers() {
  local server
  for server in "$FENNOWICK_ROOT"/tests/support/servers/*.sh; do
    [ -e "$server" ] || continue
    bash "$server" start "$state_dir"
    started_servers+=("$server")
    set -a
    # shellcheck disable=SC1090
    source "$state_dir/$(basename "$server" .sh).env"
    set +a
  done
}
run_stage "test servers" start_servers

ctest_runner=()
if [ -x "$FENNOWICK_ROOT/tests/support/with-keyring.sh" ]; then
  ctest_runner=("$FENNOWICK_ROOT/tests/support/with-keyring.sh")
fi
# The unit and integration tests of the core, the app state, the composer's model and the team server,
# built with AddressSanitizer and UndefinedBehaviorSanitizer, against the servers above; the team
# server's tests start the sanitized server program. Leaks are reported too; any report fails its test.
run_stage "tests (sanitizers)" env ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0 \
  LSAN_OPTIONS="suppressions=$FENNOWICK_ROOT/tests/support/lsan-suppressions.txt:print_suppressions=0" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "${ctest_runner[@]}" ctest --test-dir "$sanitize_dir" --output-on-failure --parallel "$(nproc)" --timeout 600 \
  --label-regex "unit|integration"
# CTest starts each widget test on a virtual X server of its own (tests/support/gui/own-display.sh).
# That server has no window manager, and it drops a request for the keyboard focus that carries an
# older time than the last focus change: a test that waits for a window to come to the front may then
# wait in vain on a loaded machine, so a failed window test is run once more.
run_stage "window tests" "${ctest_runner[@]}" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 --label-regex "gui|webengine" \
  --repeat until-pass:2

run_stage "fuzz build and runs" "$FENNOWICK_ROOT/scripts/fuzz.sh" "${FENNOWICK_FUZZ_SECONDS:-15}"

# The Debian packages, from a Release build of their own, checked by lintian, then installed, run and
# purged on a fresh Debian 12 root made from the mirror (as root: it unpacks and enters that root).
run_stage "package check" as_root "$FENNOWICK_ROOT/scripts/check-package.sh" "$FENNOWICK_ROOT/build-package"
