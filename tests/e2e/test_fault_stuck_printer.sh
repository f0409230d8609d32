#!/usr/bin/env bash
# A print spooler that never finishes must not hold the program: with an
# `lp` that sleeps forever, menu 9 and then SIGTERM or SIGHUP (the window
# closed) end the program at once with the terminal restored, lp and its
# children are gone, and the directory lock is free for the next start.
# Also: a failing lp's own first line of standard error shows on row 24.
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
e2e_finish
