#!/usr/bin/env bash
# Data files that once lost or corrupted bills, as a user meets them: names
# of 255 bytes and more (the amount walked into the date at every save), a
# negative amount written by hand (dropped at the next save), a Ctrl-Z in
# the middle (two files joined with cat: the second one's bills were gone),
# 102 bills whose totals drifted off the cent, a stray double quote (every
# bill after it was read as one name), old bills in the filler after the
# closing Ctrl-Z (shown, counted and saved), and lines of blanks and a
# byte-order mark (empty rows printed and saved, the mark in a name).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
data=$E2E_WORK/DUEMARK.DTA

# A fresh pane and program on 5 March 2026 (or the date given; more
# e2e_start options may follow) on the data file as it is now.
start_run() {
  e2e_stop
  e2e_start --date "${1:-2026-03-05}" "${@:2}"
  e2e_wait_for "SELECT: 2"
}

# The standard output of --due=3650 on 5 March 2026: every bill.
due_all() {
  local preload
  preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }
  (cd "$E2E_WORK" && TZ=UTC LD_PRELOAD="$preload" FAKETIME="@2026-03-05 12:00:00" \
    "$E2E_PROGRAM" --due=3650 </dev/null)
}

# Ends the run at the menu with 0; the program must be gone, status 0, the
# terminal's modes back.
quit_from_menu() {
  local what=$1 pid
  pid=$(e2e_pid)
  e2e_type 0
  e2e_wait_for ">END DUEMARK" || return
  e2e_wait_exit 20 || return
  e2e_expect "$what: exit status" "$E2E_STATUS" 0
  e2e_check_modes
  ! kill -0 "$pid" 2>/dev/null || e2e_fail "$what: the program still runs"
}

# Keyboard mode from the page's first-key prompt: add NAME of AMOUNT due on
# DATE, then back to the menu.
keyboard_add() {
  e2e_type K
  e2e_wait_for "  KEYBOARD EDIT MODE  " || return
  e2e_type A
  e2e_wait_for " ENTER 3 LETTER NAME CODE:" || return
  e2e_type "$1"
  e2e_wait_for "ENTER AMOUNT: \$" || return
  e2e_type "$2"
  e2e_keys Enter
  e2e_wait_for "ENTER DUE DATE" || return
  e2e_type "$3"
  e2e_keys Enter
  e2e_wait_for "(Y/N)?" || return
  e2e_type Y
  e2e_wait_for "  KEYBOARD EDIT MODE  " || return
  e2e_type QQ
  e2e_wait_for "SELECT: " || return
}

# The page of mode 1 from Thursday 5 March 2026: 12 March stands in the
# second week's first column, 13 March in its second, 20 March in the
# third week's second.
page_from_menu() {
  e2e_type 1
  e2e_wait_for "EDIT MODE" || return
  snap
}

# --- A: a bare name of 300 bytes and a quoted one of 300 with a comma in
# it. Each keeps 255 characters; the fields after it stay in place through
# two saves and three loads.
a300=$(printf 'A%.0s' {1..300})
q300="$(printf 'Q%.0s' {1..150}), $(printf 'Q%.0s' {1..148})"
printf '%s, 12.5 , 3 , 12 , 2026 \r\n"%s", 7 , 3 , 13 , 2026 \r\n\032' "$a300" "$q300" >"$data"
long_lines=("${a300:0:255}, 12.5 , 3 , 12 , 2026 " "\"${q300:0:255}\", 7 , 3 , 13 , 2026 ")
names=("" NWA NWB) totals=("" 19.50 20.50 22.50)
for run in 1 2 3; do
  start_run || e2e_finish
  e2e_expect "long names, run $run: total" "$(e2e_text_at 25 2 20)" "TOTAL DUE:    \$${totals[run]}"
  page_from_menu || e2e_finish
  e2e_expect "long names, run $run: bare name's bill" "$(snap_text 10 3 10)" "AAA \$12.50"
  e2e_expect "long names, run $run: its colour" "$(snap_cell 10 3)" "ch=A fg=yellow bg=blue bold=0 blink=0"
  e2e_expect "long names, run $run: quoted name's bill" "$(snap_text 10 14 10)" "QQQ  \$7.00"
  if ((run < 3)); then
    keyboard_add "${names[run]}" "$run" "3-20-26" || e2e_finish
  else
    e2e_expect "long names, run 3: the added bills" "$(snap_text 15 14 10)$(snap_text 16 14 10)" \
      "NWA  \$1.00NWB  \$2.00"
    e2e_type Q
    e2e_wait_for "SELECT: " || e2e_finish
  fi
  quit_from_menu "long names, run $run"
