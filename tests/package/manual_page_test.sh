#!/usr/bin/env bash
# The manual page: its sections in the usual order, the variables, files
# and pages they must name, every long option of `duemark --help` under
# OPTIONS, and mandoc's lint silent where mandoc is installed.
#   tests/package/manual_page_test.sh PATH-TO-DUEMARK
set -uo pipefail
program=${1:?usage: $0 PROGRAM}
page=$(cd "$(dirname "$0")/../.." && pwd)/docs/duemark.1
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

sections=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr '\n' '|')
expected="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|COLOURS|MOUSE|KEYS|TERMINAL|ENVIRONMENT|FILES|EXIT STATUS|EXAMPLES|SEE ALSO|"
[[ $sections == "$expected" ]] || fail "sections: $sections, not $expected"

# The text of one section, with the roff escapes for '-' undone.
section() { sed -n "/^\\.SH \"\\{0,1\\}$1\"\\{0,1\\}\$/,/^\\.SH /p" "$page" | sed 's/\\-/-/g'; }
for variable in DUEMARK_DIR HOME NETRC NO_COLOR TERM; do
  section ENVIRONMENT | grep -qx "\.B $variable" || fail "ENVIRONMENT has no entry for $variable"
done
for file in DUEMARK.DTA DUEMARK.PAID '~/.netrc'; do
  section FILES | grep -qxF ".I $file" || fail "FILES has no entry for $file"
done
for see in 'calcurse (1)' 'khal (1)' 'hledger (1)' 'ledger (1)' 'netrc (5)' 'lp (1)'; do
  section 'SEE ALSO' | grep -q "^\.BR $see" || fail "SEE ALSO does not name $see"
done
section EXAMPLES | grep -q '^\$ duemark' || fail "EXAMPLES shows no command"
section 'EXIT STATUS' | grep -q -- '--due' || fail "EXIT STATUS says nothing of --due"
options=$(section OPTIONS)
for option in $("$program" --help | grep -o -- '--[a-z]\+' | sort -u); do
  grep -q -- "$option\\b" <<<"$options" || fail "OPTIONS does not describe $option"
done

if command -v mandoc >/dev/null; then
  lint=$(mandoc -Tlint "$page" 2>&1) || [[ -n $lint ]] || lint="status $?"
  [[ -z $lint ]] || fail "mandoc -Tlint: $lint"
fi
[[ $failures == 0 ]] && echo "manual page: all checks passed"
exit $((failures > 0))
