#!/usr/bin/env bash
# The harness's own check that a program ends with its terminal: a stand-in
# that ignores SIGHUP outlives the closed terminal, so e2e_stop must fail,
# kill it and leave nothing running; the real program must end by itself.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

cat >"$E2E_ROOT/stubborn" <<'STUB'
#!/usr/bin/env bash
trap '' HUP
while :; do sleep 0.1; done
STUB
chmod +x "$E2E_ROOT/stubborn"
program=$E2E_PROGRAM
E2E_PROGRAM=$E2E_ROOT/stubborn E2E_STOP_GRACE=1
e2e_start
pid=$(e2e_pid)
start=$(cat "$E2E_META/pid.start")
failures=$E2E_FAILURES
if e2e_stop 2>"$E2E_ROOT/stop.err"; then
  e2e_fail "e2e_stop passed though the program outlived its terminal"
fi
E2E_FAILURES=$failures  # that failure was the one wanted
grep -q "still ran 1 s after its terminal went away: killed" "$E2E_ROOT/stop.err" &&
  grep -q "^State:" "$E2E_ROOT/stop.err" ||
  e2e_fail "e2e_stop said: $(cat "$E2E_ROOT/stop.err")"
e2e_running "$pid" "$start" && e2e_fail "the stand-in still runs after e2e_stop"

E2E_PROGRAM=$program E2E_STOP_GRACE=15
e2e_start
e2e_wait_for "SELECT: 2"
e2e_stop || e2e_fail "the program did not end when its terminal went away"

# A test that ends while it holds the tmux server stopped (a terminal that
# stops reading): the stop still ends the server and the program.
e2e_start
e2e_wait_for "SELECT: 2"
read -r -a server <"$E2E_META/server"
pid=$(e2e_pid)
start=$(cat "$E2E_META/pid.start")
kill -STOP "${server[0]}"
e2e_stop || e2e_fail "the program did not end after its stopped terminal was closed"
e2e_running "${server[0]}" "${server[1]}" && e2e_fail "the stopped tmux server still runs"
e2e_running "$pid" "$start" && e2e_fail "the program still runs after its stopped terminal"
e2e_finish
