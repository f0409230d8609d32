#!/usr/bin/env bash
# Usage: format_test.sh SOURCE_DIR
# Every C and C++ file of the tree is as the repository's .clang-format
# writes it, so a diff shows what changed and not how an editor laid it out.
set -euo pipefail
cd "$1"
mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
((${#files[@]} > 0)) || { echo "no sources found under $1"; exit 1; }
clang-format --dry-run -Werror "${files[@]}"
