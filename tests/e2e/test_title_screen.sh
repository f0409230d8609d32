#!/usr/bin/env bash
# The title screen in a real terminal: glyphs, colours, the bell, the menu
# echo, and a clean end with ">END DUEMARK".
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# A printer that takes the lines and says nothing, so mode 9 changes
# nothing on the screen but the echo.
mkdir -p "$E2E_ROOT/bin"
printf '#!/bin/sh\ncat >"%s"\n' "$E2E_META/printed" >"$E2E_ROOT/bin/lp"
chmod +x "$E2E_ROOT/bin/lp"

e2e_start --date 2005-03-09 --env "PATH=$E2E_ROOT/bin:$PATH"
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_wait_bells 1

e2e_expect "banner" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"
for row in 3 4 5 6 7 8; do
  logo=$(e2e_row "$row")
  [[ $logo =~ [╔═╗║╚╝╠╣╦╩] ]] || e2e_fail "logo row $row has no box glyphs: \"$logo\""
done
e2e_expect "box top" "$(e2e_text_at 11 34 12)" "╔══════════╗"
e2e_expect "box weekday row" "$(e2e_text_at 12 34 12)" "║ Wednesday╟"
e2e_expect "box rule" "$(e2e_text_at 13 34 12)" "╠══════════╣"
e2e_expect "box date row" "$(e2e_text_at 14 34 12)" "║ 9 MAR'05 ╟"
e2e_expect "box bottom" "$(e2e_text_at 18 34 12)" "╚══════════╝"
e2e_expect "prompt" "$(e2e_text_at 25 32 9)" "SELECT: 2"

# White on blue as the terminal shows it; the weekday in brown (the
# terminal's yellow), on the same blue.
e2e_expect "banner colour" "$(e2e_cell 1 1)" "ch=D fg=white bg=blue bold=0 blink=0"
e2e_expect "box corner colour" "$(e2e_cell 11 34)" "ch=╔ fg=white bg=blue bold=0 blink=0"
e2e_expect "menu colour" "$(e2e_cell 23 4)" "ch=Q fg=white bg=blue bold=0 blink=0"
e2e_expect "weekday colour" "$(e2e_cell 12 36)" "ch=W fg=yellow bg=blue bold=0 blink=0"

# A letter rings the bell and changes nothing else.
before=$(e2e_screen_sgr)
bells=$(e2e_bells)
e2e_type x
e2e_wait_bells $((bells + 1))
e2e_expect "screen after a letter" "$(e2e_screen_sgr)" "$before"
# So does Escape, which arrives on its own without a key after it.
e2e_keys Escape
e2e_wait_bells $((bells + 2))
e2e_expect "screen after Escape" "$(e2e_screen_sgr)" "$before"

# A digit is echoed in column 40 of row 25; 9 prints and stays at the menu.
e2e_type 9
for ((i = 0; i < 200; i++)); do [[ -e $E2E_META/printed ]] && break; sleep 0.05; done
[[ -e $E2E_META/printed ]] || e2e_fail "mode 9 did not run lp"
e2e_wait_for "SELECT: 9"
e2e_expect "echo" "$(e2e_text_at 25 40 1)" "9"
e2e_expect "echo colour" "$(e2e_cell 25 40)" "ch=9 fg=white bg=blue bold=0 blink=0"

e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0
e2e_expect "last screen row 1" "$(e2e_text_at 1 1 12)" ">END DUEMARK"
e2e_expect "last screen colour" "$(e2e_cell 1 1)" "ch=> fg=white bg=blue bold=0 blink=0"
e2e_check_modes
[[ ! -e $E2E_WORK/DUEMARK.DTA ]] || e2e_fail "DUEMARK.DTA was written though nothing changed"
e2e_finish
