#!/usr/bin/env bash
# The full screen's program loads neither libcurl nor the XML parser; the
# publisher, which --publish runs, loads both.
#   libraries_test.sh DUEMARK DUEMARK-PUBLISH
set -euo pipefail
screen=$(ldd "$1") publisher=$(ldd "$2")
failed=0
for library in libcurl libexpat; do
  if grep -q "$library" <<<"$screen"; then
    echo "$1 loads $library:"$'\n'"$screen"; failed=1
  fi
  if ! grep -q "$library" <<<"$publisher"; then
    echo "$2 does not load $library:"$'\n'"$publisher"; failed=1
  fi
done
exit $failed
