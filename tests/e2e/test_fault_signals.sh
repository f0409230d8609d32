#!/usr/bin/env bash
# Signals from outside after a bill was added in memory. Every one ends the
# program with 128 + the signal and the terminal back in its normal modes
# with the cursor shown. SIGTERM and SIGHUP (the window closed) first save
# the bills exactly as menu 0 would; SIGINT and every other signal leave the
# data file as it was. Closing the terminal itself (the tmux server ends)
# saves and ends the program too. A save that fails on a stop leaves the old
# file and ends with status 1 and a message.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

bills=("RNT, 450 , 3 , 1 , 2005 " "GAS, 12.5 , 3 , 10 , 2005 ")
write_dta "${bills[@]}" >"$E2E_ROOT/fixture.dta"
write_dta "${bills[@]}" "NEW, 5 , 3 , 9 , 2005 " >"$E2E_ROOT/saved.dta"

# Brings the program, started on 9 March 2005, to STATE with a bill NEW of
# $5 added in memory on today's cell (top left in mode 1).
reach_state() {
  local state=$1
  add_new5_today || return 1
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

# A fresh directory holding the fixture, and the program started in it.
start_on_fixture() {
  e2e_stop
  rm -rf "$E2E_WORK" && mkdir -p "$E2E_WORK"
  cp -p "$E2E_ROOT/${fixture:-fixture}.dta" "$E2E_WORK/DUEMARK.DTA"
  mtime_before=$(stat -c %y "$E2E_WORK/DUEMARK.DTA")
  e2e_start --date 2005-03-09 "$@"
}

# The data file is the fixture with NEW saved, or (untouched) the fixture.
check_file() {
  local what=$1 expected=$2
  if [[ $expected == saved ]]; then
    cmp -s "$E2E_ROOT/saved.dta" "$E2E_WORK/DUEMARK.DTA" ||
      e2e_fail "$what: the data file is not the bills with NEW saved: $(od -c "$E2E_WORK/DUEMARK.DTA" | head -5)"
  else
    cmp -s "$E2E_ROOT/${fixture:-fixture}.dta" "$E2E_WORK/DUEMARK.DTA" ||
      e2e_fail "$what: the data file changed"
    e2e_expect "$what: data file mtime" "$(stat -c %y "$E2E_WORK/DUEMARK.DTA")" "$mtime_before"
  fi
  e2e_expect "$what: files in the directory" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
}

# signal, state, what becomes of the added bill.
stop_case() {
  local signal=$1 state=$2 expected=$3 failures_before=$E2E_FAILURES
  start_on_fixture
  local pid
  pid=$(e2e_pid)
  if reach_state "$state"; then
    e2e_signal "$signal"
    e2e_wait_exit
    e2e_expect "exit status after SIG$signal" "$E2E_STATUS" $((128 + $(kill -l "$signal")))
    kill -0 "$pid" 2>/dev/null && e2e_fail "the program still runs after SIG$signal"
    e2e_check_modes
    check_file "SIG$signal during $state" "$expected"
  fi
  if ((E2E_FAILURES > failures_before)); then
    echo "--- the above: SIG$signal during $state; screen:" >&2
    e2e_screen >&2
  fi
}

for state in page name-prompt base-date-field; do
  stop_case TERM "$state" saved
  stop_case HUP "$state" saved
  stop_case INT "$state" unsaved
done
for signal in QUIT USR1 USR2 ALRM PIPE XCPU XFSZ VTALRM PROF IO PWR RTMIN RTMAX; do
  stop_case "$signal" page unsaved
done

# The window closes: the terminal is gone (and the shell passes its SIGHUP
# on); the program must save and end by itself.
start_on_fixture
if reach_state page; then
  e2e_stop || e2e_fail "closing the terminal did not end the program"
  e2e_wait_exit
  e2e_expect "exit status after the terminal closed" "$E2E_STATUS" $((128 + $(kill -l HUP)))
  check_file "terminal closed" saved
fi

# The same while the program is stopped (SIGSTOP; the shell here has no job
# control, which would discard a SIGTSTP): the shell's SIGCONT wakes it, and
# it saves and ends.
start_on_fixture
if reach_state page; then
  e2e_signal STOP
  for ((i = 0; i < 100; i++)); do
    [[ $(e2e_proc "$(e2e_pid)") == T* ]] && break
    sleep 0.05
  done
  e2e_expect "state after SIGSTOP" "$(e2e_proc "$(e2e_pid)" | cut -d' ' -f1)" T
  e2e_stop || e2e_fail "closing the terminal did not end the stopped program"
  e2e_wait_exit
  e2e_expect "exit status after the terminal closed on a stopped program" "$E2E_STATUS" 129
  check_file "terminal closed while stopped" saved
fi

# The terminal stops reading, as behind a connection that hangs: its tmux
# server is stopped. Changes of the window's size, made on the pane's
# terminal itself, redraw the whole screen until the program sleeps in a
# write that cannot end. SIGTERM and SIGHUP must still save and end the
# program while the terminal reads nothing, with its modes back; the reset
# (cursor shown, keypad off) reaches the terminal once it reads again.
case $(uname -m) in  # the number of write(2), as /proc/PID/syscall shows it
  x86_64) write_call=1 ;;
  i?86 | arm* | ppc* | s390*) write_call=4 ;;
  *) write_call=64 ;;  # the generic table: aarch64, riscv64, loongarch64
