#!/usr/bin/env bash
# Calendar pages as the terminal shows them: mode 2 (centred on today) and
# mode 5 (centred on an entered date), in 2026 and in 1988, read back for
# their labels, the weekday header, today's label and the colours of bills.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

data=$E2E_WORK/DUEMARK.DTA

fg_at() {
  local cell
  cell=$(snap_cell "$1" "$2")
  cell=${cell#* fg=}
  echo "${cell%% *}"
}
# Label of the cell in week W (1-4), column K (1-7): LEN characters.
label_at() { snap_text $((5 * $1 - 1)) $((11 * $2 - 8)) "$3"; }
# Bill line LINE (1-3) of that cell: its ten characters.
bill_at() { snap_text $((5 * $1 - 1 + $3)) $((11 * $2 - 8)) 10; }
# The header cell of weekday column K holds NAME in COLOUR.
check_header() {
  local k=$1 name=$2 colour=$3 column=$((11 * $1 - 7))
  e2e_expect "header $k" "$(snap_text 2 "$column" 9)" "$name"
  e2e_expect "header $k colour" "$(fg_at 2 $((column + 1)))" "$colour"
}

# --- Run 1: today Thursday 5 March 2026.
printf '%s\r\n' \
  "RNT, 450 , 3 , 1 , 2026 " \
  "EL, 12.5 , 3 , 10 , 2026 " \
  "OLD,-20 , 2 , 24 , 2026 " \
  "TDY, 7.25 , 3 , 5 , 2026 " \
  "A, 10 , 3 , 12 , 2026 " \
  "BB, 20 , 3 , 12 , 2026 " \
  "CCC, 30 , 3 , 12 , 2026 " \
  "DDDD, 40 , 3 , 12 , 2026 " \
  "NY, 5 , 1 , 2 , 2027 " >"$data"
printf '\032' >>"$data"

e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_keys Enter
e2e_wait_for "      EDIT MODE       " || e2e_finish
snap

# Mode 2: the page begins on Thursday 19 February, two weeks before today,
# and runs to Wednesday 18 March; weekend names in red.
e2e_expect "top border" "$(snap_text 1 1 14)" " ╔══════════╤═"
e2e_expect "header start" "$(snap_text 2 1 3)" " ║ "
check_header 1 "Thursday " white
check_header 2 " Friday  " white
check_header 3 "Saturday " red
check_header 4 " Sunday  " red
check_header 5 " Monday  " white
check_header 7 "Wednesday" white
e2e_expect "header separator colour" "$(fg_at 2 35)" white
e2e_expect "first label" "$(label_at 1 1 10)" " 19 FEB'26"
e2e_expect "last of February" "$(label_at 2 3 10)" " 28 FEB'26"
e2e_expect "first of March" "$(label_at 2 4 10)" " 1 MAR'26 "
e2e_expect "last label" "$(label_at 4 7 10)" " 18 MAR'26"
e2e_expect "label colour" "$(fg_at 4 4)" white

# Today's label is the first cell of the third week, in brown; its bill is
# past due (red), like the rent of 1 March; the bill of 10 March is
# outstanding (brown); the one negative in the file shows as paid (cyan).
e2e_expect "today's label" "$(label_at 3 1 10)" " 5 MAR'26 "
e2e_expect "today's label colour" "$(fg_at 14 4)" yellow
e2e_expect "bill due today" "$(bill_at 3 1 1)" "TDY  \$7.25"
e2e_expect "bill due today colour" "$(fg_at 15 3)" red
e2e_expect "past-due bill" "$(bill_at 2 4 1)" "RNT\$450.00"
e2e_expect "past-due colour" "$(fg_at 10 36)" red
e2e_expect "past-due amount colour" "$(fg_at 10 45)" red
e2e_expect "outstanding bill" "$(bill_at 3 6 1)" "EL  \$12.50"
e2e_expect "outstanding colour" "$(fg_at 15 58)" yellow
e2e_expect "paid bill" "$(bill_at 1 6 1)" "OLD \$20.00"
e2e_expect "paid colour" "$(fg_at 5 58)" cyan
e2e_expect "empty cell" "$(bill_at 1 1 1)" "          "

# Four bills on 12 March: three in table order, a four-letter code cut to
# three, and the "*" in red over the line left of the label.
e2e_expect "first of four" "$(bill_at 4 1 1)" "A   \$10.00"
e2e_expect "second of four" "$(bill_at 4 1 2)" "BB  \$20.00"
e2e_expect "third of four" "$(bill_at 4 1 3)" "CCC \$30.00"
e2e_expect "overflow marker" "$(snap_cell 19 2)" "ch=* fg=red bg=blue bold=0 blink=0"
e2e_expect "no marker elsewhere" "$(snap_text 14 2 1)" "║"
e2e_expect "totals on the page" "$(snap_text 25 2 20)" "TOTAL DUE:   \$574.75"
e2e_expect "past due on the page" "$(snap_text 25 60 19)" "PAST DUE:   \$457.25"

# Mode 5 centred on 5 January 2027: the page crosses the year's end.
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 5
e2e_wait_for "BASE DATE::" || e2e_finish
e2e_type "1-5-27"
e2e_keys Enter
e2e_wait_for "      EDIT MODE       " || e2e_finish
snap
check_header 1 " Tuesday " white
check_header 5 "Saturday " red
check_header 6 " Sunday  " red
e2e_expect "first label (2027)" "$(label_at 1 1 10)" " 22 DEC'26"
e2e_expect "new year's eve" "$(label_at 2 3 10)" " 31 DEC'26"
e2e_expect "new year" "$(label_at 2 4 10)" " 1 JAN'27 "
e2e_expect "base date" "$(label_at 3 1 10)" " 5 JAN'27 "
e2e_expect "base date colour" "$(fg_at 14 4)" white
e2e_expect "bill of 2027" "$(bill_at 2 5 1)" "NY   \$5.00"
e2e_expect "bill of 2027 colour" "$(fg_at 10 47)" yellow
e2e_expect "last label (2027)" "$(label_at 4 7 10)" " 18 JAN'27"
# A page without today has no brown label.
for w in 1 2 3 4; do
  for k in 1 2 3 4 5 6 7; do
    [[ $(fg_at $((5 * w - 1)) $((11 * k - 7))) == white ]] || e2e_fail "label $w,$k is not white"
  done
done

# --- Run 2: today Tuesday 1 March 1988, a leap year.
e2e_stop
printf '%s\r\n' \
  "PHN, 45.5 , 2 , 20 , 1988 " \
  "DOC,-60 , 2 , 29 , 1988 " \
  "CAR, 999.99 , 3 , 10 , 1988 " \
  "W, 1 , 3 , 5 , 1988 " \
  "X, 2 , 3 , 5 , 1988 " \
  "Y, 3 , 3 , 5 , 1988 " \
  "Z, 4 , 3 , 5 , 1988 " \
  "OFF, 9 , 3 , 13 , 1988 " >"$data"
printf '\032' >>"$data"

e2e_start --date 1988-03-01
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 5
e2e_wait_for "BASE DATE::" || e2e_finish
snap
e2e_expect "base date field" "$(snap_text 24 1 13)" "BASE DATE::  "
e2e_type "2-28-88"
e2e_keys Enter
e2e_wait_for "      EDIT MODE       " || e2e_finish
snap

# Mode 5 from 28 February: the page runs from Sunday 14 February to
# Saturday 12 March, through the 29th.
check_header 1 " Sunday  " red
check_header 2 " Monday  " white
check_header 4 "Wednesday" white
check_header 7 "Saturday " red
e2e_expect "first label (1988)" "$(label_at 1 1 10)" " 14 FEB'88"
e2e_expect "leap day" "$(label_at 3 2 10)" " 29 FEB'88"
e2e_expect "after the leap day" "$(label_at 3 3 10)" " 1 MAR'88 "
e2e_expect "base date (1988)" "$(label_at 3 1 10)" " 28 FEB'88"
e2e_expect "last label (1988)" "$(label_at 4 7 10)" " 12 MAR'88"
e2e_expect "today's label (1988)" "$(fg_at 14 26)" yellow
e2e_expect "base date colour (1988)" "$(fg_at 14 4)" white
e2e_expect "past-due bill (1988)" "$(bill_at 1 7 1)" "PHN \$45.50"
e2e_expect "past-due colour (1988)" "$(fg_at 5 69)" red
e2e_expect "paid bill (1988)" "$(bill_at 3 2 1)" "DOC \$60.00"
e2e_expect "paid colour (1988)" "$(fg_at 15 14)" cyan
e2e_expect "outstanding bill (1988)" "$(bill_at 4 5 1)" "CAR\$999.99"
e2e_expect "outstanding colour (1988)" "$(fg_at 20 56)" yellow
e2e_expect "outstanding next to the grid" "$(snap_cell 20 57)" "ch=│ fg=white bg=blue bold=0 blink=0"
e2e_expect "four bills, first" "$(bill_at 3 7 1)" "W    \$1.00"
e2e_expect "four bills, third" "$(bill_at 3 7 3)" "Y    \$3.00"
e2e_expect "overflow marker (1988)" "$(snap_cell 14 68)" "ch=* fg=red bg=blue bold=0 blink=0"
e2e_expect "bill off the page" "$(e2e_screen | grep -c OFF)" 0

e2e_type Q
e2e_wait_for "SELECT: 5" || e2e_finish
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_finish
