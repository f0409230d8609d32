#!/usr/bin/env bash
# A window made too small during cursor mode shows a clear message, the
# cursor hidden; made 80x25 again it shows the same screen as before, the
# marker (the terminal's cursor) where it was, and the keys go on working.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

printf 'RNT, 450 , 3 , 10 , 2005 \r\nGAS, 12.5 , 3 , 11 , 2005 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
cp -p "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/fixture.dta"

MARKER=♦

# Every row as its cells' characters and colours, taken while no paced
# marker is on (on the default terminal the marker is the terminal's cursor,
# and the cells never show it). Blanks at a row's end and a blank's
# foreground are left out: they do not show, and curses may clear a row's
# end instead of writing its blanks.
cells_without_paced_marker() {
  local i screen
  for ((i = 0; i < 100; i++)); do
    screen=$(e2e_screen_sgr)
    printf '%s\n' "$screen" | "$E2E_PYTHON" -c '
import sys
sys.path.insert(0, sys.argv[1])
import cells
rows = cells.parse(sys.stdin.read())
if any(ch == sys.argv[2] and not blink for row in rows for ch, fg, bg, bold, blink, *_ in row):
    sys.exit(3)
for number, row in enumerate(rows, 1):
    while row and row[-1][0] == " ":
        row.pop()
    print(number, " ".join("%s/%s/%s/%d/%d" % (ch, "" if ch == " " else fg, bg, bold, blink)
                           for ch, fg, bg, bold, blink, *_ in row))' "$E2E_LIB_DIR" "$MARKER" && return 0
    sleep 0.03
  done
  e2e_fail "the paced marker never went off"
  return 1
}

# Waits until the marker, the terminal's cursor, is on view at the place
# given, then checks that no marker is drawn on the screen.
expect_marker() {
  local what=$1 want=$2 i
  for ((i = 0; i < 100; i++)); do
    [[ $(e2e_cursor) == "$want" ]] && break
    sleep 0.03
  done
  e2e_expect "$what" "$(e2e_cursor)" "$want"
  [[ $(e2e_screen) != *"$MARKER"* ]] || e2e_fail "$what: a marker is drawn on the screen"
}

# The screen's text with the rows joined and runs of blanks made one.
joined_text() { e2e_screen | tr -s ' \n' '  '; }

e2e_start --date 2005-03-09
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 1
e2e_wait_for "EDIT MODE" || e2e_finish
# From the top-left label (row 4, column 4): three steps right, two down,
# onto the blank second bill row of the cell for 10 March (row 6, column 20).
e2e_keys Right Right Right Right Down Down
e2e_wait_for "CURSOR EDIT MODE" || e2e_finish
expect_marker "marker before the resize" "6 20"
before=$(cells_without_paced_marker) || e2e_fail "no screen to compare with"

for size in 60x20 79x24 80x23 30x10; do
  width=${size%x*} height=${size#*x}
  e2e_resize "$width" "$height"
  message="DUEMARK needs a terminal of at least 80x24; this one is ${width}x${height}."
  message+=" Make the window larger to go on."
  for ((i = 0; i < 100; i++)); do
    [[ $(joined_text) == *"$message"* ]] && break
    sleep 0.05
  done
  [[ $(joined_text) == *"$message"* ]] ||
    e2e_fail "at $size the screen does not read \"$message\": $(joined_text)"
  [[ $(e2e_screen) != *"$MARKER"* ]] || e2e_fail "the marker shows on the $size message"
  e2e_expect "the cursor on the $size message" "$(e2e_cursor)" hidden

  e2e_resize 80 25
  e2e_wait_gone "needs a terminal" || continue
  e2e_expect "screen after $size and back" "$(cells_without_paced_marker)" "$before"
  expect_marker "marker after $size and back" "6 20"
done

# The keys still work: Left moves the marker one position (to column 15),
# "Q" goes to the menu, "0" ends without touching the file.
e2e_keys Left
expect_marker "marker after Left" "6 15"
e2e_type Q
e2e_wait_for "SELECT: 1"
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_check_modes
cmp -s "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA" || e2e_fail "the data file changed"
e2e_finish
