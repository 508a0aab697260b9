#!/usr/bin/env bash
# Builds the benchmarks in Release mode and runs every benchmark program.
# Usage: scripts/bench.sh [build-folder] [benchmark arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
shift || true
BUILD_TYPE=Release "$root/scripts/setup.sh" "$build" -DRIREZOR_BENCH=ON -DRIREZOR_TESTS=OFF \
  -DRIREZOR_SANITIZE=OFF
programs=()
for source in "$root"/bench/*.cpp; do
  [ -e "$source" ] && programs+=("$(basename "$source" .cpp)")
done
((${#programs[@]})) || { echo "bench: no benchmarks in bench/"; exit 0; }
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${programs[@]}"
status=0
for program in "${programs[@]}"; do
  echo "== $program"
  "$build/bench/$program" "$@" || status=1
done
exit $status
