#!/usr/bin/env bash
# The demo: installs what is missing, builds rirezor, creates the demo folder ./demo with
# generated charge data (only when it does not exist yet; delete it for fresh data) and starts
# rirezor there. Arguments are passed on to rirezor (for example /NOCTS).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RIREZOR_DEMO_BUILD:-$root/build-demo}
demo=$root/demo

BUILD_TYPE=${BUILD_TYPE:-Release} "$root/scripts/setup.sh" "$build" -DRIREZOR_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target rirezor make_demo
if [ ! -d "$demo" ]; then
  "$build/tools/make_demo" "$demo"
fi
cd "$demo"
exec "$build/rirezor" "$@"
