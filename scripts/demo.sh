#!/usr/bin/env bash
# The demo: installs what is missing, builds rirezor, konvert and the PBX simulator, creates the demo
# folder ./demo with generated charge data (only when it does not exist yet; delete it for fresh
# data) and starts rirezor there with its COM1 on a pseudo-terminal, on whose other end pbxsim
# prints a new call every few seconds. Arguments are passed on to rirezor (for example /NOCTS).
#
# RIREZOR_DEMO_INTERVAL sets the pause between two calls in milliseconds (default 4000).
#
# scripts/demo.sh --service: the same with the receiver service between them, in the folder
# ./demo-service: pbxsim prints onto its pseudo-terminal, rirezord receives from it and hands the
# records over as RIREZORD.LOG, and rirezor in receive mode TSR takes them in every 10 seconds.
# rirezord's log goes to rirezord.log in the build folder (build-demo/rirezord.log): outside the
# data folder, where rirezor's intake, which takes the folder's *.LOG files, never sees it.
set -euo pipefail
service=false
if [ "${1:-}" = "--service" ]; then
  service=true
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RIREZOR_DEMO_BUILD:-$root/build-demo}
demo=$root/demo
interval=${RIREZOR_DEMO_INTERVAL:-4000}

BUILD_TYPE=${BUILD_TYPE:-Release} "$root/scripts/setup.sh" "$build" -DRIREZOR_TESTS=OFF
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target rirezor konvert make_demo pbxsim rirezord
if $service; then
  demo=$root/demo-service
  [ -d "$demo" ] || "$build/tools/make_demo" "$demo"  # receive mode TSR
  touch -c -d '1 hour ago' "$demo/NEU.LOG"  # settled; -c: no empty one where it was taken
  # A demo folder of an older demo.sh holds the service's log, which the intake would offer.
  if [ -f "$demo/rirezord.log" ] && [ ! -L "$demo/rirezord.log" ]; then
    cat "$demo/rirezord.log" >>"$build/rirezord.log" && rm -f "$demo/rirezord.log"
  fi
elif [ ! -d "$demo" ]; then
  "$build/tools/make_demo" "$demo" COM1
  # Log files that changed within the last seconds may still be written and wait; these new
  # calls are complete, so the start takes them in.
  touch -d '1 hour ago' "$demo/NEU.LOG"
fi

# pbxsim names its pseudo-terminal on the first line of its output. The demo configuration has
# the PBX firmware 2.xx, so the simulator prints with that generation's line ends.
sim_out=$(mktemp)
"$build/tools/pbxsim" --pty --forever --firmware 2 --interval "$interval" --delay 2000 \
  >"$sim_out" 2>/dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -f "$sim_out"' EXIT
for _ in $(seq 200); do
  [ -s "$sim_out" ] && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.05
done
pty=$(head -n 1 "$sim_out")
case $pty in
  /dev/*) ;;
  *) echo "demo.sh: pbxsim did not open a pseudo-terminal" >&2; exit 1 ;;
esac

cd "$demo"
if $service; then
  "$build/rirezord" --port "$pty" --baud 9600 --firmware 2 "$demo" 2>>"$build/rirezord.log" &
  receiver=$!
  trap 'kill "$receiver" 2>/dev/null || true; wait "$receiver" 2>/dev/null || true
        kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -f "$sim_out"' EXIT
  "$build/rirezor" "$@"
else
  RIREZOR_COM1=$pty "$build/rirezor" "$@"
fi
