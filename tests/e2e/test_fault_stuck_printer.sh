#!/usr/bin/env bash
# A print spooler that never finishes must not hold the program: with an
# `lp` that sleeps forever, menu 9 and then SIGTERM or SIGHUP (the window
# closed) end the program at once with the terminal restored, lp and its
# children are gone, and the directory lock is free for the next start.
# Also: a failing lp's own first line of standard error shows on row 24.
# No process that a print started outlives it: not a child that lp leaves
# running, nor a grandchild in a session of its own past the time-out, a
# break key or a crash of the program; the break key stops a print at once.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

mkdir -p "$E2E_ROOT/bin"
lp=$E2E_ROOT/bin/lp
printf 'RNT, 450 , 3 , 1 , 2005 \r\nGAS, 12.5 , 3 , 10 , 2005 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/fixture.dta"

# Processes of the group that are not zombies (lp leads a group of its own).
live_in_group() { ps -o stat= -g "$1" 2>/dev/null | grep -vc '^Z'; }

wait_for_file() {
  local i
  for ((i = 0; i < 200; i++)); do [[ -s $1 ]] && return 0; sleep 0.05; done
  e2e_fail "$2"
  return 1
}

# --- A failing lp: its message, made safe, instead of an exit status.
printf '#!/bin/sh\ncat >/dev/null\nprintf "lp: The printer \\033[7mLASER\\033[0m does not exist.\\n" >&2\nexit 1\n' >"$lp"
chmod +x "$lp"
e2e_start --date 2005-03-09 --env "PATH=$E2E_ROOT/bin:$PATH"
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 9
e2e_wait_for "PRINTER ERROR: lp: The printer"
e2e_expect "printer message" "$(e2e_text_at 24 1 60)" \
  "PRINTER ERROR: lp: The printer ?[7mLASER?[0m does not exist."
e2e_type 0
e2e_wait_exit
e2e_expect "exit status after the failed print" "$E2E_STATUS" 0

# --- An lp that never reads and never ends, then a stop signal.
printf '#!/bin/sh\necho $$ >"%s"\nsleep 100000\n' "$E2E_META/lp.pid" >"$lp"
chmod +x "$lp"
for signal in TERM HUP; do
  failures_before=$E2E_FAILURES
  e2e_stop
  rm -f "$E2E_META/lp.pid"
  e2e_start --date 2005-03-09 --env "PATH=$E2E_ROOT/bin:$PATH"
  pid=$(e2e_pid)
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_type 9
  if wait_for_file "$E2E_META/lp.pid" "menu 9 did not run lp"; then
    group=$(cat "$E2E_META/lp.pid")
    (($(live_in_group "$group") > 0)) || e2e_fail "lp is not running while it prints"
    e2e_wait_for "SELECT: 9" || e2e_fail "the choice of 9 does not show while lp prints"
    e2e_signal "$signal"
    # Well within the 30 s the print may take: the signal ends it.
    e2e_wait_exit 5
    e2e_expect "exit status after SIG$signal" "$E2E_STATUS" $((128 + $(kill -l "$signal")))
    if kill -0 "$pid" 2>/dev/null; then
      e2e_fail "the program still runs after SIG$signal"
      kill -KILL "$pid"
    fi
    e2e_check_modes
    for ((i = 0; i < 100; i++)); do
      (($(live_in_group "$group") == 0)) && break
      sleep 0.05
    done
    e2e_expect "lp's group after SIG$signal" "$(live_in_group "$group")" 0 || kill -KILL -- "-$group"
    cmp -s "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA" ||
      e2e_fail "the data file changed after SIG$signal"
  fi

  # The lock went with the program: a new start is not refused.
  e2e_stop
  e2e_start --date 2005-03-09
  e2e_wait_for "SELECT: 2"
  e2e_type 0
  e2e_wait_exit
  e2e_expect "exit status of the next start after SIG$signal" "$E2E_STATUS" 0
  if ((E2E_FAILURES > failures_before)); then
    echo "--- the above: SIG$signal while lp sleeps; screen:" >&2
    e2e_screen >&2
  fi