esac
set_pane_size() {
  "$E2E_PYTHON" - "$pane_tty" "$1" "$2" <<'PY'
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", int(sys.argv[3]), int(sys.argv[2]), 0, 0))
PY
}
redraw_until_write_blocks() {
  local pid=$1 i
  for ((i = 0; i < 200; i++)); do
    set_pane_size 80 $((24 + i % 2))
    [[ $(e2e_proc "$pid") == S* && $(cut -d' ' -f1 "/proc/$pid/syscall") == "$write_call" ]] &&
      return 0
    sleep 0.05
  done
  e2e_fail "the program never waited in a write to the stalled terminal"
  return 1
}
for signal in TERM HUP; do
  start_on_fixture
  reach_state page || continue
  pane_tty=$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_tty}')
  read -r server _ <"$E2E_META/server"
  kill -STOP "$server"
  if redraw_until_write_blocks "$(e2e_pid)"; then
    e2e_signal "$signal"
    if e2e_wait_exit; then
      e2e_expect "exit status after SIG$signal on a stalled terminal" "$E2E_STATUS" \
        $((128 + $(kill -l "$signal")))
      check_file "SIG$signal on a stalled terminal" saved
    fi
  fi
  kill -CONT "$server"
  set_pane_size 80 25
  if e2e_exited; then
    for ((i = 0; i < 100; i++)); do
      [[ $(e2e_tmux display -p -t "$E2E_TARGET" '#{cursor_flag}') == 1 ]] && break
      sleep 0.05
    done
    e2e_check_modes
  fi
  e2e_stop
done

# A save that fails: a file size limit (1 KB) smaller than the file. Menu 0
# says so on row 24 and the menu goes on (the limit's SIGXFSZ is the save's
# error, not a stop); SIGTERM then tries once more, keeps the old file and
# ends with status 1 and a message under the last screen.
for ((i = 0; i < 60; i++)); do bills+=("OLD, $i , 1 , 1 , 1999 "); done
write_dta "${bills[@]}" >"$E2E_ROOT/large.dta"
fixture=large start_on_fixture --file-limit 1
if reach_state page; then
  e2e_type Q
  e2e_wait_for "SELECT: 1"
  e2e_type 0
  e2e_wait_for "CANNOT SAVE DUEMARK.DTA: File too large"
  e2e_exited && e2e_fail "the program ended after a failed save at menu 0"
  e2e_signal TERM
  e2e_wait_exit
  e2e_expect "exit status after SIGTERM with a failed save" "$E2E_STATUS" 1
  e2e_wait_for "duemark: stopped by SIGTERM; the changes of this run are not saved:"
  e2e_check_modes
  fixture=large check_file "failed save on SIGTERM" unsaved
fi
e2e_finish
