#!/usr/bin/env bash
# Keys as terminals really send them: the keypad in application mode gives
# the main keyboard's keys; F11, F12, Shift-Tab, Shift-F1, Shift- and
# Ctrl-cursor keys, Alt plus a letter and sequences nobody knows are each
# one refused key (one beep, nothing typed); the date and amount fields
# start again on F12 as on F1; Escape alone still comes at once. Once with
# xterm's description (curses knows most sequences) and once with screen's
# (the program decodes them itself).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_dta "RNT, 450 , 3 , 1 , 2026 " >"$E2E_WORK/DUEMARK.DTA"
hex() { printf '%s' "$1" | od -An -tx1; }
# Sends KEYS and checks that they rang exactly one bell each.
refused() {
  local what=$1 before
  shift
  before=$(e2e_bells)
  e2e_keys "$@"
  e2e_wait_bells $((before + $#)) || return 1
  sleep 0.3
  e2e_expect "$what: bells" "$(e2e_bells)" $((before + $#))
}

for term in xterm-256color screen; do
  e2e_start --term "$term" --date 2026-03-05
  e2e_wait_for "SELECT: 2" || e2e_finish

  # Keypad 2 at the menu is mode 2.
  e2e_keys KP2
  e2e_wait_for "      EDIT MODE       " || e2e_finish
  e2e_expect "$term: mode 2 from the keypad" "$(e2e_text_at 4 3 10)" " 19 FEB'26"

  # In cursor mode every unknown key beeps once and leaves the marker where
  # it was: the hint still names the top-left label.
  e2e_keys Right
  e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
  refused "$term: cursor mode" F11 F12 BTab S-F1 S-Left C-Left M-x
  e2e_keys Right
  wait_marker 4 9
  e2e_expect "$term: one step after the refused keys" "$(e2e_text_at 25 30 22)" "   CURSOR EDIT MODE   "

  # The name field: keypad 5 is a digit (a beep), Alt-x and an unknown
  # sequence are one beep each; only the letters typed arrive.
  e2e_keys Left Down
  e2e_type A
  e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
  sleep 0.3
  refused "$term: name field" KP5 M-x C-Right
  before=$(e2e_bells)
  e2e_tmux send-keys -t "$E2E_TARGET" -H $(hex $'\e[99z')
  e2e_wait_bells $((before + 1))
  e2e_type ab
  e2e_keys Enter
  e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
  e2e_expect "$term: the name as typed" "$(e2e_text_at 24 27 4)" "ab  "

  # The amount from the keypad, F12 starting it again, keypad Enter ending it.
  e2e_keys KP1 KP2 KP. KP5
  e2e_wait_for "\$12.5" || e2e_finish
  before=$(e2e_bells)
  e2e_keys F12
  e2e_wait_bells $((before + 1))
  e2e_keys KP7 KPEnter
  e2e_wait_for "(Y/N)?" || e2e_finish
  e2e_wait_for "IS THIS CORRECT: ab     \$7.00" || e2e_finish
  e2e_type N
  e2e_wait_for "   CURSOR EDIT MODE   " || e2e_finish

  # Mode 4's date field: F12 empties it, Escape beeps at once and keeps the
  # text, the keypad types the date and ends it.
  e2e_type Q
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_type 4
  e2e_wait_for "BASE DATE:" || e2e_finish
  e2e_keys KP3 KP- KP5
  e2e_wait_for "BASE DATE:: 3-5" || e2e_finish
  before=$(e2e_bells)
  e2e_keys F12
  e2e_wait_bells $((before + 1))
  e2e_wait_gone "BASE DATE:: 3-5" || e2e_finish
  e2e_keys KP3 KP- KP5
  e2e_wait_for "BASE DATE:: 3-5" || e2e_finish
  before=$(e2e_bells)
  e2e_keys Escape
  e2e_wait_bells $((before + 1)) 1
  e2e_keys KP- KP8 KP5 KPEnter
  e2e_wait_for "      EDIT MODE       " || e2e_finish
  e2e_expect "$term: mode 4 from a keypad date" "$(e2e_text_at 4 3 10)" " 5 MAR'85 "

  e2e_type Q
  e2e_wait_for "SELECT: 4" || e2e_finish
  e2e_type 0
  e2e_wait_exit
  e2e_expect "$term: exit status" "$E2E_STATUS" 0
  e2e_check_modes
  e2e_stop
done
e2e_expect "the data file" "$(head -c 24 "$E2E_WORK/DUEMARK.DTA")" "RNT, 450 , 3 , 1 , 2026 "
e2e_finish
