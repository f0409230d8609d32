#!/usr/bin/env bash
# Marking bills paid, by pointing ("D" in cursor mode) and by typing ("K",
# "D", name code, amount): each shows cyan at once and leaves the totals;
# after the quit with 0 both are gone from the data file and the others
# stand in their order, a negative amount written by hand among them.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Two unpaid bills share the code EL and the amount 12.5; the one pointed
# at (17 March) is the one marked paid, not the first in the table.
data=$E2E_WORK/DUEMARK.DTA
write_dta \
  "RNT, 450 , 3 , 1 , 2026 " \
  "EL, 12.5 , 3 , 10 , 2026 " \
  "OLD,-20 , 2 , 24 , 2026 " \
  "GAS, 30 , 2 , 20 , 2026 " \
  "EL, 12.5 , 3 , 17 , 2026 " \
  "WAT, 40 , 3 , 12 , 2026 " >"$data"

# Thursday 5 March 2026: the page of mode 2 runs from 19 February to
# 18 March.
e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 2
e2e_wait_for "      EDIT MODE       " || e2e_finish
snap
e2e_expect "totals at first" "$(snap_text 25 2 20)" "TOTAL DUE:   \$545.00"
e2e_expect "EL of 17 March" "$(snap_text 20 58 10)" "EL  \$12.50"
e2e_expect "EL of 17 March colour" "$(snap_cell 20 58)" "ch=E fg=yellow bg=blue bold=0 blink=0"

# Cursor mode: to the bill line of 17 March (fourth week, sixth column).
e2e_keys Right
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
e2e_keys Right Right Right Right Right Right Right Right Right Right
e2e_keys Down Down Down Down Down Down Down Down Down Down Down Down Down
wait_marker 20 59 || e2e_finish
e2e_wait_for "PRESS 'D' to del a bill" || e2e_finish
e2e_type D
e2e_wait_for "(Y/N)?" || e2e_finish
snap
e2e_expect "status while marking" "$(snap_text 25 30 22)" "  CURSOR DELETE MODE  "
question=" IS THIS CORRECT: EL    \$12.50    3 / 17 / 2026     (Y/N)? "
e2e_expect "confirmation" "$(snap_text 24 1 ${#question})" "$question"
e2e_type Y

# Paid: cyan in the same row, out of the total; the other EL untouched.
e2e_wait_for "TOTAL DUE:   \$532.50" || e2e_finish
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
snap_between_blinks 20 59
e2e_expect "paid bill, the marker on its L (the cell its own)" "$(snap_text 20 58 10)" "EL  \$12.50"
e2e_expect "paid bill colour" "$(snap_cell 20 58)" "ch=E fg=cyan bg=blue bold=0 blink=0"
e2e_expect "paid amount colour" "$(snap_cell 20 67)" "ch=0 fg=cyan bg=blue bold=0 blink=0"
e2e_expect "other EL colour" "$(snap_cell 15 58)" "ch=E fg=yellow bg=blue bold=0 blink=0"
e2e_expect "past due after the cursor" "$(snap_text 25 60 19)" "PAST DUE:   \$480.00"
check_marker 20 59

# The page again from the menu: the paid bill still shows paid.
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_keys Enter
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish
snap
e2e_expect "paid bill, redrawn" "$(snap_cell 20 58)" "ch=E fg=cyan bg=blue bold=0 blink=0"

# Keyboard mode: the rent of 1 March, by its code and amount.
e2e_type K
e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish
e2e_type D
e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
snap
e2e_expect "status while marking by keys" "$(snap_text 25 30 22)" "   KBRD DELETE MODE   "
e2e_type RNT
e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
e2e_type 450
e2e_keys Enter
e2e_wait_for "(Y/N)?" || e2e_finish
snap
question=" IS THIS CORRECT: RNT   \$450.00    3 / 1 / 2026     (Y/N)? "
e2e_expect "keyboard confirmation" "$(snap_text 24 1 ${#question})" "$question"
e2e_type Y
e2e_wait_for "TOTAL DUE:    \$82.50" || e2e_finish
e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish
snap
e2e_expect "rent paid" "$(snap_text 10 36 10)" "RNT\$450.00"
e2e_expect "rent paid colour" "$(snap_cell 10 36)" "ch=R fg=cyan bg=blue bold=0 blink=0"
e2e_expect "past due after the keys" "$(snap_text 25 60 19)" "PAST DUE:    \$30.00"

e2e_type Q
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0

# Both marked bills gone; the rest in order, the file's own negative amount
# (shown as paid, but marked in no run) as it was.
write_dta \
  "EL, 12.5 , 3 , 10 , 2026 " \
  "OLD,-20 , 2 , 24 , 2026 " \
  "GAS, 30 , 2 , 20 , 2026 " \
  "WAT, 40 , 3 , 12 , 2026 " >"$E2E_META/data.expected"
cmp "$data" "$E2E_META/data.expected" >&2 || e2e_fail "data file: $(od -c "$data" | head -20)"
e2e_finish
