#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT from outside, while a calendar page is shown and
# while a prompt waits for keys: the program ends with 128 + the signal, the
# terminal is back in its normal modes with the cursor shown, and the data
# file is exactly as it was, though a bill had been added in memory.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

printf 'RNT, 450 , 3 , 1 , 2005 \r\nGAS, 12.5 , 3 , 10 , 2005 \r\n\x1a' >"$E2E_ROOT/fixture.dta"

# Brings the program, started on 9 March 2005, to STATE with a bill NEW of
# $5 added in memory on today's cell (top left in mode 1).
reach_state() {
  local state=$1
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
  e2e_wait_for "NEW  \$5.00" || return 1
  case $state in
    page)
      e2e_wait_for "CURSOR EDIT MODE" ;;
    name-prompt)
      e2e_type A
      e2e_wait_for "NAME CODE:" || return 1
      e2e_type XY
      e2e_wait_for "NAME CODE:XY" ;;
    base-date-field)
      e2e_type Q
      e2e_wait_for "SELECT: 1" || return 1
      e2e_type 4
      e2e_wait_for "BASE DATE::" || return 1
      e2e_type 3-1
      e2e_wait_for "BASE DATE:: 3-1" ;;
  esac
}

for signal in TERM HUP INT; do
  for state in page name-prompt base-date-field; do
    failures_before=$E2E_FAILURES
    e2e_tmux kill-server >/dev/null 2>&1
    rm -rf "$E2E_WORK" && mkdir -p "$E2E_WORK"
    cp -p "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA"
    mtime_before=$(stat -c %y "$E2E_WORK/DUEMARK.DTA")

    e2e_start --date 2005-03-09
    pid=$(e2e_pid)
    if reach_state "$state"; then
      e2e_signal "$signal"
      e2e_wait_exit
      e2e_expect "exit status after SIG$signal" "$E2E_STATUS" $((128 + $(kill -l "$signal")))
      kill -0 "$pid" 2>/dev/null && e2e_fail "the program still runs after SIG$signal"
      e2e_check_modes
      cmp -s "$E2E_ROOT/fixture.dta" "$E2E_WORK/DUEMARK.DTA" ||
        e2e_fail "the data file changed after SIG$signal"
      e2e_expect "data file mtime" "$(stat -c %y "$E2E_WORK/DUEMARK.DTA")" "$mtime_before"
      e2e_expect "files in the directory" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
    fi
    if ((E2E_FAILURES > failures_before)); then
      echo "--- the above: SIG$signal during $state; screen:" >&2
      e2e_screen >&2
    fi
  done
done
e2e_finish
