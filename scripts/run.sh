#!/usr/bin/env bash
# Builds the program in build/release and starts it in the directory you call
# this from, which is where DUEMARK.DTA is read and written. Installs the
# Debian packages the build needs first (see scripts/packages.sh).
set -euo pipefail
here=$(pwd)
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/scripts/packages.sh"
need_packages "${RUN_PACKAGES[@]}"
if [[ ! -f $top/build/release/build.ninja ]]; then
  cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_TESTS=OFF
fi
# Ninja's progress shows; it configures again by itself when a CMakeLists.txt
# has changed. The whole tree, so `cmake --install build/release` works after.
# JOBS limits the parallel jobs, as for test.sh (default: one per core).
cmake --build "$top/build/release" -j "${JOBS:-$(nproc)}"
cd "$here"
exec "$top/build/release/duemark" "$@"
