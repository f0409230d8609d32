#!/usr/bin/env bash
# Usage: climbing_includes_test.sh SRC_DIR
# A quoted include is looked up beside the including file before the include
# path, so `#include "../calendar/page_layout.h"` would reach any folder
# whatever the layer may use. No source file may name a path that climbs out
# of its folder. The scan is first shown to catch such a line, so a scan that
# matches nothing cannot pass for a clean tree.
set -euo pipefail
src=$1

climbing_includes() {
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\./' "$@" || true
}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
mkdir "$probe/console"
printf '#include "../calendar/page_layout.h"\n' >"$probe/console/probe.cpp"
if [[ -z $(climbing_includes "$probe") ]]; then
  echo "the scan does not see an include that climbs out of its folder"
  exit 1
fi

found=$(climbing_includes "$src")
if [[ -n $found ]]; then
  echo "includes that climb out of their folder:"
  echo "$found"
  exit 1
fi
