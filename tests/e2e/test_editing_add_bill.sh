#!/usr/bin/env bash
# The typical road, by pointing: menu 2, cursor mode, move to a day, add a
# bill there, see it in its cell and in the totals, back to the menu, quit
# with 0, and find the bill in the data file. On the way: the marker, the
# terminal's cursor, with the cell under it readable.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

bills=(
  "RNT, 450 , 3 , 1 , 2026 "
  "EL, 12.5 , 3 , 20 , 2026 "
  "GAS, 30 , 2 , 20 , 2026 "
)
data=$E2E_WORK/DUEMARK.DTA
write_dta "${bills[@]}" >"$data"
cp "$data" "$E2E_META/data.before"

# Thursday 5 March 2026: mode 2 begins the page on 19 February.
e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 2
e2e_wait_for "      EDIT MODE       " || e2e_finish
e2e_keys Right
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish

# The marker, the terminal's own cursor, on the first digit of the
# top-left label, which shows as it is.
check_marker 4 4 "ch=1 fg=white bg=blue bold=0 blink=0"

# To 10 March: the third week, sixth column; the blank row under its label.
e2e_keys Down Down Down Down Down Down Down Down Down
e2e_keys Right Right Right Right Right Right Right Right Right Right
wait_marker 15 59 || e2e_finish
snap_between_blinks 4 4
e2e_expect "the old spot after the move" "$(snap_cell 4 4)" "ch=1 fg=white bg=blue bold=0 blink=0"
e2e_expect "hint on a blank row" "$(snap_text 24 44 16)" "A' to add a bill"
e2e_expect "the chosen day" "$(snap_text 14 58 10)" " 10 MAR'26"

e2e_type A
e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
snap
e2e_expect "status while adding" "$(snap_text 25 30 20)" "   C CURSOR ADD MODE"
e2e_type WAT
e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
e2e_type 75.25
e2e_keys Enter
e2e_wait_for "(Y/N)?" || e2e_finish
snap
question=" IS THIS CORRECT: WAT    \$75.25    3 / 10 / 2026     (Y/N)? "
e2e_expect "confirmation" "$(snap_text 24 1 $((${#question} + 2)))" "$question  "
e2e_type Y

# The bill in its cell, outstanding (brown); the total up by 75.25, the
# past-due figure as it was; the marker on the bill's name.
e2e_wait_for "TOTAL DUE:   \$567.75" || e2e_finish
e2e_wait_for "   CURSOR EDIT MODE   " || e2e_finish
snap_between_blinks 15 59
e2e_expect "the new bill, the marker on its A (the cell its own)" "$(snap_text 15 58 10)" "WAT \$75.25"
e2e_expect "the new bill's colour" "$(snap_cell 15 58)" "ch=W fg=yellow bg=blue bold=0 blink=0"
e2e_expect "the new bill's amount colour" "$(snap_cell 15 67)" "ch=5 fg=yellow bg=blue bold=0 blink=0"
e2e_expect "the rows below" "$(snap_text 16 58 10)" "          "
e2e_expect "past due after the add" "$(snap_text 25 60 19)" "PAST DUE:   \$480.00"
e2e_expect "hint on the new bill" "$(snap_text 24 44 16)" "D' to del a bill"
check_marker 15 59
cmp -s "$data" "$E2E_META/data.before" || e2e_fail "the data file changed before the quit"

e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
snap
e2e_expect "total on the title screen" "$(snap_text 25 2 20)" "TOTAL DUE:   \$567.75"
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0

# The old lines as they were, then the new bill as the last line.
write_dta "${bills[@]}" "WAT, 75.25 , 3 , 10 , 2026 " >"$E2E_META/data.expected"
cmp "$data" "$E2E_META/data.expected" >&2 || e2e_fail "data file: $(od -c "$data" | head -20)"
e2e_expect "files in the directory" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
e2e_finish
