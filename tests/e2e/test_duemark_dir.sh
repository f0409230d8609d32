#!/usr/bin/env bash
# DUEMARK_DIR names the one place of the bills: set and not empty, and
# without -C, the full screen (read, lock, save) and every option work in
# it, wherever the program is started; -C wins over it; an empty one counts
# as unset; a missing one is refused as a missing -C is, and says so.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }

# The current directory holds one bill, DUEMARK_DIR another, -C's a third:
# which one shows says where the program worked.
bills=$E2E_ROOT/bills other=$E2E_ROOT/other
mkdir -p "$bills" "$other"
write_dta "RNT, 450 , 12 , 22 , 2026 " >"$bills/DUEMARK.DTA"
write_dta "GAS, 12.5 , 12 , 23 , 2026 " >"$E2E_WORK/DUEMARK.DTA"
write_dta "TEL, 30 , 12 , 1 , 2026 " >"$other/DUEMARK.DTA"
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_META/work.before"
cp "$other/DUEMARK.DTA" "$E2E_META/other.before"

# The full screen started in $E2E_WORK with DUEMARK_DIR: DUEMARK_DIR's bill
# on the title screen, the lock on that directory, a bill added and saved
# there; the current directory's file untouched.
e2e_start --date 2026-12-22 --env DUEMARK_DIR="$bills"
e2e_wait_for "TOTAL DUE:   \$450.00" || e2e_finish
(cd "$bills" && "$E2E_PROGRAM" </dev/null >"$E2E_META/out" 2>"$E2E_META/err")
e2e_expect "a second full screen in DUEMARK_DIR: status" "$?" 1
grep -q "another copy of duemark is already running" "$E2E_META/err" ||
  e2e_fail "no lock on DUEMARK_DIR: $(cat "$E2E_META/err")"
add_new5_today || e2e_finish
e2e_wait_for "TOTAL DUE:   \$455.00" || e2e_finish
e2e_type Q
e2e_wait_for "SELECT: 1" || e2e_finish
e2e_quit_from_menu
pid=$(e2e_pid)
e2e_stop
kill -0 "$pid" 2>/dev/null && e2e_fail "the program is still running"
e2e_expect_data "$bills/DUEMARK.DTA" "RNT, 450 , 12 , 22 , 2026 " "NEW, 5 , 12 , 22 , 2026 "
cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_META/work.before" || e2e_fail "the current directory's file changed"
e2e_expect "files in the current directory" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
e2e_expect "files in DUEMARK_DIR" "$(ls -A "$bills")" "DUEMARK.DTA"

# -C wins: the full screen shows and saves -C's directory.
printf '#!/bin/sh\nexec %q -C %q\n' "$E2E_PROGRAM" "$other" >"$E2E_ROOT/duemark-in-other"
chmod +x "$E2E_ROOT/duemark-in-other"
real_program=$E2E_PROGRAM
E2E_PROGRAM=$E2E_ROOT/duemark-in-other
e2e_start --date 2026-12-22 --env DUEMARK_DIR="$bills"
e2e_wait_for "TOTAL DUE:    \$30.00" || e2e_finish
e2e_quit_from_menu
pid=$(e2e_pid)
e2e_stop
kill -0 "$pid" 2>/dev/null && e2e_fail "the program with -C is still running"
E2E_PROGRAM=$real_program
cmp -s "$other/DUEMARK.DTA" "$E2E_META/other.before" || e2e_fail "-C's file changed without an edit"
e2e_expect_data "$bills/DUEMARK.DTA" "RNT, 450 , 12 , 22 , 2026 " "NEW, 5 , 12 , 22 , 2026 "

# The options, from $E2E_WORK: run SETTING ARGS... with SETTING one env(1)
# argument (DUEMARK_DIR=... or -uDUEMARK_DIR); leaves $out, $err, $status.
run() {
  local setting=$1
  shift
  (cd "$E2E_WORK" && env "$setting" TZ=UTC LD_PRELOAD="$preload" \
    FAKETIME="@2026-12-22 12:00:00" "$E2E_PROGRAM" "$@" </dev/null >"$E2E_META/out" 2>"$E2E_META/err")
  status=$?
  out=$(cat "$E2E_META/out") err=$(cat "$E2E_META/err")
}
expect_run() {
  local what=$1 want_status=$2 want_out=$3 want_err=$4
  e2e_expect "$what: status" "$status" "$want_status"
  e2e_expect "$what: stdout" "$out" "$want_out"
  e2e_expect "$what: stderr" "$err" "$want_err"
}
due_bills="2026-12-22 Tue RNT \$450.00 due today
2026-12-22 Tue NEW   \$5.00 due today
TOTAL DUE:   \$455.00  PAST DUE:   \$455.00"
due_work="2026-12-23 Wed GAS  \$12.50 in 1 day
TOTAL DUE:    \$12.50  PAST DUE:     \$0.00"
due_other="2026-12-01 Tue TEL  \$30.00 past due
TOTAL DUE:    \$30.00  PAST DUE:    \$30.00"
run DUEMARK_DIR="$bills" --due
expect_run "--due with DUEMARK_DIR" 1 "$due_bills" ""
run DUEMARK_DIR="$bills" --due -C "$other"
expect_run "--due with DUEMARK_DIR and -C" 1 "$due_other" ""
run DUEMARK_DIR= --due
expect_run "--due with an empty DUEMARK_DIR" 0 "$due_work" ""
run -uDUEMARK_DIR --due
expect_run "--due without DUEMARK_DIR" 0 "$due_work" ""
run DUEMARK_DIR="$bills" --export=ics --remind=0
e2e_expect "--export=ics with DUEMARK_DIR: status" "$status" 0
e2e_expect "--export=ics with DUEMARK_DIR: summaries" "$(grep '^SUMMARY' <<<"$out" | tr -d '\r')" \
  "SUMMARY:RNT \$450.00
SUMMARY:NEW \$5.00"
# A relative DUEMARK_DIR is taken from the current directory, as -C's is.
run DUEMARK_DIR=../bills --due
expect_run "--due with a relative DUEMARK_DIR" 1 "$due_bills" ""

# A missing DUEMARK_DIR, or a file: the message of -C, naming the variable,
# status 2, for the full screen and the options alike; -C still wins.
for option in --due --export=ics ""; do
  run DUEMARK_DIR="$E2E_ROOT/missing" $option
  expect_run "a missing DUEMARK_DIR ${option:-(full screen)}" 2 "" \
    "duemark: cannot change to the directory '$E2E_ROOT/missing' (DUEMARK_DIR): No such file or directory"
done
run DUEMARK_DIR=DUEMARK.DTA --due
expect_run "DUEMARK_DIR a file" 2 "" \
  "duemark: cannot change to the directory 'DUEMARK.DTA' (DUEMARK_DIR): Not a directory"
run DUEMARK_DIR="$E2E_ROOT/missing" -C "$other" --due
expect_run "a missing DUEMARK_DIR, -C given" 1 "$due_other" ""
run DUEMARK_DIR="$E2E_ROOT/missing" --help
e2e_expect "a missing DUEMARK_DIR, --help: status" "$status" 0
cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_META/work.before" || e2e_fail "the current directory's file changed"
e2e_finish
