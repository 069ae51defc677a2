#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

seconds=${1:-15}
if ! command -v clang++-14 >/dev/null; then
  echo "clang++-14 is not installed: fuzz targets not built."
  exit 0
fi
shopt -s nullglob
targets=("$FENNOWICK_ROOT"/fuzz/*.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz targets yet."
  exit 0
fi

# Targets whose parser has sample files among the test data start from those too, not from copies.
declare -A test_data_seeds=([MIMEFuzzer]=tests/data/MIME)

build_dir="$FENNOWICK_ROOT/build-fuzz"
CXX=clang++-14 configure_and_build "$build_dir" -DFENNOWICK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
for source in "${targets[@]}"; do
  name=$(basename "$source" .cpp)
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$FENNOWICK_ROOT/fuzz/corpus/$name"
  seed_args=()
  [ -d "$seeds" ] && seed_args=("$seeds")
  [ -n "${test_data_seeds[$name]:-}" ] && seed_args+=("$FENNOWICK_ROOT/${test_data_seeds[$name]}")
  regressions="$FENNOWICK_ROOT/tests/data/fuzz-regressions/$name"
  [ -d "$regressions" ] && seed_args+=("$regressions")
  echo "Fuzzing $name for ${seconds}s"
  if ! "$build_dir/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build_dir/$name-" -print_final_stats=0 "$corpus" "${seed_args[@]}" \
      >"$build_dir/$name.log" 2>&1; then
    echo "Fuzz target $name failed:"
    tail -n 60 "$build_dir/$name.log"
    echo "Once fixed, keep the input (the artifact named above) in tests/data/fuzz-regressions/$name/."
    failed=1
  fi
done
exit $failed
