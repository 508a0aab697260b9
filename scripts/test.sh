#!/usr/bin/env bash
# The test command: setup, a sanitizer build, every test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RIREZOR_TEST_BUILD:-$root/build-test}
"$root/scripts/setup.sh" "$build" -DRIREZOR_SANITIZE=ON -DRIREZOR_TESTS=ON
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
ctest --output-on-failure -j"$(nproc)"