done

# --- What lp starts. Every process of these prints runs lp or `nap` (a copy
# of sleep) from $bin by its full path, so their command lines name $bin.
bin=$E2E_ROOT/bin
cp "$(command -v sleep)" "$bin/nap"
print_processes() { pgrep -d, -f -- "$bin/"; }
# None is left within 5 s of `$1`; any that is, is said and killed.
expect_print_ended() {
  local i left
  for ((i = 0; i < 100; i++)); do
    left=$(print_processes)
    [[ -z $left ]] && return 0
    sleep 0.05
  done
  e2e_fail "$1: processes of the print still run: $(ps -o pid=,args= -p "$left")"
  kill -KILL ${left//,/ } 2>/dev/null
}
# lp starts a nap in the background and one in a session of its own from a
# subshell, notes that both run, and then does `$1`.
fake_lp() {
  {
    echo '#!/bin/sh'
    printf '"%s" 100000 &\n(setsid "%s" 100000 & wait) &\n' "$bin/nap" "$bin/nap"
    printf 'until [ "$(pgrep -c -f -- "%s")" -ge 2 ]; do sleep 0.01; done\n' "$bin/nap"
    printf 'echo both >"%s"\n%s\n' "$E2E_META/naps" "$1"
  } >"$lp"
}
start_printing() {
  e2e_stop
  rm -f "$E2E_META/naps"
  e2e_start --date 2005-03-09 --env "PATH=$bin:$PATH"
  e2e_wait_for "SELECT: 2" || e2e_finish
  e2e_type 9
  wait_for_file "$E2E_META/naps" "$1: menu 9 did not start the fake lp's processes"
}

# An lp that ends at once, with both still running: the print is over, they
# are gone and reaped, and the menu goes on.
fake_lp "exit 0"
start_printing "lp that leaves children"
expect_print_ended "after an lp that left children"
e2e_expect "zombies after the print" "$(ps -o stat= --ppid "$(e2e_pid)" | grep -c '^Z')" 0
e2e_expect "row 24 after the print" "$(e2e_text_at 24 51 17)" "be saved on disk."
e2e_type 0
e2e_wait_exit
e2e_expect "exit status after an lp that left children" "$E2E_STATUS" 0

# An lp that never ends: the 30 s time-out stops it with both.
fake_lp '"'"$bin/nap"'" 100000'
start_printing "lp that times out"
e2e_wait_for "PRINTER ERROR: lp did not finish in 30 s and was stopped" 45
expect_print_ended "after the time-out"
e2e_type 0
e2e_wait_exit
e2e_expect "exit status after the time-out" "$E2E_STATUS" 0

# The break key during that print stops it at once and ends the run as the
# break does.
start_printing "break key"
e2e_keys 'C-\'
e2e_wait_exit 5
e2e_expect "exit status after the break key" "$E2E_STATUS" 130
e2e_expect "the message after the break key" "$(e2e_screen | grep -c '^PRINTER ERROR: printing stopped')" 1
e2e_expect "the break shown" "$(e2e_screen | grep -c '^\*Break\*')" 1
expect_print_ended "after the break key"
e2e_check_modes
cmp -s "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA" || e2e_fail "the data file changed after the break"

# A crash of the program during that print: lp and both end with it.
start_printing "crash"
e2e_signal SEGV
e2e_wait_exit 5
if ldd "$E2E_PROGRAM" 2>/dev/null | grep -q 'libasan'; then
  [[ $E2E_STATUS != 0 && $E2E_STATUS != none ]] || e2e_fail "exit status after SIGSEGV: $E2E_STATUS"
else
  e2e_expect "exit status after SIGSEGV" "$E2E_STATUS" $((128 + $(kill -l SEGV)))
  # The crash handler's own restore (a sanitizer's handler comes first).
  e2e_check_modes
fi
expect_print_ended "after a crash"
e2e_finish
