#!/usr/bin/env bash
# Builds the program and starts it in the directory you call this from, which
# is where DUEMARK.DTA is read and written.
set -euo pipefail
here=$(pwd)
top="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_TESTS=OFF >/dev/null
cmake --build "$top/build/release" --target duemark >/dev/null
cd "$here"
exec "$top/build/release/duemark" "$@"
