# End-to-end helpers: run the real program in a detached tmux pane of 80x25
# and look at it as a user's terminal shows it. Sourced by test_*.sh, whose
# first argument is the program.
#
#   e2e_init "$1"                 temp dirs, a tmux socket of its own, cleanup trap
#   e2e_start [options]           start the program in $E2E_WORK (its cwd)
#       --term NAME               TERM for the program (default xterm-256color)
#       --lang LOCALE             LANG for the program (default C.UTF-8)
#       --date YYYY-MM-DD         the system date, through libfaketime (12:00:00)
#       --size WxH                pane size (default 80x25)
#       --env NAME=VALUE          one more variable for the program (repeatable)
#       --file-limit KB           the program's file size limit (ulimit -S -f: prlimit
#                                 lifts it while the program runs)
#       --user NAME               the program as this user (setpriv; the test is root)
#   e2e_keys KEY...               tmux key names: Right Down Enter Escape BSpace C-c ...
#   e2e_type TEXT                 literal characters
#   e2e_wait_for TEXT [SECONDS]   until the screen shows TEXT
#   e2e_wait_gone TEXT [SECONDS]  until it no longer does
#   e2e_screen / e2e_screen_sgr   the 25 rows, plain / with colour escapes
#   e2e_row N                     row N (1-25), padded to the pane width
#   e2e_text_at ROW COL LEN       LEN characters from ROW, COL (1-based)
#   e2e_cell ROW COL              "ch=X fg=NAME bg=NAME bold=0|1 blink=0|1"
#   e2e_cursor                    "ROW COL" of the pane's cursor (1-based), or
#                                 "hidden" while it is not on view
#   e2e_bells / e2e_wait_bells N  bells rung so far / wait until N were
#   e2e_wait_exit [SECONDS]       wait for the end; E2E_STATUS is its exit status
#   e2e_signal SIG / e2e_resize W H
#   e2e_stop                      close the terminal (end the tmux server); the
#                                 program must then end by itself, else it is
#                                 killed and the test fails. e2e_start and the
#                                 cleanup at exit do this for the run before.
#   e2e_check_modes               after the exit: terminal modes as before
#   e2e_expect WHAT ACTUAL EXPECTED; e2e_fail MESSAGE; e2e_finish
# The steps and checks that tests share come from scenarios.sh, sourced at
# the end.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_FAILURES=0

