# Scenario helpers of the end-to-end tests, on top of the harness in lib.sh
# (which sources this file): steps that several tests take through the
# program, and checks of what it shows and writes.
#   e2e_quit_from_menu            menu choice 0, ">END DUEMARK", exit status 0
#   e2e_expect_data FILE LINE...  the data file holds these bills (as write_dta)
#   snap; snap_cell ROW COL; snap_text ROW COL LEN   one capture, read many times
#   snap_between_blinks ROW COL   a capture without the paced marker there
#   check_marker ROW COL [OWN]    the marker stays there as the terminal's cursor, the
#                                 cell showing its own character (OWN, where given)
#   check_drawn_marker ROW COL    the marker stays there, drawn, blinking by the terminal
#   check_paced_blink ROW COL OWN the paced marker and OWN alternate there
#   wait_marker ROW COL [CELL]    until the marker (the cursor, or CELL) shows there
#   add_new5_today                from the menu: a bill NEW of $5 on today
#   write_dta LINE...             a data file of these bills, as the program writes it
#   cli_run DATE ARGS...          the program's options in $E2E_WORK on DATE, outside
#                                 a terminal: $out, $err (files) and $status

# Menu choice 0: the end screen, then the exit with status 0.
e2e_quit_from_menu() {
  e2e_type 0
  e2e_wait_for ">END DUEMARK"
  e2e_wait_exit
  e2e_expect "exit status" "$E2E_STATUS" 0
}

# The data file FILE holds exactly these lines, laid out as write_dta does.
e2e_expect_data() {
  local file=$1
  shift
  write_dta "$@" >"$E2E_META/data.expected"
  cmp "$file" "$E2E_META/data.expected" >&2 || e2e_fail "data file: $(od -c "$file" | head -20)"
}

# One capture of the screen, read many times: checks that look at the same
# moment cost one capture. snap_cell ROW COL and snap_text ROW COL LEN read it.
snap() { e2e_screen_sgr | "$E2E_PYTHON" "$E2E_LIB_DIR/cells.py" dump >"$E2E_META/snap"; }
snap_cell() {
  awk -v r="$1" -v c="$2" '$1 == r && $2 == c { sub(/^[0-9]+ [0-9]+ /, ""); print; found = 1; exit }
    END { if (!found) print "ch= fg=missing bg=missing bold=0 blink=0" }' "$E2E_META/snap"
}
snap_text() {
  awk -v r="$1" -v c="$2" -v n="$3" '$1 == r && $2 >= c && $2 < c + n {
      s = $0; sub(/^[0-9]+ [0-9]+ ch=/, "", s); sub(/ fg=.*$/, "", s); t[$2] = s }
    END { for (i = c; i < c + n; i++) printf "%s", (i in t) ? t[i] : " "; print "" }' "$E2E_META/snap"
}

