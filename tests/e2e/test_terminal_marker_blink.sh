#!/usr/bin/env bash
# The cursor marker where the terminal can show its own cursor (xterm's
# description): in cursor mode the pane's cursor stands on the marker's
# cell, on view, and the cell shows its own character and colour; the
# terminal blinks the cursor (a blinking block, in magenta), and while
# nobody types the program sleeps, not woken once. Outside cursor mode the
# cursor is hidden, and the cursor's shape and colour are put back on every
# way out: menu 0, the break key, SIGTERM and a crash. Where the description
# has no cursor to show, the marker is drawn over the cell with the blink
# attribute; where it has neither, the program blinks the marker by its own
# pace, and wakes to do so.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_dta "RNT, 450 , 3 , 1 , 2026 " >"$E2E_WORK/DUEMARK.DTA"
# xterm's description without the blink attribute, without a cursor to
# show, and without either.
mkdir -p "$E2E_ROOT/terminfo"
{
  printf '%s\n' 'noblink|xterm-256color without blink,' '	blink@, use=xterm-256color,'
  printf '%s\n' 'nocursor|xterm-256color without a cursor to show,' \
    '	civis@, cnorm@, cvvis@, use=xterm-256color,'
  printf '%s\n' 'neither|xterm-256color without blink or a cursor to show,' \
    '	blink@, civis@, cnorm@, cvvis@, use=xterm-256color,'
} >"$E2E_ROOT/types.src"
tic -x -o "$E2E_ROOT/terminfo" "$E2E_ROOT/types.src" 2>/dev/null ||
  e2e_fail "tic could not compile the terminal types"

