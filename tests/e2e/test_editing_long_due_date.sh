#!/usr/bin/env bash
# Keyboard add takes a due date longer than the ten columns its field has
# (70 to 79): the echo scrolls within them, the label stays, nothing
# reaches column 80 or scrolls the page, and the date is the one typed.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

data=$E2E_WORK/DUEMARK.DTA
write_dta "RNT, 450 , 3 , 1 , 2026 " >"$data"

# Thursday 5 March 2026: mode 2 shows 19 February to 18 March.
e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 2
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish
e2e_type K
e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish

# Adds NAME with AMOUNT due on DATE, checking the field's last ten columns
# just before Enter, and the confirmation's date.
add_by_keys() {
  local name=$1 amount=$2 date=$3 echo=$4 confirmed=$5
  e2e_type A
  e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
  e2e_type "$name"
  e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
  e2e_type "$amount"
  e2e_keys Enter
  e2e_wait_for "ENTER DUE DATE:" || e2e_finish
  e2e_type "$date"
  e2e_wait_for "ENTER DUE DATE: $echo" || e2e_finish
  snap
  e2e_expect "$date: the field" "$(snap_text 24 54 27)" "ENTER DUE DATE: $echo "
  e2e_expect "$date: the row above" "$(snap_text 23 2 12)" "╚══════════╧"
  e2e_expect "$date: the page where it was" "$(snap_text 4 3 10)" " 19 FEB'26"
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT: $name" || e2e_finish
  e2e_wait_for "$confirmed     (Y/N)?" || e2e_finish
  e2e_type Y
  e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish
}
add_by_keys XYZ 5 "DECEMBER 25, 1984" "R 25, 1984" "12 / 25 / 1984"
add_by_keys ABC 7 "march 17, 2026" "H 17, 2026" "3 / 17 / 2026"
add_by_keys DEF 8 "15 mar 2026" "5 MAR 2026" "3 / 15 / 2026"

# Back at the first-key prompt, the page shows the two bills in its cells.
e2e_type Q
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish
snap
e2e_expect "on 17 March" "$(snap_text 20 58 10)" "ABC  \$7.00"
e2e_expect "on 15 March" "$(snap_text 20 36 10)" "DEF  \$8.00"
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_quit_from_menu
e2e_expect_data "$data" \
  "RNT, 450 , 3 , 1 , 2026 " \
  "XYZ, 5 , 12 , 25 , 1984 " \
  "ABC, 7 , 3 , 17 , 2026 " \
  "DEF, 8 , 3 , 15 , 2026 "
e2e_finish
