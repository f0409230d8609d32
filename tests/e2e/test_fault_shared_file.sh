#!/usr/bin/env bash
# The data file shared with others: two directories whose DUEMARK.DTA links
# to one file (the second copy is refused, the save goes to the linked file),
# a link to a file not there yet (the save creates it), and a file another
# program changes, replaces or deletes while the program runs (0 warns and
# keeps the other program's file; 0 again overwrites it).
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

old_bill="RNT, 450 , 3 , 1 , 2005 "
new_bill="NEW, 5 , 3 , 9 , 2005 "

# Starts the program in directory $1 on 9 March 2005, adds the bill NEW of
# $5 on today's cell (top left in mode 1) and goes back to the menu.
start_and_add() {
  e2e_stop
  E2E_WORK=$1
  e2e_start --date 2005-03-09
  add_new5_today || return 1
  e2e_type Q
  e2e_wait_for "SELECT: 1"
}

# "0" at the menu: the program ends with status 0 and is gone.
quit_saving() {
  local what=$1 pid
  pid=$(e2e_pid)
  e2e_type 0
  e2e_wait_for ">END DUEMARK" || return 1
  e2e_wait_exit 20
  e2e_expect "$what: exit status" "$E2E_STATUS" 0
  kill -0 "$pid" 2>/dev/null && e2e_fail "$what: the program is still running"
  e2e_check_modes
}

# --- Two copies on one file through links: a/ and b/ hold
# DUEMARK.DTA -> ../other/real.dta.
mkdir -p "$E2E_ROOT"/{a,b,other}
write_dta "$old_bill" >"$E2E_ROOT/other/real.dta"
ln -s ../other/real.dta "$E2E_ROOT/a/DUEMARK.DTA"
ln -s ../other/real.dta "$E2E_ROOT/b/DUEMARK.DTA"
if start_and_add "$E2E_ROOT/a"; then
  (cd "$E2E_ROOT/b" && timeout 10 "$E2E_PROGRAM" </dev/null >"$E2E_META/out" 2>"$E2E_META/err")
  status=$?
  e2e_expect "second copy in b/: exit status" "$status" 1
  e2e_expect "second copy in b/: message" "$(cat "$E2E_META/err")" \
    "duemark: another copy of duemark is already using the directory $(cd "$E2E_ROOT/other" && pwd -P); DUEMARK.DTA is in use"
  [[ -s $E2E_META/out ]] && e2e_fail "second copy in b/: it wrote to standard output"
  quit_saving "first copy in a/"
  cmp -s "$E2E_ROOT/other/real.dta" <(write_dta "$old_bill" "$new_bill") ||
    e2e_fail "other/real.dta does not hold the old and the new bill"
  [[ -L $E2E_ROOT/a/DUEMARK.DTA ]] || e2e_fail "a/DUEMARK.DTA is no longer a link"
  e2e_expect "files in other/" "$(ls -A "$E2E_ROOT/other")" "real.dta"
  e2e_expect "files in a/" "$(ls -A "$E2E_ROOT/a")" "DUEMARK.DTA"
fi

# --- A link to a file not there yet, in a directory that is: the save
# creates the file the link leads to, as it creates a missing DUEMARK.DTA.
mkdir -p "$E2E_ROOT"/{c,bills,plain}
ln -s ../bills/2005.dta "$E2E_ROOT/c/DUEMARK.DTA"
start_and_add "$E2E_ROOT/plain" && quit_saving "no data file"
if start_and_add "$E2E_ROOT/c"; then
  quit_saving "dangling link"
  grep -qF "$new_bill" "$E2E_ROOT/bills/2005.dta" 2>/dev/null ||
    e2e_fail "the link's target was not created with the new bill"
  cmp -s "$E2E_ROOT/bills/2005.dta" "$E2E_ROOT/plain/DUEMARK.DTA" ||
    e2e_fail "the link's target differs from a DUEMARK.DTA saved without a link"
  [[ -L $E2E_ROOT/c/DUEMARK.DTA ]] || e2e_fail "c/DUEMARK.DTA is no longer a link"
fi

# --- Another program changes the file while the program runs.
mkdir -p "$E2E_ROOT/d"
data=$E2E_ROOT/d/DUEMARK.DTA
warning="NOT SAVED: DUEMARK.DTA was changed by another program; 0 again overwrites it"
for change in appended replaced deleted; do
  write_dta "$old_bill" >"$data"
  start_and_add "$E2E_ROOT/d" || continue
  case $change in
    appended) printf 'OTH, 7 , 3 , 2 , 2005 \r\n' >>"$data" ;;
    replaced) write_dta "OTH, 7 , 3 , 2 , 2005 " >"$data.new" && mv "$data.new" "$data" ;;
    deleted) rm "$data" ;;
  esac
  [[ -e $data ]] && cp "$data" "$E2E_META/theirs" || rm -f "$E2E_META/theirs"
  e2e_type 0
  e2e_wait_for "NOT SAVED" || continue
  # The warning stands alone on row 24, without the help text's last line.
  e2e_expect "$change: row 24" "$(e2e_row 24)" "$(printf '%-80s' "$warning")"
  e2e_expect "$change: still at the menu" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"
  if [[ -e $E2E_META/theirs ]]; then
    cmp -s "$data" "$E2E_META/theirs" || e2e_fail "$change: the other program's file was written"
  else
    [[ -e $data ]] && e2e_fail "$change: the deleted file came back at the first 0"
  fi
  quit_saving "$change, 0 again"
  cmp -s "$data" <(write_dta "$old_bill" "$new_bill") ||
    e2e_fail "$change: 0 again did not save the program's bills"
done
e2e_finish
