# Helpers for the tests of the command-line options, sourced after lib.sh
# and e2e_init: a data file from lines, a run of the program on a fixed
# date (libfaketime) outside any terminal, and a check of its status,
# standard output and standard error, byte for byte.
program=$E2E_PROGRAM
preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }

# A data file from lines "NAME, amount , month , day , year", as the
# program writes it: CR LF, Ctrl-Z.
data_file() {
  local dir=$1 line
  shift
  mkdir -p "$dir"
  : >"$dir/DUEMARK.DTA"
  for line in "$@"; do printf '%s \r\n' "$line" >>"$dir/DUEMARK.DTA"; done
  (($# == 0)) || printf '\x1a' >>"$dir/DUEMARK.DTA"
}

# run DIR DATE ARGS...: the program in DIR on DATE (noon UTC), stdin and
# stdout not a terminal; leaves $out, $err and $status.
out=$E2E_META/out err=$E2E_META/err
run() {
  local dir=$1 date=$2
  shift 2
  (cd "$dir" && env -u NO_COLOR TZ=UTC LANG=C.UTF-8 LD_PRELOAD="$preload" \
    FAKETIME="@$date 12:00:00" "$program" "$@" </dev/null >"$out" 2>"$err")
  status=$?
}

# want_out / want_err read the expected bytes from stdin (a here-document);
# check WHAT STATUS DIR DATE ARGS... runs and compares all three.
want_out() { cat >"$E2E_META/want_out"; }
want_err() { cat >"$E2E_META/want_err"; }
want_crlf() { sed 's/$/\r/' >"$E2E_META/want_out"; }
check() {
  local what=$1 want_status=$2
  shift 2
  run "$@"
  e2e_expect "$what: exit status" "$status" "$want_status"
  cmp -s "$out" "$E2E_META/want_out" ||
    e2e_fail "$what: stdout differs:$(diff "$E2E_META/want_out" "$out" | head -20)"
  cmp -s "$err" "$E2E_META/want_err" ||
    e2e_fail "$what: stderr differs:$(diff "$E2E_META/want_err" "$err" | head -20)"
  : >"$E2E_META/want_out"
  : >"$E2E_META/want_err"
}
: >"$E2E_META/want_out"
: >"$E2E_META/want_err"
