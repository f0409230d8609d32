#!/usr/bin/env bash
# One payment is one line of DUEMARK.PAID, however the save goes: a data
# file in a directory the user may not write (row 24 says CANNOT SAVE, the
# window is closed, the rent paid again in the next run), a file size limit
# reached in the middle of the record's new lines, and a data file another
# program changed (0 refuses, then SIGTERM) each leave the record as it was,
# and the save that then goes through writes each payment once. A new
# record beside a data file that links to a 0600 file is 0600 as well.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

header=$'paid_on,due_on,name,amount,uid\r'
rent=$'2026-12-24,2026-12-22,RNT,450,20261222-524E54-0@duemark\r'
gas=$'2026-12-24,2026-12-23,GAS,12.5,20261223-474153-0@duemark\r'
bills() { printf 'RNT, 450 , 12 , 22 , 2026 \r\nGAS, 12.5 , 12 , 23 , 2026 \r\n\x1a' >"$1"; }

# From the menu: each "NAME AMOUNT" marked paid in keyboard mode, back to the menu.
pay() {
  e2e_type 1
  e2e_wait_for "PRESS 'K' for keyboard" || return 1
  e2e_type K
  e2e_wait_for "  KEYBOARD EDIT MODE  " || return 1
  local bill
  for bill in "$@"; do
    e2e_type "D${bill% *}${bill#* }"
    e2e_keys Enter
    e2e_wait_for "IS THIS CORRECT" || return 1
    e2e_type Y
    e2e_wait_gone "IS THIS CORRECT" || return 1
  done
  e2e_type QQ
  e2e_wait_for "SELECT: 1"
}

# The last bytes of a file, on one line.
tail_bytes() { tail -c 160 "$1" | od -An -c | tr -s ' \n' ' '; }

# The record holds these lines (each given without its LF), byte for byte.
expect_record() {
  local what=$1 line
  shift
  for line in "$@"; do printf '%s\n' "$line"; done >"$E2E_META/record.expected"
  cmp -s "$E2E_WORK/DUEMARK.PAID" "$E2E_META/record.expected" ||
    e2e_fail "$what: the record ends $(tail_bytes "$E2E_WORK/DUEMARK.PAID")"
}

# The program ended by a closed window or a signal: its status, and gone.
expect_ended() {
  local what=$1 want=$2 pid
  pid=$(e2e_pid)
  e2e_wait_exit 20
  e2e_expect "$what: exit status" "$E2E_STATUS" "$want"
  kill -0 "$pid" 2>/dev/null && e2e_fail "$what: the program is still running"
}

# --- A directory the user may not write; the record there is the user's.
# Root writes anywhere, so a root test runs the program as nobody, from a
# copy that nobody may run wherever the build tree lies.
unwritable_directory() {
  local -a user=()
  local program=$E2E_PROGRAM
  if ((EUID == 0)); then
    if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
      echo "skipped: a directory root may not write needs setpriv and the user nobody" >&2
      return 0
    fi
    user=(--user nobody)
    chmod 755 "$E2E_ROOT"
    install -m 755 "$program" "$E2E_ROOT/duemark"
    E2E_PROGRAM=$E2E_ROOT/duemark
    if ! setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups test -x "$E2E_PROGRAM"; then
      echo "skipped: the user nobody cannot reach $E2E_ROOT" >&2
      E2E_PROGRAM=$program
      return 0
    fi
  fi
  bills "$E2E_WORK/DUEMARK.DTA"
  printf '%s\n' "$header" >"$E2E_WORK/DUEMARK.PAID"
  chmod 644 "$E2E_WORK/DUEMARK.DTA"
  ((EUID == 0)) && chown nobody "$E2E_WORK/DUEMARK.PAID"
  chmod 555 "$E2E_WORK"
  e2e_start --date 2026-12-24 "${user[@]}"
  e2e_wait_for "SELECT: 2"
  pay "RNT 450"
  e2e_type 0
  # The marker of the save cannot be made beside the record, so nothing
  # is appended.
  e2e_wait_for "CANNOT SAVE DUEMARK.PAID.UNDO: Permission denied"
  expect_record "after CANNOT SAVE" "$header"
  e2e_stop || e2e_fail "closing the window did not end the program"
  e2e_wait_exit
  e2e_expect "the window closed, its save failing too: exit status" "$E2E_STATUS" 1
  expect_record "after the window closed" "$header"
  # Mended; the next run pays the rent again.
  chmod 755 "$E2E_WORK"
  ((EUID == 0)) && chown nobody "$E2E_WORK"
  e2e_start --date 2026-12-24 "${user[@]}"
  e2e_wait_for "SELECT: 2"
  pay "RNT 450"
  e2e_quit_from_menu
  expect_record "paid again in the next run" "$header" "$rent"
  chown -R "$EUID" "$E2E_WORK"
  E2E_PROGRAM=$program
}
unwritable_directory