# The times the program went to sleep in the kernel of its own accord.
wakeups() { sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$(e2e_pid)/status"; }

label="ch=1 fg=white bg=blue bold=0 blink=0"  # the first digit of " 19 FEB'26"

# Mode 2, and Right: cursor mode with the marker on the top-left label.
# What the program sends from the start on goes to $E2E_META/sent.
to_cursor_mode() {
  e2e_start --date 2026-03-05 "$@"
  rm -f "$E2E_META/sent"
  e2e_tmux pipe-pane -O -t "$E2E_TARGET" "cat >>$E2E_META/sent"
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_type 2
  e2e_wait_for "      EDIT MODE       " || e2e_finish
  e2e_keys Right
  e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
}

# The sequences xterm's description gives for the cursor's look and for
# putting it back; "sent" or "back": the program sent the look, and (back)
# after the last time it did, the normal cursor's shape, colour and
# visibility. Waits up to five seconds for the bytes to come through;
# "none": the look was never sent.
cursor_look() {
  "$E2E_PYTHON" - "$E2E_META/sent" "$1" <<'PY'
import sys, time
look = [b"\x1b[1 q", b"\x1b]12;magenta\x07"]
back = [b"\x1b[2 q", b"\x1b]112\x07", b"\x1b[?25h"]
for _ in range(100):
    try:
        sent = open(sys.argv[1], "rb").read()
    except OSError:
        sent = b""
    last = max(sent.rfind(s) for s in look)
    if sys.argv[2] == "none":
        sys.exit(0 if last < 0 else 1)
    if all(s in sent for s in look) and (
            sys.argv[2] == "sent" or all(sent.rfind(s) > last for s in back)):
        sys.exit(0)
    time.sleep(0.05)
print(repr(sent[-300:]))
sys.exit(1)
PY
}
expect_look_back() {
  cursor_look back >"$E2E_META/look" || e2e_fail "$1: the cursor's look not put back: $(cat "$E2E_META/look")"
  e2e_check_modes
}

to_cursor_mode
wait_marker 4 4 || e2e_finish
check_marker 4 4 "$label"
cursor_look sent >"$E2E_META/look" || e2e_fail "the cursor's look was not sent: $(cat "$E2E_META/look")"
# The prompt's words and hint blink by the terminal's attribute.
snap
e2e_expect "the hint" "$(snap_cell 24 44)" "ch=A fg=white bg=blue bold=0 blink=1"
e2e_expect "the prompt's word" "$(snap_cell 24 1)" "ch=M fg=yellow bg=blue bold=0 blink=0"
before=$(wakeups)
sleep 1
e2e_expect "xterm: wakeups in a second of cursor mode" $(($(wakeups) - before)) 0
# A key still wakes it at once, and the cursor moves on.
e2e_keys Right
wait_marker 4 9 || e2e_finish
check_marker 4 9 "ch=B fg=white bg=blue bold=0 blink=0"
e2e_expect "xterm: the old spot" "$(e2e_cell 4 4)" "$label"
e2e_type Q
e2e_wait_for "DISPLAY MODE OPTIONS" || e2e_finish
e2e_expect "the cursor on the title screen" "$(e2e_cursor)" hidden
e2e_quit_from_menu
expect_look_back "menu 0"

# The break key while a beep waits for the one before it to end: the run
# stops with "*Break*".
to_cursor_mode
wait_marker 4 4 || e2e_finish
e2e_type xx
sleep 0.05
e2e_keys 'C-\'
e2e_wait_exit
e2e_expect "exit status after the break key" "$E2E_STATUS" 130
e2e_wait_for "*Break*"
expect_look_back "the break key"

to_cursor_mode
wait_marker 4 4 || e2e_finish
e2e_signal TERM
e2e_wait_exit
e2e_expect "exit status after SIGTERM" "$E2E_STATUS" $((128 + $(kill -l TERM)))
expect_look_back "SIGTERM"

# A crash: the program's own handler puts the terminal back (a sanitizer's
# comes first where there is one).
if ! ldd "$E2E_PROGRAM" 2>/dev/null | grep -q 'libasan'; then
  to_cursor_mode
  wait_marker 4 4 || e2e_finish
  e2e_signal SEGV
  e2e_wait_exit
  e2e_expect "exit status after SIGSEGV" "$E2E_STATUS" $((128 + $(kill -l SEGV)))
  expect_look_back "a crash"
fi

# Without the blink attribute the cursor is the marker all the same.
to_cursor_mode --term noblink --env "TERMINFO=$E2E_ROOT/terminfo"
wait_marker 4 4 || e2e_finish
check_marker 4 4 "$label"
before=$(wakeups)
sleep 1
e2e_expect "noblink: wakeups in a second of cursor mode" $(($(wakeups) - before)) 0
e2e_type Q
e2e_wait_for "DISPLAY MODE OPTIONS" || e2e_finish
e2e_quit_from_menu

# Without a cursor to show: the marker drawn, blinking by the attribute.
to_cursor_mode --term nocursor --env "TERMINFO=$E2E_ROOT/terminfo"
wait_marker 4 4 "$marker" || e2e_finish
check_drawn_marker 4 4
before=$(wakeups)
sleep 1
e2e_expect "nocursor: wakeups in a second of cursor mode" $(($(wakeups) - before)) 0
e2e_keys Right
wait_marker 4 9 "$marker" || e2e_finish
e2e_expect "nocursor: the old spot" "$(e2e_cell 4 4)" "$label"
e2e_type Q
e2e_wait_for "DISPLAY MODE OPTIONS" || e2e_finish
e2e_quit_from_menu
cursor_look none >/dev/null || e2e_fail "nocursor: the cursor's look was sent"

# Neither: the program's own pace.
to_cursor_mode --term neither --env "TERMINFO=$E2E_ROOT/terminfo"
check_paced_blink 4 4 "$label"
before=$(wakeups)
sleep 1
paced=$(($(wakeups) - before))
((paced >= 3)) || e2e_fail "neither: the paced blink woke $paced times in a second"
e2e_keys Right
wait_marker 4 9 "$paced_marker" || e2e_finish
e2e_type Q
e2e_wait_for "DISPLAY MODE OPTIONS" || e2e_finish
e2e_quit_from_menu
e2e_stop
e2e_finish
