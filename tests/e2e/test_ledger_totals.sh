#!/usr/bin/env bash
# The ledger as a user's terminal shows it: the totals on row 25, today's
# box for a one-digit and a two-digit day, printing through a fake `lp`
# (good and failing), a quit without changes that leaves the data file
# alone, and amounts of more than two decimals added up.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# A printer that keeps what it was given (whole, once it has all of it),
# and one that takes the lines and fails.
mkdir -p "$E2E_ROOT/bin"
write_good_lp() {
  printf '#!/bin/sh\ncat >"%s.part" && mv "%s.part" "%s"\n' \
    "$E2E_META/printed" "$E2E_META/printed" "$E2E_META/printed" >"$E2E_ROOT/bin/lp"
  chmod +x "$E2E_ROOT/bin/lp"
}
write_failing_lp() {
  printf '#!/bin/sh\ncat >/dev/null\ntouch "%s"\nexit 3\n' "$E2E_META/refused" >"$E2E_ROOT/bin/lp"
  chmod +x "$E2E_ROOT/bin/lp"
}
wait_for_file() {
  local i
  for ((i = 0; i < 200; i++)); do [[ -e $1 ]] && return 0; sleep 0.05; done
  e2e_fail "$2"
  return 1
}

# Rows as the program writes them, in table order. The paid bill (negative
# in the file) and the one of amount 0 count in no total; 0 still prints.
bills=(
  "RNT, 450 , 3 , 1 , 2026 "
  "EL, 12.5 , 3 , 20 , 2026 "
  "GAS, 30 , 2 , 20 , 2026 "
  "OLD,-20 , 2 , 10 , 2026 "
  "TDY, 7.25 , 3 , 5 , 2026 "
  "ZRO, 0 , 4 , 1 , 2026 "
  "XM, 99.99 , 12 , 25 , 1985 "
  "INS, 1200 , 11 , 2 , 1985 "
)
data=$E2E_WORK/DUEMARK.DTA

# Notes the bytes and the time of the data file before a run.
remember_file() {
  cp "$data" "$E2E_META/data.before"
  touch -d '2001-02-03 04:05:06.789' "$data"
  stamp_before=$(stat -c %y "$data")
}
check_file_untouched() {
  cmp -s "$data" "$E2E_META/data.before" || e2e_fail "the data file changed though nothing was edited"
  e2e_expect "data file modification time" "$(stat -c %y "$data")" "$stamp_before"
  e2e_expect "files in the directory" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
}

# --- Run 1: 5 March 2026, a one-digit day. A file edited on Linux (LF alone,
# no end mark) reads the same bills; printing writes them CR LF.
printf '%s\n' "${bills[@]}" >"$data"
remember_file
write_good_lp
e2e_start --date 2026-03-05 --env "PATH=$E2E_ROOT/bin:$PATH"
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_wait_bells 1
snap

# Due today counts as past due; 450 + 12.5 + 30 + 7.25 + 99.99 + 1200 in all,
# all but the 12.5 due later this month past due.
e2e_expect "total label" "$(snap_text 25 2 11)" "TOTAL DUE: "
e2e_expect "total figure" "$(snap_text 25 13 9)" " \$1799.74"
e2e_expect "past label" "$(snap_text 25 60 10)" "PAST DUE: "
e2e_expect "past figure" "$(snap_text 25 70 9)" " \$1787.24"
e2e_expect "left of the totals" "$(snap_text 25 1 1)" " "
e2e_expect "total colour" "$(snap_cell 25 2)" "ch=T fg=white bg=blue bold=0 blink=0"
e2e_expect "total figure colour" "$(snap_cell 25 14)" "ch=\$ fg=white bg=blue bold=0 blink=0"
e2e_expect "past figure colour" "$(snap_cell 25 78)" "ch=4 fg=white bg=blue bold=0 blink=0"

# Today's box: Thursday in brown; the one-digit day leaves a blank in
# column 35 and in column 44; today's bill inside the box, past due.
e2e_expect "weekday row" "$(snap_text 12 34 12)" "║ Thursday ╟"
e2e_expect "weekday colour" "$(snap_cell 12 36)" "ch=T fg=yellow bg=blue bold=0 blink=0"
e2e_expect "weekday end colour" "$(snap_cell 12 43)" "ch=y fg=yellow bg=blue bold=0 blink=0"
e2e_expect "box frame colour" "$(snap_cell 12 34)" "ch=║ fg=white bg=blue bold=0 blink=0"
e2e_expect "date row" "$(snap_text 14 34 12)" "║ 5 MAR'26 ╟"
e2e_expect "date colour" "$(snap_cell 14 36)" "ch=5 fg=white bg=blue bold=0 blink=0"
e2e_expect "today's bill" "$(snap_text 15 34 12)" "║TDY  \$7.25╟"
e2e_expect "today's bill colour" "$(snap_cell 15 35)" "ch=T fg=red bg=blue bold=0 blink=0"