# --- The file size limit reached inside the second new line's UID: a cut
# line that would read as a payment of its own.
rm -f "$E2E_WORK"/*
bills "$E2E_WORK/DUEMARK.DTA"
"$E2E_PYTHON" - "$E2E_WORK/DUEMARK.PAID" "$header" "$rent" <<'EOF'
import sys
path, header, rent = sys.argv[1:]
# Old payments up to where the rent's line and 40 bytes of the gas's fill
# the 4 KiB the limit allows; the last one's UID pads to the byte.
size = 4096 - (len(rent) + 1) - 40
old = header + "\n"
line = "2025-01-01,2025-01-01,OLD,1,U{}\r\n"
while len(old) + 2 * len(line.format("")) < size:
    old += line.format("")
old += line.format("u" * (size - len(old) - len(line.format(""))))
assert len(old) == size
open(path, "w", newline="").write(old)
EOF
cp "$E2E_WORK/DUEMARK.PAID" "$E2E_META/before.paid"
e2e_start --date 2026-12-24 --file-limit 4
e2e_wait_for "SELECT: 2"
pay "RNT 450" "GAS 12.5"
e2e_type 0
e2e_wait_for "CANNOT SAVE DUEMARK.PAID: File too large"
cmp -s "$E2E_WORK/DUEMARK.PAID" "$E2E_META/before.paid" ||
  e2e_fail "the limit reached: the record ends $(tail_bytes "$E2E_WORK/DUEMARK.PAID")"
prlimit --pid "$(e2e_pid)" --fsize=unlimited
e2e_quit_from_menu
{ cat "$E2E_META/before.paid"; printf '%s\n%s\n' "$rent" "$gas"; } >"$E2E_META/after.paid"
cmp -s "$E2E_WORK/DUEMARK.PAID" "$E2E_META/after.paid" ||
  e2e_fail "0 again: the record ends $(tail_bytes "$E2E_WORK/DUEMARK.PAID")"
cli_run 2026-12-24 --paid=0
e2e_expect "--paid=0 after the limit" "$(cat "$out")" \
"2026-12-24 GAS  \$12.50 paid (due 2026-12-23)
2026-12-24 RNT \$450.00 paid (due 2026-12-22)
PAID: \$462.50"

# --- Another program changed the data file: 0 refuses, then SIGTERM.
rm -f "$E2E_WORK"/*
bills "$E2E_WORK/DUEMARK.DTA"
e2e_start --date 2026-12-24
e2e_wait_for "SELECT: 2"
pay "RNT 450"
printf 'NEW, 5 , 12 , 30 , 2026 \r\n' >>"$E2E_WORK/DUEMARK.DTA"
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_META/theirs.dta"
e2e_type 0
e2e_wait_for "NOT SAVED: DUEMARK.DTA was changed by another program; 0 again overwrites it"
e2e_expect "0 refused: the record" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
e2e_signal TERM
expect_ended "SIGTERM after the refusal" 1
e2e_expect "SIGTERM: the record" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_META/theirs.dta" || e2e_fail "SIGTERM: the other program's file changed"
e2e_stop

# --- A data file that links to a 0600 file elsewhere: a new record beside
# that file is 0600 too.
rm -f "$E2E_WORK"/*
mkdir "$E2E_ROOT/private"
bills "$E2E_ROOT/private/bills.dta"
chmod 600 "$E2E_ROOT/private/bills.dta"
ln -s ../private/bills.dta "$E2E_WORK/DUEMARK.DTA"
e2e_start --date 2026-12-24
e2e_wait_for "SELECT: 2"
pay "RNT 450"
e2e_quit_from_menu
e2e_stop
e2e_expect "the new record's permissions" "$(stat -c %a "$E2E_ROOT/private/DUEMARK.PAID")" 600
e2e_expect "the data file's permissions" "$(stat -c %a "$E2E_ROOT/private/bills.dta")" 600
e2e_expect "files beside the link" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
e2e_finish
