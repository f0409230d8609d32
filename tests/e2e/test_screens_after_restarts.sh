#!/usr/bin/env bash
# Screens after a field starts over or a mode finds nothing: mode 8 with a
# name code no bill has, or with none at all, comes back to the title screen
# exactly as a first visit shows it; the amount field's restart leaves no
# digit on the screen that the amount does not hold.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_dta "RNT, 450 , 3 , 12 , 2005 " >"$E2E_WORK/DUEMARK.DTA"
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/fixture.dta"

e2e_start --date 2005-03-09
e2e_wait_for "SELECT: 2" || e2e_finish
first_visit=$(e2e_screen | sed 's/SELECT: 2/SELECT: 8/')

for typed in "ab" ""; do
  e2e_type 8
  e2e_wait_for "NAME CODE:" || continue
  [[ -n $typed ]] && e2e_type "$typed"
  bells=$(e2e_bells)
  e2e_keys Enter
  e2e_wait_gone "NAME CODE:" || continue
  e2e_wait_bells $((bells + 1))
  e2e_expect "title screen after mode 8 with \"$typed\"" "$(e2e_screen)" "$first_visit"
  e2e_expect "help text after mode 8 with \"$typed\"" "$(e2e_text_at 24 51 17)" "be saved on disk."
done

# Mode 1, cursor on today's label, add: $45, Backspace, 7 shows $7.
e2e_type 1
e2e_wait_for "EDIT MODE" || e2e_finish
e2e_keys Right
e2e_wait_for "CURSOR EDIT MODE" || e2e_finish
e2e_type A
e2e_wait_for "NAME CODE:" || e2e_finish
e2e_type NEW
e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
e2e_type 45
e2e_wait_for "ENTER AMOUNT: \$45"
e2e_keys BSpace
e2e_type 7
e2e_wait_for "ENTER AMOUNT: \$7"
e2e_expect "amount after the restart" "$(e2e_text_at 24 31 22)" " ENTER AMOUNT: \$7     "
e2e_keys Enter
e2e_wait_for "IS THIS CORRECT: NEW     \$7.00" || e2e_finish
e2e_type N
e2e_wait_for "CURSOR EDIT MODE"
e2e_type Q
e2e_wait_for "SELECT: 1"
e2e_type 0
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_check_modes
cmp -s "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA" || e2e_fail "the data file changed"
e2e_finish
