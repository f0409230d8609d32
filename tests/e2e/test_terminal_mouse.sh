#!/usr/bin/env bash
# The mouse, as the terminal reports it: xterm's description asks for the
# normal protocol with SGR reports (ESC [ < b ; x ; y M), screen's for the
# normal protocol alone (ESC [ M b x y). A click on a day cell puts the
# marker on the nearest cursor position, the wheel turns the page a week;
# the menu, the fields and keyboard mode pass the mouse over without a
# beep; reporting is off again after the exit and after a SIGTERM.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_dta "RNT, 450 , 3 , 1 , 2026 " >"$E2E_WORK/DUEMARK.DTA"
hex() { printf '%s' "$1" | od -An -tx1; }
sgr() { e2e_tmux send-keys -t "$E2E_TARGET" -H $(hex $'\e[<'"$1;$2;$3$4"); }  # button col row M|m
x10() { e2e_tmux send-keys -t "$E2E_TARGET" -H 1b 5b 4d $(printf '%x %x %x' $((32 + $1)) $((32 + $2)) $((32 + $3))); }
click() { if [[ $protocol == sgr ]]; then sgr 0 "$2" "$1" M; sgr 0 "$2" "$1" m; else x10 0 "$2" "$1"; x10 3 "$2" "$1"; fi; }
wheel() {  # 64 back, 65 forward
  if [[ $protocol == sgr ]]; then sgr "$1" 40 10 M; else x10 "$1" 40 10; fi
}
mouse_flags() { e2e_tmux display -p -t "$E2E_TARGET" 'standard=#{mouse_standard_flag} sgr=#{mouse_sgr_flag} any=#{mouse_any_flag}'; }
no_bell_since() {
  sleep 0.4
  e2e_expect "$1: bells" "$(e2e_bells)" "$2"
}

for term in xterm-256color screen; do
  if [[ $term == screen ]]; then protocol=x10 reporting="standard=1 sgr=0 any=1"
  else protocol=sgr reporting="standard=1 sgr=1 any=1"; fi
  e2e_start --term "$term" --date 2026-03-05
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_expect "$term: reporting while the program runs" "$(mouse_flags)" "$reporting"

  # The menu passes the mouse over.
  bells=$(e2e_bells)
  click 12 20
  wheel 65
  no_bell_since "$term: menu" "$bells"
  e2e_expect "$term: still the menu" "$(e2e_text_at 25 32 9)" "SELECT: 2"

  # Mode 2 begins on Thursday 19 February; RNT is on 1 March, row 10.
  e2e_type 2
  e2e_wait_for "      EDIT MODE       " || e2e_finish
  bells=$(e2e_bells)
  click 10 38                                   # on RNT's name: its left position
  wait_marker 10 37 || e2e_finish
  e2e_wait_for "PRESS 'D' to del a bill" || e2e_finish
  click 10 44                                   # inside the amount: the right position
  wait_marker 10 42 || e2e_finish
  e2e_wait_for "PRESS 'C' to chg \$ amt " || e2e_finish
  click 13 5                                    # a separator row: the week above
  wait_marker 12 4 || e2e_finish
  e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
  click 24 10                                   # the prompt line: nothing
  click 2 30                                    # the weekday names: nothing
  sleep 0.3
  wait_marker 12 4 || e2e_finish
  no_bell_since "$term: clicks" "$bells"

  # The marker follows the cursor keys on from where the click put it.
  e2e_keys Right
  wait_marker 12 9 || e2e_finish

  # The wheel: a week on, the first-key prompt of the new page; two back.
  wheel 65
  e2e_wait_for "OR PRESS 'K' for keyboard" || e2e_finish
  e2e_expect "$term: a week on" "$(e2e_text_at 4 3 10)" " 26 FEB'26"
  wheel 64
  wheel 64
  e2e_wait_for " 12 FEB'26" || e2e_finish
  e2e_expect "$term: the prompt after the wheel" "$(e2e_text_at 25 30 22)" "      EDIT MODE       "
  no_bell_since "$term: wheel" "$bells"

  # Keyboard mode and its name field pass the mouse over.
  e2e_type K
  e2e_wait_for "KEYBOARD" || e2e_finish
  bells=$(e2e_bells)
  click 10 38
  wheel 65
  no_bell_since "$term: keyboard mode" "$bells"
  e2e_expect "$term: the same page" "$(e2e_text_at 4 3 10)" " 12 FEB'26"
  e2e_type Q
  e2e_wait_for "OR PRESS 'K' for keyboard" || e2e_finish
  e2e_type Q
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_type 0
  e2e_wait_exit
  e2e_expect "$term: exit status" "$E2E_STATUS" 0
  e2e_expect "$term: reporting after the exit" "$(mouse_flags)" "standard=0 sgr=0 any=0"
  e2e_check_modes
  e2e_stop
done

# A 24-row window shows the screen from its second row: a click on the
# window's row 9 is the screen's row 10.
protocol=sgr
e2e_start --date 2026-03-05 --size 80x24
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 2
e2e_wait_for "      EDIT MODE       " || e2e_finish
click 9 38
wait_marker 9 37 || e2e_finish
e2e_wait_for "PRESS 'D' to del a bill" || e2e_finish
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 0
e2e_wait_exit
e2e_expect "80x24: exit status" "$E2E_STATUS" 0
e2e_stop

# A stop from outside turns reporting off too.
e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_signal TERM
e2e_wait_exit
e2e_expect "reporting after SIGTERM" "$(mouse_flags)" "standard=0 sgr=0 any=0"
e2e_check_modes
e2e_finish
