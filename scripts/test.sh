#!/usr/bin/env bash
# The test command: setup, the format check of the sources, a sanitizer build, every test suite,
# and a Release build in which any compiler warning is an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RIREZOR_TEST_BUILD:-$root/build-test}
release=${RIREZOR_RELEASE_BUILD:-$root/build-release}
"$root/scripts/setup.sh" "$build" -DRIREZOR_SANITIZE=ON -DRIREZOR_TESTS=ON
# Every source file of the programs is formatted as .clang-format says.
(cd "$root" && git ls-files -- platform base ui charges config directory acquisition reports app konvert \
   rirezord rirezor_report central tools | grep -E '\.(cpp|h)$' | xargs clang-format --dry-run --Werror)
cmake --build "$build" -j"${JOBS:-$(nproc)}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$build" && ctest --output-on-failure -j"${JOBS:-$(nproc)}")
BUILD_TYPE=Release "$root/scripts/setup.sh" "$release" -DRIREZOR_TESTS=ON -DRIREZOR_BENCH=ON \
  -DRIREZOR_WERROR=ON
cmake --build "$release" -j"${JOBS:-$(nproc)}"
