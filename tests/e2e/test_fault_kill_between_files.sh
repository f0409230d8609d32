#!/usr/bin/env bash
# kill -9 after a save flushed the rent's payment to DUEMARK.PAID and before
# its new DUEMARK.DTA took the name (the rename held back by strace's fault
# injection): the next start takes the line back and says so once, the rent
# is still outstanding, and paying it again records it exactly once.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"
source "$E2E_LIB_DIR/cli.sh"
command -v strace >/dev/null || { echo "e2e: strace is not installed" >&2; exit 2; }

header=$'paid_on,due_on,name,amount,uid\r'
rent=$'2026-12-24,2026-12-22,RNT,450,20261222-524E54-0@duemark\r'
printf 'RNT, 450 , 12 , 22 , 2026 \r\nGAS, 12.5 , 12 , 23 , 2026 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
printf '%s\n' "$header" >"$E2E_WORK/DUEMARK.PAID"
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_META/before.dta"
cp "$E2E_WORK/DUEMARK.PAID" "$E2E_META/before.paid"

# From the menu: the rent marked paid in keyboard mode, back to the menu.
pay_rent() {
  e2e_type 1
  e2e_wait_for "PRESS 'K' for keyboard" || return 1
  e2e_type K
  e2e_wait_for "  KEYBOARD EDIT MODE  " || return 1
  e2e_type DRNT450
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT" || return 1
  e2e_type Y
  e2e_wait_gone "IS THIS CORRECT" || return 1
  e2e_type QQ
  e2e_wait_for "SELECT: 1"
}

# The program under strace, every rename held back for a minute. (A
# sanitizer build's leak check cannot run under ptrace.)
program=$E2E_PROGRAM
cat >"$E2E_META/traced.sh" <<TRACED
#!/usr/bin/env bash
exec strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \\
  -e inject=rename,renameat,renameat2:delay_enter=60000000 \\
  -E ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" $(printf %q "$program")
TRACED
chmod +x "$E2E_META/traced.sh"
E2E_PROGRAM=$E2E_META/traced.sh
e2e_start --date 2026-12-24
E2E_PROGRAM=$program
e2e_wait_for "SELECT: 2"
pay_rent
tracer=$(e2e_pid)
duemark=$(cat "/proc/$tracer/task/$tracer/children")
[[ $duemark =~ ^[0-9]+\ ?$ ]] || e2e_fail "no program under strace: '$duemark'"
e2e_type 0
# The new data file is written only after the record was flushed; its
# rename waits under strace.
for ((i = 0; i < 200; i++)); do
  compgen -G "$E2E_WORK/.DUEMARK.DTA.*.tmp" >/dev/null && break
  sleep 0.05
done
compgen -G "$E2E_WORK/.DUEMARK.DTA.*.tmp" >/dev/null || e2e_fail "no new data file was written"
# Killed in its held-back rename, the program stops for good at its exit
# and never renames; strace, which would hold it there until the delay
# ends, goes too.
kill -KILL $duemark
for ((i = 0; i < 200; i++)); do
  [[ $(cat "/proc/$duemark/stat" 2>/dev/null) =~ \)\ t ]] && break
  sleep 0.05
done
kill -KILL "$tracer"
e2e_wait_exit 20
for ((i = 0; i < 200; i++)); do
  [[ -e /proc/$duemark && ! $(cat "/proc/$duemark/stat" 2>/dev/null) =~ \)\ Z ]] || break
  sleep 0.05
done
[[ -e /proc/$duemark && ! $(cat "/proc/$duemark/stat" 2>/dev/null) =~ \)\ Z ]] &&
  e2e_fail "the program is still running after kill -9"
kill -0 "$tracer" 2>/dev/null && e2e_fail "strace is still running"
e2e_stop
cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_META/before.dta" || e2e_fail "the data file was replaced"
grep -q RNT "$E2E_WORK/DUEMARK.PAID" || e2e_fail "the kill came before the record had the rent"

# The next start (--add, whose standard error is its own) takes it back.
want_out <<'TEXT'
2026-12-30 Wed TEL  $30.00 in 6 days
TEXT
want_err <<'TEXT'
duemark: the last save was interrupted; its payments were taken back from DUEMARK.PAID
TEXT
check "--add after the kill" 0 "$E2E_WORK" 2026-12-24 --add TEL 30 2026-12-30
cmp -s "$E2E_WORK/DUEMARK.PAID" "$E2E_META/before.paid" ||
  e2e_fail "the record after the next start: $(od -c "$E2E_WORK/DUEMARK.PAID" | tail -4)"
e2e_expect "files after the next start" "$(ls -A "$E2E_WORK" | grep -v '\.tmp$')" \
  "$(printf 'DUEMARK.DTA\nDUEMARK.PAID')"
want_out <<'TEXT'
2026-12-22 Tue RNT $450.00 past due
2026-12-23 Wed GAS  $12.50 past due
TOTAL DUE:   $492.50  PAST DUE:   $462.50
TEXT
check "the rent is still outstanding" 1 "$E2E_WORK" 2026-12-24 --due=0

# Paid again: one line.
e2e_start --date 2026-12-24
e2e_wait_for "SELECT: 2"
pay_rent
e2e_quit_from_menu
printf '%s\n%s\n' "$header" "$rent" >"$E2E_META/record.expected"
cmp -s "$E2E_WORK/DUEMARK.PAID" "$E2E_META/record.expected" ||
  e2e_fail "paid again: the record is $(od -c "$E2E_WORK/DUEMARK.PAID" | tail -6)"
grep -q RNT "$E2E_WORK/DUEMARK.DTA" && e2e_fail "paid again: the rent is still in the data file"
e2e_expect "files at the end" "$(ls -A "$E2E_WORK")" "$(printf 'DUEMARK.DTA\nDUEMARK.PAID')"
e2e_finish
