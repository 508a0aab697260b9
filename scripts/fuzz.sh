#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz and runs each one, starting from its seed corpus (fuzz/corpus/<target>/).
# New inputs go to build-fuzz/corpus/<target>/, findings to build-fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [--short] [--seconds N] [target ...]
#   --short      a few seconds per target (5)
#   --seconds N  N seconds per target (default 60)
#   target       only these targets (file names in fuzz/ without .cpp)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RIREZOR_FUZZ_BUILD:-$root/build-fuzz}
seconds=60
targets=()
while (($#)); do
  case "$1" in
    --short) seconds=5 ;;
    --seconds) seconds=$2; shift ;;
    *) targets+=("$1") ;;
  esac
  shift
done
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ BUILD_TYPE=RelWithDebInfo "$root/scripts/setup.sh" "$build" -DRIREZOR_FUZZ=ON \
  -DRIREZOR_TESTS=OFF -DRIREZOR_BENCH=OFF -DRIREZOR_SANITIZE=OFF \
  "-DCMAKE_CXX_FLAGS=$sanitizers -fno-omit-frame-pointer"
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in "${targets[@]}"; do
  program=$build/fuzz/$target
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  log=$build/$target.log
  mkdir -p "$corpus" "$findings"
  echo "== $target: ${seconds}s"
  if ! "$program" "$corpus" "$root/fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
    # A time-out is a hang only when the input hangs again: on a busy machine a process can
    # stand still for longer than the limit.
    fault=no
    for input in "$findings"/*; do
      case "$(basename "$input")" in
        timeout-*)
          if timeout 60 "$program" -timeout=10 "$input" >/dev/null 2>&1; then
            echo "$target: $(basename "$input") ran in time when repeated (the machine stalled)"
            rm -f "$input"
          else
            fault=yes
          fi ;;
        slow-unit-*) ;;
        *) fault=yes ;;
      esac
    done
    if [ "$fault" = yes ] || ! grep -q 'ERROR: libFuzzer: timeout' "$log"; then
      status=1
      echo "$target: a fault was found (log $log, inputs in $findings/)"
      tail -n 40 "$log"
    fi
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" || true
done
exit $status
