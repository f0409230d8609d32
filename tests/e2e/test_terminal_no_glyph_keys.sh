#!/usr/bin/env bash
# Characters that code page 437 has no glyph for (the euro sign, a Chinese
# character, an emoji) and Ctrl-@ are refused keys: one bell each at the
# menu and in the name field, and nothing typed. The wheel at a page it
# cannot turn past rings the bell too.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

write_dta "RNT, 450 , 3 , 1 , 2026 " >"$E2E_WORK/DUEMARK.DTA"
hex() { printf '%s' "$1" | od -An -tx1; }
wheel() { e2e_tmux send-keys -t "$E2E_TARGET" -H $(hex $'\e[<'"$1;40;10M"); }  # 64 back, 65 forward
# Sends what the commands send and checks that it rang exactly one bell.
one_bell() {
  local what=$1 before
  shift
  before=$(e2e_bells)
  "$@"
  e2e_wait_bells $((before + 1)) || return 1
  sleep 0.3
  e2e_expect "$what: bells" "$(e2e_bells)" $((before + 1))
}

e2e_start --date 2026-03-05
e2e_wait_for "SELECT: 2" || e2e_finish
sleep 0.3
one_bell "euro at the menu" e2e_type "€"
one_bell "Chinese at the menu" e2e_type "中"
one_bell "emoji at the menu" e2e_type "😀"
one_bell "Ctrl-@ at the menu" e2e_keys C-@
e2e_expect "still the menu" "$(e2e_text_at 25 32 9)" "SELECT: 2"

# The name field keeps the letters typed around them.
e2e_type 2
e2e_wait_for "      EDIT MODE       " || e2e_finish
e2e_keys Right
e2e_wait_for "PRESS 'A' to add a bill" || e2e_finish
e2e_type A
e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
sleep 0.3
e2e_type a
one_bell "euro in the name" e2e_type "€"
one_bell "Ctrl-@ in the name" e2e_keys C-@
e2e_type b
e2e_wait_for "NAME CODE:ab" || e2e_finish
e2e_expect "the name as typed" "$(e2e_text_at 24 27 4)" "ab  "
# Emptied, and then left with nothing typed: back to the first-key prompt.
e2e_keys BSpace
e2e_wait_gone "NAME CODE:ab" || e2e_finish
e2e_keys Enter
e2e_wait_for "PRESS 'K' for keyboard" || e2e_finish

# Mode 4 from the last day of 2079: no page begins later.
e2e_type Q
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 4
e2e_wait_for "BASE DATE:" || e2e_finish
e2e_type 12-31-2079
e2e_keys Enter
e2e_wait_for "      EDIT MODE       " || e2e_finish
e2e_expect "the last page" "$(e2e_text_at 4 3 10)" " 31 DEC'79"
sleep 0.3
one_bell "the wheel past the last page" wheel 65
e2e_expect "still the last page" "$(e2e_text_at 4 3 10)" " 31 DEC'79"
wheel 64
e2e_wait_for " 24 DEC'79" || e2e_finish

e2e_type Q
e2e_wait_for "SELECT: 4" || e2e_finish
e2e_quit_from_menu
e2e_finish
