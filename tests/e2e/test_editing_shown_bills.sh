#!/usr/bin/env bash
# Bills that a day cell shows other than they are stored: an amount of
# three decimals (12.345 shown $12.35), a name of four letters (GASX shown
# GAS) and a name with a digit (G4S, whose read-back keeps only GS). "D"
# then "Y" pays each, "C" changes each, and keyboard mode finds such a bill
# by the amount and name code the cell shows; the data file afterwards
# holds the changes and none of the paid bills.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

data=$E2E_WORK/DUEMARK.DTA
write_dta \
  "ODD, 12.345 , 3 , 12 , 2026 " \
  "GASX, 30 , 3 , 13 , 2026 " \
  "G4S, 40 , 3 , 14 , 2026 " \
  "ODC, 1.125 , 3 , 16 , 2026 " \
  "GASY, 50 , 3 , 17 , 2026 " \
  "W4T, 60 , 3 , 18 , 2026 " \
  "TAX, 8.125 , 3 , 10 , 2026 " \
  "WATR, 20 , 3 , 11 , 2026 " >"$data"

# Thursday 5 March 2026: mode 2 shows 19 February to 18 March; 12 to 18
# March are the last week, their first bill lines on row 20.
e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 2
e2e_wait_for "      EDIT MODE       " || e2e_finish
snap
e2e_expect "the stored 12.345" "$(snap_text 20 3 10)" "ODD \$12.35"
e2e_expect "four letters" "$(snap_text 20 14 10)" "GAS \$30.00"
e2e_expect "a digit in the name" "$(snap_text 20 25 10)" "G4S \$40.00"

e2e_keys Right
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
e2e_keys Down Down Down Down Down Down Down Down Down Down Down Down Down

# D, then Y: the bill under the marker (label column $1) shows paid.
pay_here() {
  local column=$1 question=$2
  wait_marker 20 $((column + 1)) || e2e_finish
  e2e_wait_for "PRESS 'D' to del a bill" || e2e_finish
  e2e_type D
  e2e_wait_for "IS THIS CORRECT: $question" || e2e_finish
  e2e_type Y
  e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
  snap
  e2e_expect "paid at column $column" "$(snap_cell 20 "$column")" \
    "ch=${question:0:1} fg=cyan bg=blue bold=0 blink=0"
}
pay_here 3 "ODD    \$12.35    3 / 12 / 2026"
e2e_keys Right Right
pay_here 14 "GAS    \$30.00    3 / 13 / 2026"
e2e_keys Right Right
pay_here 25 "G4S    \$40.00    3 / 14 / 2026"

# C at the amount's half, a new amount, Y: the cell shows it.
change_here() {
  local column=$1 question=$2 amount=$3 line=$4
  wait_marker 20 $((column + 6)) || e2e_finish
  e2e_wait_for "PRESS 'C' to chg \$ amt" || e2e_finish
  e2e_type C
  e2e_wait_for "ENTER NEW AMOUNT: \$" || e2e_finish
  e2e_type "$amount"
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT: $question" || e2e_finish
  e2e_type Y
  # The marker, the terminal's cursor, stands on the line's seventh
  # character, which the cell shows as it is.
  e2e_wait_for "$line" || e2e_finish
  check_marker 20 $((column + 6))
  snap
  e2e_expect "changed at column $column" "$(snap_text 20 "$column" 10)" "$line"
  e2e_expect "still unpaid at column $column" "$(snap_cell 20 "$column")" \
    "ch=${line:0:1} fg=yellow bg=blue bold=0 blink=0"
}
e2e_keys Right Right Right Right Right
change_here 47 "ODC     \$5.00    3 / 16 / 2026" 5 "ODC  \$5.00"
e2e_keys Right Right
change_here 58 "GAS     \$6.00    3 / 17 / 2026" 6 "GAS  \$6.00"
e2e_keys Right Right
change_here 69 "W4T     \$7.00    3 / 18 / 2026" 7 "W4T  \$7.00"

# Keyboard mode: the code and the amount as the cells show them.
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_keys Enter
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish
e2e_type K
e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish
pay_by_keys() {
  local name=$1 amount=$2 question=$3 row=$4 column=$5
  e2e_type D
  e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
  e2e_type "$name"
  e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
  e2e_type "$amount"
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT: $question" || e2e_finish
  e2e_type Y
  e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish
  snap
  e2e_expect "$name paid by keys" "$(snap_cell "$row" "$column")" \
    "ch=${name:0:1} fg=cyan bg=blue bold=0 blink=0"
}
pay_by_keys TAX 8.13 "TAX     \$8.13    3 / 10 / 2026" 15 58
pay_by_keys WAT 20 "WAT    \$20.00    3 / 11 / 2026" 15 69

e2e_type Q
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_quit_from_menu

e2e_expect_data "$data" \
  "ODC, 5 , 3 , 16 , 2026 " \
  "GASY, 6 , 3 , 17 , 2026 " \
  "W4T, 7 , 3 , 18 , 2026 "
e2e_finish
