#!/usr/bin/env bash
# kill -9 spread over syncs that take back payments: each round ticks a few
# tasks on the phone, then kills the sync (duemark and its publisher, one
# process group) first as it writes the record, then at moments spread over
# a whole run and a little past it, then lets one run finish (a save stopped
# between the record and the data file has its lines taken back at its
# start, and the ticks still on the server are paid again). After every
# round each ticked bill is in the record of payments exactly once and gone
# from the data file, every other bill is still due and unrecorded, and the
# list shows the ticked ones completed: no payment lost, none doubled.
# SYNC_KILLS sets the kills (40).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"

kills=${SYNC_KILLS:-40}
per_round=4
ticks_per_round=3
caldav_start
TASKS_URL=$CALDAV_BASE/alice/tasks/
caldav_client mktasks "$TASKS_URL" || e2e_fail "could not make the task list"

data=$E2E_ROOT/data
mkdir -p "$data"
# 120 bills of names of their own over 20 days: enough that a save is not
# over at once.
bills=() uids=()
letters=({A..Z})
for ((i = 0; i < 120; i++)); do
  name=Q${letters[i / 26]}${letters[i % 26]}
  days=$((1 + i % 20))
  bills+=("$name, $((10 + i)) , $(due_in $days)")
  hex=$(printf '%s' "$name" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
  uids+=("$(uid_day $days)-$hex-0@duemark")
done
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"

sync_run() {
  (cd "$data" && exec env HOME="$CALDAV_HOME" LANG=C.UTF-8 TZ=UTC "$E2E_PROGRAM" \
    --sync="$TASKS_URL" </dev/null >"$E2E_META/out" 2>"$E2E_META/err")
}
start=$(date +%s%N)
sync_run || e2e_fail "the first sync failed: $(cat "$E2E_META/err")"
first_ms=$((($(date +%s%N) - start) / 1000000))
# A run with ticks to take back is measured once, for the kills' spread.
caldav_client complete "$TASKS_URL" "${uids[0]}.ics" "${uids[1]}.ics"
start=$(date +%s%N)
sync_run || e2e_fail "the measured sync failed: $(cat "$E2E_META/err")"
run_ms=$((($(date +%s%N) - start) / 1000000))
ticked=(0 1)
next=2

# The state against the ticks so far: lost and doubled payments said.
check_state() {
  local problems
  problems=$(tr -d '\0\032' <"$data/DUEMARK.DTA" | "$E2E_PYTHON" -c '
import sys
what, record, ticked = sys.argv[1], sys.argv[2], set(sys.argv[3].split())
bills, uids = sys.argv[4].split("\n"), sys.argv[5].split()
due = [line.rstrip("\r\n").rstrip() for line in sys.stdin]
try:
    lines = open(record, newline="").read().split("\r\n")
except FileNotFoundError:
    lines = []
for i, (bill, uid) in enumerate(zip(bills, uids)):
    recorded = sum(line.endswith("," + uid) for line in lines)
    still = due.count(bill)
    want = (1, 0) if str(i) in ticked else (0, 1)
    if (recorded, still) != want:
        print(f"{what}: {uid} recorded {recorded} times, due {still} times, not {want[0]} and {want[1]}")
payments = [line for line in lines[1:] if line]
if len(payments) != len(ticked):
    print(f"{what}: {len(payments)} payment lines for {len(ticked)} ticked bills")
' "$1" "$data/DUEMARK.PAID" "${ticked[*]}" "$(printf '%s\n' "${bills[@]}")" "${uids[*]}")
  [[ -z $problems ]] || e2e_fail "$problems"
}
check_state "the measured run"

# Where the kills came: before anything was recorded, between the record
# and the data file, after both.
before=0 between=0 after=0 done_kills=0 round=0
while ((done_kills < kills)); do
  round=$((round + 1))
  names=()
  for ((t = 0; t < ticks_per_round; t++)); do
    names+=("${uids[next]}.ics")
    ticked+=("$next")
    next=$((next + 1))
  done
  caldav_client complete "$TASKS_URL" "${names[@]}"
  for ((k = 0; k < per_round && done_kills < kills; k++)); do
    lines_before=$(wc -l <"$data/DUEMARK.PAID")
    data_before=$(cksum <"$data/DUEMARK.DTA")
    if ((k == 0)); then
      # The round's first kill comes as the record is written, so that the
      # window before the data file's rename is hit, not left to chance.
      group=$("$E2E_PYTHON" "$E2E_LIB_DIR/kill_on_write.py" "$data" DUEMARK.PAID \
        env HOME="$CALDAV_HOME" LANG=C.UTF-8 TZ=UTC "$E2E_PROGRAM" --sync="$TASKS_URL" \
        2>"$E2E_META/err") || e2e_fail "round $round: the aimed kill failed: $(cat "$E2E_META/err")"
    else
      delay=$((RANDOM * 1000 % (run_ms * 5 / 4 * 1000 + 1))) # microseconds
      # In a process group of its own, whose id is duemark's pid.
      (cd "$data" && exec setsid env HOME="$CALDAV_HOME" LANG=C.UTF-8 TZ=UTC "$E2E_PROGRAM" \
        --sync="$TASKS_URL" </dev/null >"$E2E_META/out" 2>"$E2E_META/err") &
      group=$!
      sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
      kill -KILL -- "-$group" 2>/dev/null
      wait "$group" 2>/dev/null
    fi
    for ((i = 0; i < 100; i++)); do
      pgrep -g "$group" >/dev/null || break
      sleep 0.02
    done
    pgrep -g "$group" >/dev/null && e2e_fail "round $round: the killed sync's processes are still there"
    done_kills=$((done_kills + 1))
    if [[ $(cksum <"$data/DUEMARK.DTA") != "$data_before" ]]; then
      after=$((after + 1))
    elif (($(wc -l <"$data/DUEMARK.PAID") > lines_before)); then
      between=$((between + 1))
    else
      before=$((before + 1))
    fi
  done
  sync_run
  e2e_expect "round $round: the run after the kills" "$?" 0
  check_state "round $round"
done

want=$(for i in "${ticked[@]}"; do echo "${uids[i]}.ics|COMPLETED"; done | sort)
e2e_expect "the ticked tasks on the list" \
  "$(caldav_client todos "$TASKS_URL" | awk -F'|' '$4 == "COMPLETED" { print $1 "|" $4 }' | sort)" "$want"
echo "a first sync of ${#bills[@]} bills took $first_ms ms, one with 2 ticks $run_ms ms;" \
  "after $done_kills kills in $round rounds: $before before the record, $between between it" \
  "and the data file, $after after both; ${#ticked[@]} payments, none lost or doubled"
((between > 0)) || e2e_fail "no kill came between the record and the data file"
((after > 0)) || e2e_fail "no kill came after the data file was replaced"

caldav_stop_all
e2e_finish
