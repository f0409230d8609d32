#!/usr/bin/env bash
# Window sizes and terminal types as users have them: an 80x24 window shows
# rows 2 to 25 and works as 80x25 does, with ">END DUEMARK" on view after the
# exit; a window too small refuses keys until it is large enough; a terminal
# that cannot show the screen is refused before it is touched; terminals
# without colours tell the states of the bills by attributes and never show
# a padding mark.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Wednesday 9 March 2005, mode 2: the page begins on 23 February. RNT (1
# March, top row, last column) is past due, GAS (12 March) outstanding, OLD
# (10 March) paid.
write_dta "RNT, 450 , 3 , 1 , 2005 " "GAS, 12.5 , 3 , 12 , 2005 " "OLD,-75 , 3 , 10 , 2005 " \
  >"$E2E_ROOT/fixture.dta"

fresh_start() {
  e2e_stop
  cp "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA"
  e2e_start --date 2005-03-09 "$@"
}

# Every cell as "ROW COL description", rows moved up by $1 (the rows a
# window hides above it), so captures of two window heights compare. A
# blank's foreground does not show and is left out.
cells_shifted() {
  e2e_screen_sgr | "$E2E_PYTHON" "$E2E_LIB_DIR/cells.py" dump |
    awk -v up="$1" '$1 - up >= 1 { $1 = $1 - up; if ($3 == "ch=") $4 = "fg="; print }'
}

quit_from_menu() {
  local what=$1
  e2e_type 0
  e2e_wait_exit
  e2e_expect "$what: exit status" "$E2E_STATUS" 0
  e2e_check_modes
  cmp -s "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA" || e2e_fail "$what: the data file changed"
}

# --- 80x25 as the reference, then 80x24: the same cells, one row up. ---
fresh_start
e2e_wait_for "SELECT: 2" || e2e_finish
title25=$(cells_shifted 1)
e2e_type 2
e2e_wait_for "EDIT MODE" || e2e_finish
page25=$(cells_shifted 1)
text25=$(e2e_screen)
e2e_type Q
e2e_wait_for "SELECT: 2"
quit_from_menu "80x25"

fresh_start --size 80x24
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_expect "80x24: title screen, rows 2-25" "$(cells_shifted 0)" "$title25"
e2e_expect "80x24: the prompt on the bottom row" "$(e2e_text_at 24 32 9)" "SELECT: 2"
e2e_type 2
e2e_wait_for "EDIT MODE" || e2e_finish
e2e_expect "80x24: page, rows 2-25" "$(cells_shifted 0)" "$page25"
# Cursor mode works as on 25 rows: Right puts the marker on the first date
# label (row 4 of the screen, row 3 of this window), Q and 0 end the run.
e2e_keys Right
wait_marker 3 4
e2e_wait_for "CURSOR EDIT MODE"
e2e_type Q
e2e_wait_for "SELECT: 2"
quit_from_menu "80x24"
e2e_expect "80x24: the end shows row 1" "$(e2e_text_at 1 1 12)" ">END DUEMARK"
e2e_expect "80x24: nothing below it" "$(e2e_screen | sed -n '2,24p' | tr -d ' \n')" ""

# --- 79x24: too small. Keys typed at the message are refused with the bell,
# never acted on behind it (here: a page, cursor moves, back, quit). ---
fresh_start --size 79x24
e2e_wait_for "this one is 79x24." || e2e_finish
e2e_wait_for "at least 80x24;"
# One key at a time: tmux counts bells that reach it close together as one.
bells=$(e2e_bells)
for key in 2 Right Down Q 0; do
  e2e_keys "$key"
  bells=$((bells + 1))
  e2e_wait_bells "$bells" || break
done
sleep 0.3
e2e_exited && e2e_fail "79x24: a 0 typed at the message ended the run"
e2e_resize 80 25
e2e_wait_for "SELECT: 2"
e2e_expect "79x24 and back: the title screen as it was" "$(cells_shifted 1)" "$title25"
quit_from_menu "79x24"

# --- Terminals that cannot show the screen: refused at once, on stderr
# (this pane), status 1, with nothing sent to the terminal before. ---
mkdir -p "$E2E_ROOT/terminfo"
printf '%s\n' 'tiny|a terminal description of 80x20,' \
  '	am, cols#80, lines#20,' \
  '	bel=^G, clear=\E[H\E[2J, cr=\r, cup=\E[%i%p1%d;%p2%dH, cud1=\n, ind=\n,' \
  >"$E2E_ROOT/tiny.src"