done
write_dta "${long_lines[@]}" "NWA, 1 , 3 , 20 , 2026 " "NWB, 2 , 3 , 20 , 2026 " >"$E2E_META/expected"
cmp "$data" "$E2E_META/expected" >&2 || e2e_fail "long names: data file: $(od -c "$data" | tail -20)"

# --- E: a negative amount written by hand shows as paid, counts in no total
# and survives a save in which another bill was marked paid.
printf 'NEG, -25 , 3 , 12 , 2026\nGAS, 30 , 3 , 12 , 2026\n' >"$data"
start_run || e2e_finish
e2e_expect "negative: total" "$(e2e_text_at 25 2 20)" "TOTAL DUE:    \$30.00"
page_from_menu || e2e_finish
e2e_expect "negative: its bill" "$(snap_text 10 3 10)" "NEG \$25.00"
e2e_expect "negative: shown paid" "$(snap_cell 10 3)" "ch=N fg=cyan bg=blue bold=0 blink=0"
e2e_type K
e2e_wait_for "  KEYBOARD EDIT MODE  " || e2e_finish
e2e_type D
e2e_wait_for " ENTER 3 LETTER NAME CODE:" || e2e_finish
e2e_type GAS
e2e_wait_for "ENTER AMOUNT: \$" || e2e_finish
e2e_type 30
e2e_keys Enter
e2e_wait_for "(Y/N)?" || e2e_finish
e2e_type Y
e2e_wait_for "TOTAL DUE:     \$0.00" || e2e_finish
e2e_type QQ
e2e_wait_for "SELECT: " || e2e_finish
quit_from_menu negative
write_dta "NEG,-25 , 3 , 12 , 2026 " >"$E2E_META/expected"
cmp "$data" "$E2E_META/expected" >&2 || e2e_fail "negative: data file: $(od -c "$data" | head)"

# --- F: two data files joined with cat; the first one's Ctrl-Z and filler
# stand between them.
write_dta "RNT, 450 , 3 , 12 , 2026 " >"$E2E_META/first"
write_dta "GAS, 30 , 3 , 13 , 2026 " >"$E2E_META/second"
cat "$E2E_META/first" "$E2E_META/second" >"$data"
start_run || e2e_finish
e2e_expect "joined files: total" "$(e2e_text_at 25 2 20)" "TOTAL DUE:   \$480.00"
page_from_menu || e2e_finish
e2e_expect "joined files: the first file's bill" "$(snap_text 10 3 10)" "RNT\$450.00"
e2e_expect "joined files: the second file's bill" "$(snap_text 10 14 10)" "GAS \$30.00"
e2e_type Q
e2e_wait_for "SELECT: " || e2e_finish
quit_from_menu "joined files"

# --- Totals: 102 bills that add up to exactly $55,810.63, all past due on
# 31 March 2026 (single precision showed $55,810.65).
cp "$E2E_LIB_DIR/../data/ledger_102.dta" "$data"
start_run 2026-03-31 || e2e_finish
snap
e2e_expect "102 bills: total" "$(snap_text 25 2 20)" "TOTAL DUE: \$55810.63"
e2e_expect "102 bills: past due" "$(snap_text 25 60 19)" "PAST DUE: \$55810.63"
quit_from_menu "102 bills"

# --- A stray double quote: the second line opens a quote that nothing
# closes, and 40 bills of $10 follow. The quote ends with its line: that
# line's text becomes its name (amount 0, no date), and every other bill
# shows in the totals and in --due and is kept through a save and a load.
letters=({A..Z}) bills=()
for ((i = 0; i < 40; i++)); do
  bills+=("B${letters[i / 26]}${letters[i % 26]}, 10 , 4 , $((i % 28 + 1)) , 2026 ")
done
write_dta "RNT, 450 , 3 , 1 , 2026 " '"GAS, 12.5 , 12 , 28 , 2026' "${bills[@]}" >"$data"
due_all >"$E2E_META/due"
e2e_expect "stray quote: --due totals" "$(tail -n 1 "$E2E_META/due")" \
  "TOTAL DUE:   \$850.00  PAST DUE:   \$450.00"