e2e_init() {
  if [[ $# -lt 1 || ! -x $1 ]]; then
    echo "usage: $0 PATH-TO-PROGRAM" >&2
    exit 2
  fi
  for tool in tmux python3; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed" >&2; exit 2; }
  done
  # The system's interpreter when there is one: a version manager's shim
  # costs a tenth of a second a call.
  E2E_PYTHON=$(command -v python3)
  [[ -x /usr/bin/python3 ]] && E2E_PYTHON=/usr/bin/python3
  E2E_PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/duemark-e2e.XXXXXX")
  E2E_WORK=$E2E_ROOT/work
  E2E_META=$E2E_ROOT/meta
  mkdir -p "$E2E_WORK" "$E2E_META"
  # The program, its reports and tmux's server run in the test's folders,
  # not where the user's own bills are named.
  unset DUEMARK_DIR
  E2E_SOCKET=duemark-e2e-$$-$RANDOM
  E2E_TARGET=duemark
  trap e2e_cleanup EXIT
}

# The test's own exit status, or 1 when the program outlived its terminal.
e2e_cleanup() {
  local status=$? failures=$E2E_FAILURES
  e2e_stop
  chmod -R u+rwx "$E2E_ROOT" 2>/dev/null
  rm -rf "$E2E_ROOT"
  ((E2E_FAILURES > failures)) && exit 1
  exit "$status"
}

# "STATE START" of process PID, START in clock ticks after boot (so that a
# reused pid is not taken for the same process); fails once it is gone.
e2e_proc() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  local -a fields
  read -r -a fields <<<"${stat##*) }"  # from the state on: field 3 onwards
  echo "${fields[0]} ${fields[19]}"
}

# True while process PID that started at START runs. A zombie has ended:
# should its parent die with the terminal, the new one may never reap it.
e2e_running() {
  local proc
  proc=$(e2e_proc "$1") || return 1
  [[ ${proc% *} != Z && ${proc#* } == "$2" ]]
}

e2e_wait_ended() {
  local pid=$1 start=$2 limit=$3 i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_running "$pid" "$start" || return 0
    sleep 0.05
  done
  return 1
}

# Ends the tmux server and waits until it has gone: only then is the
# terminal closed for the program. A server that lingers is said on stderr
# and killed, so that the program's grace below counts from the hangup.
# The server leaves its socket behind, so that goes too.
e2e_end_server() {
  local -a server=()
  [[ -s $E2E_META/server ]] && read -r -a server <"$E2E_META/server"
  # A test that stopped the server (a terminal that stops reading) may have
  # ended before it woke it again; a stopped server never answers the client.
  if ((${#server[@]})) && e2e_running "${server[0]}" "${server[1]}"; then
    kill -CONT "${server[0]}" 2>/dev/null
  fi
  timeout 10 tmux -L "$E2E_SOCKET" kill-server >/dev/null 2>&1
  if ((${#server[@]})); then
    rm -f "$E2E_META/server"
    if ! e2e_wait_ended "${server[0]}" "${server[1]}" 10; then
      echo "e2e: the tmux server (pid ${server[0]}) still ran 10 s after kill-server: killed" >&2
      kill -KILL "${server[0]}" 2>/dev/null
      e2e_wait_ended "${server[0]}" "${server[1]}" 5
    fi
  fi
  if [[ -s $E2E_META/socket ]]; then
    rm -f -- "$(cat "$E2E_META/socket")"
    rm -f "$E2E_META/socket"
  fi
  return 0
}

e2e_stop() {
  e2e_end_server
  [[ -s $E2E_META/pid && -s $E2E_META/pid.start ]] || return 0
  local pid start
  pid=$(e2e_pid)
  start=$(cat "$E2E_META/pid.start")
  rm -f "$E2E_META/pid" "$E2E_META/pid.start"
  # A closed terminal ends the run as SIGHUP does (after a save of the
  # changes); a sanitizer's exit takes a few seconds at most.
  local grace=${E2E_STOP_GRACE:-15}
  e2e_wait_ended "$pid" "$start" "$grace" && return 0
  e2e_fail "the program (pid $pid) still ran $grace s after its terminal went away: killed"
  e2e_describe_stuck "$pid" >&2
  kill -KILL "$pid" 2>/dev/null
  e2e_wait_ended "$pid" "$start" 5 || e2e_fail "the program (pid $pid) outlived kill -9"
  return 1
}

# Where a program that would not end stands, for the failure's report: its
# state, the system call it is in, its kernel stack where that can be read,
# its descriptors, and whether the terminal's server is still there.
e2e_describe_stuck() {
  local pid=$1
  echo "--- the program that would not end ---"
  grep -E '^(State|SigPnd|ShdPnd|SigBlk|SigCgt):' "/proc/$pid/status" 2>/dev/null
  echo "wchan: $(cat "/proc/$pid/wchan" 2>/dev/null)"
  echo "syscall: $(cat "/proc/$pid/syscall" 2>/dev/null)"
  sed 's/^/stack: /' "/proc/$pid/stack" 2>/dev/null
  ls -l "/proc/$pid/fd" 2>/dev/null | sed -n 's/^.* \([0-9]* -> .*\)$/fd \1/p'
  echo "tmux server: $(pgrep -f -- "-L $E2E_SOCKET " | tr '\n' ' ')"
  if command -v gdb >/dev/null; then
    timeout 20 gdb -p "$pid" -batch -ex bt 2>/dev/null | grep -E '^#' | sed 's/^/gdb: /'
  fi
}

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_faketime_library() {
  local candidate
  for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1 \
                   /usr/local/lib/faketime/libfaketime.so.1; do
    [[ -f $candidate ]] && { echo "$candidate"; return 0; }
  done
  return 1
}

e2e_start() {
  local term=xterm-256color lang=C.UTF-8 date="" width=80 height=25 limit="" user=""
  local -a extra=()
  while [[ $# -gt 0 ]]; do
    case $1 in
      --term) term=$2; shift 2 ;;
      --lang) lang=$2; shift 2 ;;
      --date) date=$2; shift 2 ;;
      --size) width=${2%x*}; height=${2#*x}; shift 2 ;;
      --env) extra+=("$2"); shift 2 ;;
      --file-limit) limit=$2; shift 2 ;;
      --user) user=$2; shift 2 ;;
      *) echo "e2e_start: unknown option $1" >&2; exit 2 ;;
    esac
  done
  e2e_stop
  rm -f "$E2E_META"/{status,pid,pid.start,bells,stty.before,stty.after}
  : >"$E2E_META/bells"

  # The wrapper runs the program the way a shell would, keeps its status
  # and the terminal modes before and after, and then keeps the pane (and
  # the last screen) open until the test ends. When the terminal goes away
  # it passes the SIGHUP on to the program (and a SIGCONT, should it be
  # stopped), as an interactive shell does, but outlives it. A SIGCONT that
  # reaches the program during LeakSanitizer's exit check cancels the
  # check's SIGSTOP, and the check then waits for ever at full speed (a
  # sanitizer build spun so at 97 %): so the SIGCONT goes only to a program
  # that is stopped, and the wrapper's own end (which would send the
  # orphaned process group one) comes after the program's.
  local preload=""
  if [[ -n $date ]]; then
    preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }
  fi
  {
    echo '#!/usr/bin/env bash'
    printf 'cd %q || exit 99\n' "$E2E_WORK"
    printf 'export TERM=%q LANG=%q\n' "$term" "$lang"
    echo 'unset LC_ALL LC_CTYPE LC_MESSAGES'
    local setting
    for setting in "${extra[@]}"; do printf 'export %q\n' "$setting"; done
    printf 'stty -a </dev/tty >%q 2>&1\n' "$E2E_META/stty.before"
    if [[ -n $date ]]; then
      printf 'export FAKETIME=%q FAKETIME_DONT_FAKE_MONOTONIC=1\n' "@$date 12:00:00"
      # With --user only the program is preloaded (below): libfaketime shares
      # memory with the processes a preloaded one starts, which another user
      # may not open.
      [[ -z $user ]] && printf 'export LD_PRELOAD=%q\n' "$preload"
    fi
    cat <<'HANGUP'
on_hangup() {
  hangup=1
  kill -HUP $program 2>/dev/null
  local stat
  stat=$(cat /proc/$program/stat 2>/dev/null) || return 0
  stat=${stat##*) }
  [[ ${stat%% *} == T ]] && kill -CONT $program 2>/dev/null
  return 0
}
trap on_hangup HUP
HANGUP
    # In the background only to learn its pid; the terminal stays its input.
    local program
    program=$(printf '%q' "$E2E_PROGRAM")
    if [[ -n $user ]]; then
      local as="setpriv --reuid=$(printf '%q' "$user") --regid=$(id -g "$user") --clear-groups"
      [[ -n $preload ]] && as+=" env LD_PRELOAD=$(printf '%q' "$preload")"
      program="$as $program"
    fi
    if [[ -n $limit ]]; then
      printf '(ulimit -S -f %q && exec %s) </dev/tty &\n' "$limit" "$program"
    else
      printf '%s </dev/tty &\n' "$program"
    fi
    echo 'program=$!'
    printf 'echo $program >%q\n' "$E2E_META/pid"
    echo 'while :; do wait $program; status=$?; kill -0 $program 2>/dev/null || break; done'
    # A wait that the hangup's trap broke off gives 129, and the program may
    # have ended meanwhile: bash keeps its status for the wait after that.
    echo 'wait $program; status=$?'
    echo 'unset LD_PRELOAD FAKETIME'
    printf 'stty -a </dev/tty >%q 2>&1\n' "$E2E_META/stty.after"
    printf 'echo $status >%q.tmp && mv %q.tmp %q\n' "$E2E_META/status" "$E2E_META/status" \
      "$E2E_META/status"
    echo '[[ -n $hangup ]] && exit 0'
    echo "sleep 100000 & trap 'kill \$! 2>/dev/null; exit 0' HUP; wait"
  } >"$E2E_META/run.sh"
  chmod +x "$E2E_META/run.sh"

  # No user configuration; no status line taking a row; every bell counted.
  {
    echo 'set -g status off'
    echo 'set -g monitor-bell on'
    echo 'set -g bell-action any'
    printf 'set-hook -g alert-bell "run-shell \\"echo bell >> %s\\""\n' "$E2E_META/bells"
  } >"$E2E_META/tmux.conf"

  e2e_tmux -f "$E2E_META/tmux.conf" new-session -d -s "$E2E_TARGET" -x "$width" -y "$height" \
    "$E2E_META/run.sh" || { echo "e2e: tmux did not start" >&2; exit 2; }
  local i proc server
  e2e_tmux display -p '#{socket_path}' >"$E2E_META/socket"
  server=$(e2e_tmux display -p '#{pid}') && proc=$(e2e_proc "$server") &&
    echo "$server ${proc#* }" >"$E2E_META/server"
  for ((i = 0; i < 200; i++)); do
    if [[ -s $E2E_META/pid ]] && proc=$(e2e_proc "$(e2e_pid)"); then
      echo "${proc#* }" >"$E2E_META/pid.start"
      return 0
    fi
    [[ -s $E2E_META/pid ]] && return 0  # ended already, and was reaped
    sleep 0.05
  done
  echo "e2e: the program did not start" >&2
  exit 2
}

e2e_pid() { cat "$E2E_META/pid"; }

e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }
e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_TARGET"; }
e2e_screen_sgr() { e2e_tmux capture-pane -p -e -N -t "$E2E_TARGET"; }

e2e_row() {
  e2e_text_at "$1" 1 "$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_width}')"
}

e2e_text_at() { e2e_screen_sgr | "$E2E_PYTHON" "$E2E_LIB_DIR/cells.py" text "$1" "$2" "$3"; }

e2e_cell() { e2e_screen_sgr | "$E2E_PYTHON" "$E2E_LIB_DIR/cells.py" at "$1" "$2"; }

e2e_cursor() {
  local x y shown
  IFS=, read -r x y shown < <(e2e_tmux display -p -t "$E2E_TARGET" \
    '#{cursor_x},#{cursor_y},#{cursor_flag}')
  if [[ $shown == 1 ]]; then echo "$((y + 1)) $((x + 1))"; else echo hidden; fi
}

# Polls the screen: returns as soon as the text shows, never a fixed wait.
e2e_wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  e2e_fail "timed out waiting for \"$text\" on the screen"
  return 1
}

e2e_wait_gone() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  e2e_fail "timed out waiting for \"$text\" to leave the screen"
  return 1
}

e2e_bells() { wc -l <"$E2E_META/bells" | tr -d ' '; }

e2e_wait_bells() {
  local want=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    (($(e2e_bells) >= want)) && return 0
    sleep 0.05
  done
  e2e_fail "timed out waiting for bell number $want (rang $(e2e_bells))"
  return 1
}

e2e_exited() { [[ -s $E2E_META/status ]]; }

# Sets E2E_STATUS to the exit status ("none" when it did not end in time).
e2e_wait_exit() {
  local limit=${1:-10} i
  E2E_STATUS=none
  for ((i = 0; i < limit * 20; i++)); do
    if e2e_exited; then
      E2E_STATUS=$(cat "$E2E_META/status")
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the program did not end within $limit seconds"
  return 1
}

e2e_signal() { kill -s "$1" "$(e2e_pid)"; }

# Returns once the pane has the new size.
e2e_resize() {
  e2e_tmux resize-window -t "$E2E_TARGET" -x "$1" -y "$2"
  local i
  for ((i = 0; i < 200; i++)); do
    [[ $(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_width}x#{pane_height}') == "$1x$2" ]] && return 0
    sleep 0.05
  done
  e2e_fail "the pane did not take the size $1x$2"
}

# After the exit: the terminal modes are the ones from before the start, the
# cursor shows, and neither the alternate screen nor keypad mode is left on.
e2e_check_modes() {
  # The window size is not a mode.
  local size='s/rows [0-9]*; columns [0-9]*;//'
  if ! diff -u <(sed "$size" "$E2E_META/stty.before" 2>&1) <(sed "$size" "$E2E_META/stty.after" 2>&1) \
    >"$E2E_META/stty.diff"; then
    e2e_fail "terminal modes differ after the exit: $(cat "$E2E_META/stty.diff")"
  fi
  grep -qE '(^| )echo( |$)' "$E2E_META/stty.after" || e2e_fail "echo is off after the exit"
  grep -qE '(^| )icanon( |$)' "$E2E_META/stty.after" || e2e_fail "icanon is off after the exit"
  local flags
  flags=$(e2e_tmux display -p -t "$E2E_TARGET" \
    'cursor=#{cursor_flag} alternate=#{alternate_on} keypad=#{keypad_flag} cursorkeys=#{keypad_cursor_flag}')
  e2e_expect "pane modes after the exit" "$flags" "cursor=1 alternate=0 keypad=0 cursorkeys=0"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

e2e_expect() {
  if [[ $2 != "$3" ]]; then
    e2e_fail "$1: got \"$2\", expected \"$3\""
    return 1
  fi
}

e2e_finish() {
  if ((E2E_FAILURES > 0)); then
    echo "--- screen at the end ---" >&2
    e2e_screen >&2
    echo "$E2E_FAILURES check(s) failed" >&2
    exit 1
  fi
  exit 0
}

source "$E2E_LIB_DIR/scenarios.sh"