# Menu 9: the outstanding lines exactly, CR LF each, no end mark, the paid
# one left out; no bell, no new prompt, the echo stays.
e2e_type 9
if wait_for_file "$E2E_META/printed" "menu 9 did not run lp"; then
  for line in "${bills[@]}"; do
    [[ $line == OLD,* ]] || printf '%s\r\n' "$line"
  done >"$E2E_META/expected.print"
  cmp "$E2E_META/printed" "$E2E_META/expected.print" >&2 ||
    e2e_fail "printed bytes: $(od -c "$E2E_META/printed" | head -20)"
fi
e2e_wait_for "SELECT: 9"
e2e_expect "bells after printing" "$(e2e_bells)" 1

# A printer that fails: said on row 24 with a beep; the menu goes on.
write_failing_lp
e2e_type 9
wait_for_file "$E2E_META/refused" "menu 9 did not run the failing lp"
e2e_wait_for "lp exit status 3"
e2e_wait_bells 2
snap
e2e_expect "printer message" "$(snap_text 24 1 31)" "PRINTER ERROR: lp exit status 3"
e2e_expect "printer message colour" "$(snap_cell 24 1)" "ch=P fg=yellow bg=blue bold=0 blink=0"
e2e_expect "prompt after the failure" "$(snap_text 25 32 9)" "SELECT: 9"
e2e_expect "totals after the failure" "$(snap_text 25 2 20)" "TOTAL DUE:  \$1799.74"

# Nothing was changed, so 0 ends without touching the file.
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "run 1 exit status" "$E2E_STATUS" 0
check_file_untouched

# --- Run 2: 25 December 1985, a two-digit day, from a file as the program
# writes it (CR LF, the end mark, zero filler).
e2e_stop
{
  printf '%s\r\n' "${bills[@]}"
  printf '\032'
} >"$data"
size=$(stat -c %s "$data")
head -c $(((128 - size % 128) % 128)) /dev/zero >>"$data"
remember_file
write_good_lp
rm -f "$E2E_META/printed"
e2e_start --date 1985-12-25 --env "PATH=$E2E_ROOT/bin:$PATH"
e2e_wait_for "SELECT: 2" || e2e_finish
snap

e2e_expect "weekday row (1985)" "$(snap_text 12 34 12)" "║ Wednesday╟"
e2e_expect "weekday colour (1985)" "$(snap_cell 12 44)" "ch=y fg=yellow bg=blue bold=0 blink=0"
e2e_expect "date row (1985)" "$(snap_text 14 34 12)" "║ 25 DEC'85╟"
e2e_expect "date start (1985)" "$(snap_cell 14 35)" "ch=  fg=white bg=blue bold=0 blink=0"
e2e_expect "date end (1985)" "$(snap_cell 14 44)" "ch=5 fg=white bg=blue bold=0 blink=0"
e2e_expect "today's bill (1985)" "$(snap_text 15 34 12)" "║XM  \$99.99╟"
e2e_expect "today's bill colour (1985)" "$(snap_cell 15 35)" "ch=X fg=red bg=blue bold=0 blink=0"
# In 1985 only the two bills of that year are due; every 2026 bill is still
# outstanding.
e2e_expect "total (1985)" "$(snap_text 25 2 20)" "TOTAL DUE:  \$1799.74"
e2e_expect "past due (1985)" "$(snap_text 25 60 19)" "PAST DUE:  \$1299.99"

e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "run 2 exit status" "$E2E_STATUS" 0
check_file_untouched
[[ ! -e $E2E_META/printed ]] || e2e_fail "lp ran though menu 9 was not chosen"

# --- Run 3: the stored amounts are added as they are and the sum rounded
# once: two bills of 12.345 are $24.69, not twice the $12.35 their cells show.
e2e_stop
write_dta "GAS, 12.345 , 3 , 1 , 2026 " "GAS, 12.345 , 3 , 9 , 2026 " >"$data"
e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
snap
e2e_expect "total of two 12.345" "$(snap_text 25 2 20)" "TOTAL DUE:    \$24.69"
e2e_expect "past due of one 12.345" "$(snap_text 25 60 19)" "PAST DUE:    \$12.35"
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "run 3 exit status" "$E2E_STATUS" 0
e2e_finish
