#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks and configures the build folder.
# Idempotent: packages already present are not touched.
# Usage: scripts/setup.sh [build-folder] [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

need=()
want() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' || need+=("$1"); }
for p in cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev \
         tmux libshp-dev clang clang-format libclang-rt-14-dev libxlsxwriter-dev chromium-headless-shell \
         python3-openpyxl libsystemd-dev cups-filters poppler-utils postgresql libpq-dev; do
  want "$p"
done
if ((${#need[@]})); then
  echo "setup: installing ${need[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Debug} "$@" >/dev/null
echo "setup: build folder $build configured"
