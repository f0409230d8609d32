#!/usr/bin/env bash
# Two bills of one day whose amounts lose digits in the cell's seven amount
# columns: $1234.50 and $1234 both keep "%$1234." there. "D" on the $1234.50
# line asks about that bill, whole, and pays it; after the quit with 0 the
# data file holds the $1234 bill and DUEMARK.PAID the $1234.50 payment.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

data=$E2E_WORK/DUEMARK.DTA
write_dta \
  "RNT, 1234.5 , 1 , 4 , 2027 " \
  "RNT, 1234 , 1 , 4 , 2027 " >"$data"

# Monday 4 January 2027: mode 1's page begins today, top left.
e2e_start --date 2027-01-04
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 1
e2e_wait_for "      EDIT MODE       " || e2e_finish
snap
e2e_expect "first line" "$(snap_text 5 3 12)" "RNT%\$1234.50"
e2e_expect "second line" "$(snap_text 6 3 12)" "RNT%\$1234.00"

# Cursor mode on today's label, then down to the $1234.50 line.
e2e_keys Right
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
e2e_keys Down
wait_marker 5 4 || e2e_finish
e2e_wait_for "PRESS 'D' to del a bill" || e2e_finish
e2e_type D
e2e_wait_for "(Y/N)?" || e2e_finish
snap
question=" IS THIS CORRECT: RNT   \$1234.50    1 / 4 / 2027     (Y/N)? "
e2e_expect "confirmation" "$(snap_text 24 1 ${#question})" "$question"
e2e_type Y
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
snap_between_blinks 5 4
e2e_expect "paid line colour" "$(snap_cell 5 3)" "ch=R fg=cyan bg=blue bold=0 blink=0"
e2e_expect "other line colour" "$(snap_cell 6 3)" "ch=R fg=red bg=blue bold=0 blink=0"

e2e_type Q
e2e_wait_for "SELECT: 1" || e2e_finish
e2e_quit_from_menu
e2e_stop

e2e_expect_data "$data" "RNT, 1234 , 1 , 4 , 2027 "
e2e_expect "the payment recorded" \
  "$(tail -n +2 "$E2E_WORK/DUEMARK.PAID" | tr -d '\r' | cut -d, -f1-4)" \
  "2027-01-04,2027-01-04,RNT,1234.5"
e2e_finish