# The cursor marker. Where the terminal can show its own cursor (the
# default xterm-256color, tmux, screen), the marker is that cursor, on view
# on the marker's cell, and the cell shows its own character and colour.
# Where it has no cursor to show but a blink attribute, the marker is drawn
# over the cell, blinking by the terminal's own means, the same in every
# capture. Where it has neither, the program blinks it by its own pace: the
# paced marker and the cell's own character take turns.
marker="ch=♦ fg=magenta bg=cyan bold=0 blink=1"
paced_marker="ch=♦ fg=magenta bg=cyan bold=0 blink=0"
# A capture in which the cell ROW, COL does not show the paced marker
# (where the terminal shows the marker itself, the first one).
snap_between_blinks() {
  local i
  for ((i = 0; i < 100; i++)); do
    snap
    [[ $(snap_cell "$1" "$2") != "$paced_marker" ]] && return 0
  done
  e2e_fail "cell $1,$2 shows the marker in every capture"
}
# For about a second, in every look: the terminal's cursor on view on
# ROW, COL, and the cell there showing OWN (where given), never a marker
# drawn over it.
check_marker() {
  local row=$1 column=$2 own=${3:-} cell cursor i
  for ((i = 0; i < 40; i++)); do
    cursor=$(e2e_cursor)
    if [[ $cursor != "$row $column" ]]; then
      e2e_fail "the cursor is at \"$cursor\", not on view at $row $column"
      return 1
    fi
    cell=$(e2e_cell "$row" "$column")
    if [[ $cell == "ch=♦ "* || (-n $own && $cell != "$own") ]]; then
      e2e_fail "cell $row,$column under the cursor shows \"$cell\"${own:+, not \"$own\"}"
      return 1
    fi
    sleep 0.02
  done
}
# The cell ROW, COL shows the blinking marker in every capture for about a
# second: the terminal blinks it, the program does not.
check_drawn_marker() {
  local row=$1 column=$2 cell i
  for ((i = 0; i < 40; i++)); do
    cell=$(e2e_cell "$row" "$column")
    if [[ $cell != "$marker" ]]; then
      e2e_fail "cell $row,$column shows \"$cell\", not the blinking marker"
      return 1
    fi
    sleep 0.02
  done
}
# The cell ROW, COL, looked at again and again for up to two seconds, shows
# both the paced marker and OWN (its own character and colour), and nothing
# else.
check_paced_blink() {
  local row=$1 column=$2 own=$3 cell i saw_marker=0 saw_own=0
  for ((i = 0; i < 80; i++)); do
    cell=$(e2e_cell "$row" "$column")
    if [[ $cell == "$paced_marker" ]]; then
      saw_marker=1
    elif [[ $cell == "$own" ]]; then
      saw_own=1
    else
      e2e_fail "cell $row,$column shows \"$cell\", neither the marker nor \"$own\""
      return 1
    fi
    ((saw_marker && saw_own)) && return 0
    sleep 0.02
  done
  ((saw_marker)) || e2e_fail "cell $row,$column never showed the marker"
  ((saw_own)) || e2e_fail "cell $row,$column never showed \"$own\""
}
# Until the marker shows at ROW, COL: the terminal's cursor on view there,
# or with CELL (a drawn marker), the cell showing CELL.
wait_marker() {
  local i
  for ((i = 0; i < 200; i++)); do
    if [[ -n ${3:-} ]]; then
      [[ $(e2e_cell "$1" "$2") == "$3" ]] && return 0
    else
      [[ $(e2e_cursor) == "$1 $2" ]] && return 0
    fi
    sleep 0.02
  done
  e2e_fail "the marker never showed at $1,$2"
  return 1
}

# From the menu: mode 1, then a bill NEW of $5 added on today's cell (the
# page's top left) and confirmed with Y.
add_new5_today() {
  e2e_wait_for "SELECT: 2" || return 1
  e2e_type 1
  e2e_wait_for "EDIT MODE" || return 1
  e2e_keys Right
  e2e_type A
  e2e_wait_for "NAME CODE:" || return 1
  e2e_type NEW5
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT" || return 1
  e2e_type Y
}

# A data file of the bills given, as the program writes it: CR LF, the end
# mark, zero filler to a multiple of 128 bytes.
write_dta() {
  printf '%s\r\n' "$@"
  printf '\032'
  local size=$(($(printf '%s\r\n' "$@" | wc -c) + 1))
  head -c $(((128 - size % 128) % 128)) /dev/zero
}

# The program with ARGS in the work directory on DATE (noon UTC, through
# libfaketime), stdin and stdout not a terminal; leaves $out and $err (the
# files its output went to) and $status.
cli_run() {
  local date=$1 preload
  shift
  preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }
  out=$E2E_META/out err=$E2E_META/err
  (cd "$E2E_WORK" && TZ=UTC LANG=C.UTF-8 LD_PRELOAD="$preload" FAKETIME="@$date 12:00:00" \
    "$E2E_PROGRAM" "$@" </dev/null >"$out" 2>"$err")
  status=$?
}