tic -o "$E2E_ROOT/terminfo" "$E2E_ROOT/tiny.src" || e2e_fail "tic could not compile tiny"
refusals=(
  "dumb|duemark: the terminal type \"dumb\" cannot move the cursor"
  "tiny|duemark: the terminal type \"tiny\" describes a screen of 80x20; DUEMARK needs at least 80x24"
)
for refusal in "${refusals[@]}"; do
  term=${refusal%%|*} says=${refusal#*|}
  fresh_start --term "$term" --env "TERMINFO=$E2E_ROOT/terminfo"
  e2e_wait_exit
  e2e_expect "TERM=$term: exit status" "$E2E_STATUS" 1
  # The message may wrap at the pane's edge (where the pane drops a blank);
  # it is all the pane shows.
  shown=$(e2e_screen | tr -d ' \n')
  [[ $shown == "${says// /}"* ]] || e2e_fail "TERM=$term: the pane shows \"$shown\", not \"$says...\""
  e2e_check_modes
done

# --- No colours: the states by attributes, the text exactly as in colour,
# and no padding mark left on the screen after the exit. vt100 as the real
# one was, 24 rows; vt220 at 25; a colour terminal told NO_COLOR. ---
for setup in "vt100 80x24 1" "vt220 80x25 0" "xterm-256color 80x25 0 NO_COLOR=1"; do
  read -r term size up setting <<<"$setup"
  fresh_start --term "$term" --size "$size" ${setting:+--env "$setting"}
  term+=${setting:+ with $setting}
  e2e_wait_for "SELECT: 2" || continue
  e2e_expect "$term: the weekday in today's box" "$(e2e_cell $((12 - up)) 36)" \
    "ch=W fg=default bg=default bold=1 blink=0"
  e2e_type 2
  e2e_wait_for "EDIT MODE" || continue
  ((up == 0)) && e2e_expect "$term: the page's text as in colour" "$(e2e_screen)" "$text25"
  snap
  checks=(
    "past due bill|5 69|ch=R fg=default bg=default bold=0 blink=0 reverse=1"
    "outstanding bill|15 36|ch=G fg=default bg=default bold=1 blink=0"
    "paid bill|15 14|ch=O fg=default bg=default bold=0 blink=0"
    "today's label|14 4|ch=9 fg=default bg=default bold=1 blink=0"
    "another day's label|14 15|ch=1 fg=default bg=default bold=0 blink=0"
    "Saturday|2 37|ch=S fg=default bg=default bold=0 blink=0 reverse=1"
    "the grid|3 2|ch=╠ fg=default bg=default bold=0 blink=0"
  )
  for check in "${checks[@]}"; do
    IFS='|' read -r what place want <<<"$check"
    read -r row column <<<"$place"
    e2e_expect "$term: $what" "$(snap_cell $((row - up)) "$column")" "$want"
  done
  e2e_type Q
  e2e_wait_for "SELECT: 2"
  quit_from_menu "$term"
  e2e_expect "$term: the end" "$(e2e_text_at 1 1 12)" ">END DUEMARK"
  [[ $(e2e_screen) != *'$<'* ]] || e2e_fail "$term: a padding mark shows: $(e2e_screen | grep -F '$<')"
done

# --- An 8-colour terminal keeps its colours and gets no reverse video. ---
# For TERM=linux curses loads a GPM mouse client, which LeakSanitizer's exit
# check cannot run beside (it aborts); this pane is not a console anyway.
fresh_start --term linux --env NCURSES_GPM_TERMS=
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 2
e2e_wait_for "EDIT MODE" || e2e_finish
e2e_expect "linux: the page's text" "$(e2e_screen)" "$text25"
e2e_expect "linux: past due bill" "$(e2e_cell 5 69)" "ch=R fg=red bg=blue bold=0 blink=0"
e2e_expect "linux: outstanding bill" "$(e2e_cell 15 36)" "ch=G fg=yellow bg=blue bold=0 blink=0"
e2e_type Q
e2e_wait_for "SELECT: 2"
quit_from_menu "linux"
e2e_finish
