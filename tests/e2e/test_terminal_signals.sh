#!/usr/bin/env bash
# A stop from outside (SIGTERM, SIGHUP, SIGINT) ends the program at once with
# 128 + the signal, the last screen left on view and the terminal's modes
# back as they were; the data file is not touched. The shell's next line
# comes below the last screen, which moves up one row to make room for it.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

for signal in TERM HUP INT; do
  e2e_stop
  printf 'OLD, 1 , 1 , 2 , 2005 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
  before=$(cksum <"$E2E_WORK/DUEMARK.DTA")
  e2e_start
  e2e_wait_for "SELECT: 2" || continue
  e2e_signal "$signal"
  e2e_wait_exit
  e2e_expect "exit status after SIG$signal" "$E2E_STATUS" $((128 + $(kill -l "$signal")))
  e2e_expect "last screen after SIG$signal" "$(e2e_text_at 24 32 9)" "SELECT: 2"
  e2e_expect "last screen after SIG$signal" "$(e2e_text_at 23 51 17)" "be saved on disk."
  e2e_check_modes
  e2e_expect "data file after SIG$signal" "$(cksum <"$E2E_WORK/DUEMARK.DTA")" "$before"
done
e2e_finish
