#!/usr/bin/env bash
# Usage: reach_up_test.sh LAYER SRC_DIR CXX -I... (LAYER's include path)
# Compiles one include of a header from every folder of SRC_DIR with the
# include path the build gives LAYER's library, its own and what it links: the folders LAYER may use (itself
# among them) must compile, every other must be a missing file. The table
# is the layering as meant, so a build that lets a folder see one above it
# fails here, and so does a folder the table does not place.
set -euo pipefail
layer=$1 src=$2 cxx=$3
shift 3

declare -A may_use=(
  [ports]="ports"
  [console]="ports console"
  [dates]="ports console dates"
  [ledger]="ports console dates ledger"
  [calendar]="ports console dates ledger calendar"
  [reports]="ports console dates ledger reports"
  [editing]="ports console dates ledger calendar editing"
  [system]="ports console system"
  [terminal]="ports console system terminal"
  [app]="ports console dates ledger calendar reports editing app"
  [startup]="ports console dates ledger calendar reports editing system terminal app startup"
  [publish]="ports console dates ledger reports system publish"
)

[[ -v may_use[$layer] ]] || { echo "no such layer: $layer"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [[ -v may_use[$folder] ]] || { echo "$folder: not in the table of layers"; failed=1; continue; }
  header=$(cd "$dir" && ls -- *.h | head -n 1)
  printf '#include "%s/%s"\n' "$folder" "$header" >"$work/probe.cpp"
  if "$cxx" -std=c++20 -fsyntax-only "$@" "$work/probe.cpp" >"$work/out" 2>&1; then
    seen=true
  else
    seen=false
    # Refused for the right reason: the header is not there to be found.
    if ! grep -q "$folder/$header.*\(No such file\|not found\)" "$work/out"; then
      echo "$layer: $folder/$header failed otherwise:"; cat "$work/out"; failed=1; continue
    fi
  fi
  allowed=false
  [[ " ${may_use[$layer]} " == *" $folder "* ]] && allowed=true
  if $allowed && ! $seen; then echo "$layer cannot use $folder/$header:"; cat "$work/out"; failed=1; fi
  if ! $allowed && $seen; then echo "$layer can reach up to $folder/$header"; failed=1; fi
done
exit $failed
