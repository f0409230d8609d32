# bash completion for duemark: its options, the values --export=, --every=
# and --format= take, directories for -C and files for --cacert.
# Installed as share/bash-completion/completions/duemark, which bash's
# completion loads the first time duemark is completed; works sourced alone.

_duemark() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev="" option value
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  # "--export=ic" comes as three words where '=' breaks words (bash's
  # default), as one where it does not.
  if [[ $cur == = ]]; then
    option=$prev value=""
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    option=${COMP_WORDS[COMP_CWORD - 2]} value=$cur
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} value=${cur#*=}
  elif [[ $prev == -C ]]; then
    option=-C value=$cur
  fi
  local -a values=()
  case $option in
    --export) values=(ics ledger) ;;
    --every) values=(week fortnight month quarter year) ;;
    --format) values=(json csv) ;;
    -C | --directory)
      compopt -o filenames 2>/dev/null
      mapfile -t values < <(compgen -d -- "$value")
      ;;
    --cacert)
      compopt -o filenames 2>/dev/null
      mapfile -t values < <(compgen -f -- "$value")
      ;;
    "") ;;
    *) return 0 ;;  # a number, an amount, a URL: nothing to offer
  esac
  if [[ -n $option ]]; then
    case $option in
      -C | --directory | --cacert) COMPREPLY=("${values[@]}") ;;
      *) mapfile -t COMPREPLY < <(compgen -W "${values[*]}" -- "$value") ;;
    esac
    # The whole word where '=' does not break words.
    [[ $cur == --*=* ]] && COMPREPLY=("${COMPREPLY[@]/#/$option=}")
    return 0
  fi
  if [[ $cur == -* ]]; then
    local options="-C --directory= --due --due= --paid --paid= --export= --remind= --publish=
      --cacert= --sync= --add --every= --times= --format= --balance= -h --help -V --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    # An option that takes its value after '=' gets no space after it.
    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
  fi
  return 0
}
complete -F _duemark duemark
