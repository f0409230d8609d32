#!/usr/bin/env bash
# A window under 80x24 gets a clear message, and keys are refused with the
# bell while it shows; made large enough again, the screen comes back intact.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_wait_bells 1
title=$(e2e_screen_sgr)

e2e_resize 70 20
e2e_wait_for "DUEMARK needs a terminal of at least 80x24;"
e2e_wait_for "this one is 70x20."
# A letter at the menu only rings the bell while the window is small.
bells=$(e2e_bells)
e2e_type x
e2e_wait_bells $((bells + 1))

e2e_resize 80 25
e2e_wait_for "SELECT: 2"
e2e_expect "title screen after the resize" "$(e2e_screen_sgr)" "$title"

# Larger than needed is fine too: the screen stays in the top-left 80x25.
e2e_resize 100 30
e2e_wait_for "SELECT: 2"
e2e_expect "prompt in a larger window" "$(e2e_text_at 25 32 9)" "SELECT: 2"
e2e_expect "banner in a larger window" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"

e2e_resize 80 25
e2e_type 0
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_check_modes
e2e_finish
