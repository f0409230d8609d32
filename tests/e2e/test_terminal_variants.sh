#!/usr/bin/env bash
# The title screen on other terminals: an 8-colour one (screen), the
# 256-colour tmux entry, and a locale that is not UTF-8, where the box lines
# are drawn with the terminal's line-drawing set.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

check_title() {
  local what=$1 top=$2 weekday_row=$3
  e2e_wait_for "SELECT: 2" || return
  e2e_expect "$what: banner" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"
  e2e_expect "$what: box top" "$(e2e_text_at 11 34 12)" "$top"
  e2e_expect "$what: weekday row" "$(e2e_text_at 12 34 12)" "$weekday_row"
  e2e_expect "$what: banner colour" "$(e2e_cell 1 1)" "ch=D fg=white bg=blue bold=0 blink=0"
  e2e_expect "$what: weekday colour" "$(e2e_cell 12 36)" "ch=W fg=yellow bg=blue bold=0 blink=0"
  e2e_type 0
  e2e_wait_exit
  e2e_expect "$what: exit status" "$E2E_STATUS" 0
  e2e_check_modes
  e2e_stop
}

e2e_start --term screen --date 2005-03-09
check_title "screen" "╔══════════╗" "║ Wednesday╟"

e2e_start --term tmux-256color --date 2005-03-09
check_title "tmux-256color" "╔══════════╗" "║ Wednesday╟"

e2e_start --lang C --date 2005-03-09
check_title "C locale" "┌──────────┐" "│ Wednesday├"
e2e_finish
