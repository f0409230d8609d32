#!/usr/bin/env bash
# The program outside the terminal: --help and --version, the start-up
# refusals that come before the screen is taken over, the installed layout
# and the manual page.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir "$work/data" && cd "$work/data"
printf 'RNT, 450 , 3 , 1 , 1985 \r\n\x1a' >DUEMARK.DTA
touch -d '2001-01-01 00:00:00' DUEMARK.DTA
before=$(stat -c '%s %Y' DUEMARK.DTA)

for option in --help --version; do
  out=$("$program" "$option" </dev/null 2>"$work/err")
  status=$?
  [[ $status == 0 ]] || fail "$option: status $status"
  [[ -n $out ]] || fail "$option printed nothing"
  [[ ! -s $work/err ]] || fail "$option wrote to stderr: $(cat "$work/err")"
  [[ $out != *$'\e'* ]] || fail "$option sent terminal control sequences"
done
"$program" --help | grep -q 'DUEMARK.DTA' || fail "--help does not name the data file"
"$program" --version | grep -qE '^duemark [0-9]' || fail "--version: $("$program" --version)"

# A system date the calendar cannot show ends the run before the screen is touched.
preload=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
if [[ -n $preload ]]; then
  for day in 2080-01-01 1979-12-31; do
    out=$(LD_PRELOAD=$preload FAKETIME="@$day 12:00:00" "$program" </dev/null 2>"$work/err")
    status=$?
    [[ $status != 0 ]] || fail "date $day: started anyway"
    grep -q 'outside the years 1980 to 2079' "$work/err" || fail "date $day: stderr $(cat "$work/err")"
    [[ -z $out ]] || fail "date $day: wrote to the terminal"
  done
else
  fail "libfaketime is not installed"
fi
[[ $(stat -c '%s %Y' DUEMARK.DTA) == "$before" ]] || fail "the data file was touched"
[[ $(ls -A) == DUEMARK.DTA ]] || fail "left files behind: $(ls -A)"

# Installed layout and the manual page.
build=$(dirname "$program")
if [[ -f $build/CMakeCache.txt ]]; then
  cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
  [[ -x $work/prefix/bin/duemark ]] || fail "no bin/duemark after install"
  gzip -dc "$work/prefix/share/man/man1/duemark.1.gz" 2>/dev/null | cmp -s - "$top/docs/duemark.1" ||
    fail "no share/man/man1/duemark.1.gz of docs/duemark.1 after install"
fi
if command -v groff >/dev/null; then
  warnings=$(groff -ww -z -man "$top/docs/duemark.1" 2>&1)
  [[ -z $warnings ]] || fail "the manual page has warnings: $warnings"
fi

((failures == 0)) || exit 1
echo "command line: all checks passed"
