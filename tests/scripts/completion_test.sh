#!/usr/bin/env bash
# The bash completion, sourced in a bash of its own as bash-completion would
# load it: options, the values after '=' (as bash splits the word and as one
# word), and every long option `duemark --help` names; then where
# `cmake --install` puts it.
#   tests/scripts/completion_test.sh PATH-TO-DUEMARK BUILD-TREE
set -uo pipefail
program=${1:?usage: $0 PROGRAM BUILD-TREE} tree=${2:?usage: $0 PROGRAM BUILD-TREE}
top=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/duemark-completion.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
expect() {  # WHAT ACTUAL EXPECTED
  if [[ $2 != "$3" ]]; then
    printf 'FAIL %s\n  got:      %q\n  expected: %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# The completions of the words given, the last being completed, one a line.
complete_words() {
  (cd "$scratch" && bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _duemark duemark "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$top/packaging/completions/duemark.bash" duemark "$@" |
    sort)
}
mkdir -p "$scratch/bills" "$scratch/bin"
: >"$scratch/ca.pem"

expect "--ex" "$(complete_words --ex)" "--export="
expect "--export= (split)" "$(complete_words --export =)" $'ics\nledger'
expect "--export=l (split)" "$(complete_words --export = l)" "ledger"
expect "--export=i (one word)" "$(complete_words --export=i)" "--export=ics"
expect "--every=f" "$(complete_words --add --every = f)" "fortnight"
expect "--format=" "$(complete_words --due --format =)" $'csv\njson'
expect "-C: directories only" "$(complete_words -C b)" $'bills\nbin'
expect "--cacert=: files" "$(complete_words --cacert = c)" "ca.pem"
expect "--due=: nothing to offer" "$(complete_words --due = )" ""
expect "-C then an option" "$(complete_words -C bills --pa)" $'--paid\n--paid='

# Every long option the help names is offered.
offered=$(complete_words -- | sed 's/=$//' | sort -u)
for option in $("$program" --help | grep -o -- '--[a-z]\+' | sort -u); do
  grep -qxF -- "$option" <<<"$offered" || expect "--help's $option offered" "no" "yes"
done

# cmake --install puts it where bash-completion and zsh look.
cmake --install "$tree" --prefix "$scratch/prefix" >/dev/null ||
  expect "cmake --install" "failed" "done"
cmp -s "$top/packaging/completions/duemark.bash" \
  "$scratch/prefix/share/bash-completion/completions/duemark" ||
  expect "installed bash completion" "missing or different" "share/bash-completion/completions/duemark"
[[ -f $scratch/prefix/share/zsh/vendor-completions/_duemark ]] ||
  expect "installed zsh completion" "missing" "share/zsh/vendor-completions/_duemark"

[[ $failures == 0 ]] && echo "completion: all checks passed"
exit $((failures > 0))