e2e_expect "stray quote: --due bills of \$10" "$(grep -c ' \$10\.00 in ' "$E2E_META/due")" 40
start_run || e2e_finish
e2e_expect "stray quote: total" "$(e2e_text_at 25 2 20)" "TOTAL DUE:   \$850.00"
page_from_menu || e2e_finish
keyboard_add NEW 5 "3-20-26" || e2e_finish
quit_from_menu "stray quote"
write_dta "RNT, 450 , 3 , 1 , 2026 " '"GAS, 12.5 , 12 , 28 , 2026", 0 , 0 , 0 , 0 ' "${bills[@]}" \
  "NEW, 5 , 3 , 20 , 2026 " >"$E2E_META/expected"
cmp "$data" "$E2E_META/expected" >&2 || e2e_fail "stray quote: data file: $(head -c 300 "$data" | od -c | head)"
e2e_expect "stray quote: --due totals after the save" "$(due_all | tail -n 1)" \
  "TOTAL DUE:   \$855.00  PAST DUE:   \$450.00"

# --- Old bills in the filler: RNT and the Ctrl-Z, then what a longer save
# left in the rest of the 128-byte block. The filler is never read: AS and
# TEL show nowhere, count in no total and are not written back.
{
  printf 'RNT, 450 , 3 , 12 , 2026 \r\n\032'
  printf 'AS, 12.5 , 3 , 12 , 2026 \r\nTEL, 30 , 3 , 13 , 2026 \r\nGAS, 12.5 , 3 , 13 , 2026 \r\n'
  printf 'TEL, 30 , 3 , 20 , 2026 \r\n'
} | head -c 128 >"$data"
start_run || e2e_finish
e2e_expect "filler: total" "$(e2e_text_at 25 2 20)" "TOTAL DUE:   \$450.00"
page_from_menu || e2e_finish
e2e_expect "filler: 12 March" "$(snap_text 10 3 10)|$(snap_text 11 3 10)" "RNT\$450.00|          "
e2e_expect "filler: 13 March" "$(snap_text 10 14 10)" "          "
keyboard_add NEW 5 "3-20-26" || e2e_finish
quit_from_menu "filler"
write_dta "RNT, 450 , 3 , 12 , 2026 " "NEW, 5 , 3 , 20 , 2026 " >"$E2E_META/expected"
cmp "$data" "$E2E_META/expected" >&2 || e2e_fail "filler: data file: $(od -c "$data" | head)"

# --- Lines of blanks and a byte-order mark, as an editor may leave them:
# the blank lines are no bills (mode 9 printed and the save wrote each as
# ", 0 , 0 , 0 , 0") and the mark is not part of the first name.
mkdir -p "$E2E_ROOT/bin"
printf '#!/bin/sh\ncat >"%s.part" && mv "%s.part" "%s"\n' "$E2E_META/printed" "$E2E_META/printed" \
  "$E2E_META/printed" >"$E2E_ROOT/bin/lp"
chmod +x "$E2E_ROOT/bin/lp"
printf '\357\273\277RNT, 450 , 3 , 12 , 2026\n   \n\t\n\nGAS, 30 , 3 , 13 , 2026\n \n' >"$data"
start_run 2026-03-05 --env "PATH=$E2E_ROOT/bin:$PATH" || e2e_finish
e2e_expect "blank lines: total" "$(e2e_text_at 25 2 20)" "TOTAL DUE:   \$480.00"
e2e_type 9
for ((i = 0; i < 200; i++)); do [[ -e $E2E_META/printed ]] && break; sleep 0.05; done
printf 'RNT, 450 , 3 , 12 , 2026 \r\nGAS, 30 , 3 , 13 , 2026 \r\n' >"$E2E_META/expected"
cmp "$E2E_META/printed" "$E2E_META/expected" >&2 ||
  e2e_fail "blank lines: printed: $(od -c "$E2E_META/printed" | head)"
e2e_wait_for "SELECT: " || e2e_finish
page_from_menu || e2e_finish
e2e_expect "byte-order mark: 12 March" "$(snap_text 10 3 10)" "RNT\$450.00"
keyboard_add NEW 5 "3-20-26" || e2e_finish
quit_from_menu "blank lines"
write_dta "RNT, 450 , 3 , 12 , 2026 " "GAS, 30 , 3 , 13 , 2026 " "NEW, 5 , 3 , 20 , 2026 " \
  >"$E2E_META/expected"
cmp "$data" "$E2E_META/expected" >&2 || e2e_fail "blank lines: data file: $(od -c "$data" | head)"
e2e_finish
