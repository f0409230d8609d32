#!/usr/bin/env bash
# The cursor marker where the terminal has a blink attribute (xterm's
# description): the terminal blinks it, and while nobody types the program
# sleeps, not woken once. Where the description has no blink, the program
# blinks the marker by its own pace, and wakes to do so.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_dta "RNT, 450 , 3 , 1 , 2026 " >"$E2E_WORK/DUEMARK.DTA"
# xterm's description without the blink attribute.
mkdir -p "$E2E_ROOT/terminfo"
printf '%s\n' 'noblink|xterm-256color without blink,' '	blink@, use=xterm-256color,' \
  >"$E2E_ROOT/noblink.src"
tic -x -o "$E2E_ROOT/terminfo" "$E2E_ROOT/noblink.src" 2>/dev/null ||
  e2e_fail "tic could not compile noblink"

# The times the program went to sleep in the kernel of its own accord.
wakeups() { sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$(e2e_pid)/status"; }

# Mode 2, and Right: cursor mode with the marker on the top-left label.
to_cursor_mode() {
  e2e_start --date 2026-03-05 "$@"
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_type 2
  e2e_wait_for "      EDIT MODE       " || e2e_finish
  e2e_keys Right
  e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
}

to_cursor_mode
wait_marker 4 4 || e2e_finish
check_marker 4 4
before=$(wakeups)
sleep 1
e2e_expect "xterm: wakeups in a second of cursor mode" $(($(wakeups) - before)) 0
# A key still wakes it at once, and the marker moves on.
e2e_keys Right
wait_marker 4 9 || e2e_finish
e2e_expect "xterm: the old spot" "$(e2e_cell 4 4)" "ch=1 fg=white bg=blue bold=0 blink=0"
e2e_type Q
e2e_wait_for "DISPLAY MODE OPTIONS" || e2e_finish
e2e_quit_from_menu

to_cursor_mode --term noblink --env "TERMINFO=$E2E_ROOT/terminfo"
check_paced_blink 4 4 "ch=1 fg=white bg=blue bold=0 blink=0"
before=$(wakeups)
sleep 1
paced=$(($(wakeups) - before))
((paced >= 3)) || e2e_fail "noblink: the paced blink woke $paced times in a second"
e2e_keys Right
wait_marker 4 9 "$paced_marker" || e2e_finish
e2e_type Q
e2e_wait_for "DISPLAY MODE OPTIONS" || e2e_finish
e2e_quit_from_menu
e2e_stop
e2e_finish
