#!/usr/bin/env bash
# --sync against Debian's radicale, with python3-caldav as the phone: the
# first sync, a second with nothing to write, a task ticked on the phone
# paid here (DUEMARK.PAID, --paid, --export=ledger, the next --publish),
# a tick that no longer matches its bill, a deleted, a retitled, a
# re-dated and an un-ticked task put back, another client's tasks never
# touched; then the refusals: a list that holds the events of --publish,
# a wrong password, the full screen running in the directory.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"

caldav_start
TASKS_URL=$CALDAV_BASE/alice/tasks/
caldav_client mktasks "$TASKS_URL" || e2e_fail "could not make the task list"
store=$CALDAV_DIR/store/collection-root/alice/tasks

# duemark --sync in DIR with alice's ~/.netrc; leaves $out, $err, $status.
sync_in() {
  local dir=$1
  shift
  (cd "$dir" && env HOME="$CALDAV_HOME" LANG=C.UTF-8 TZ=UTC "$E2E_PROGRAM" \
    --sync="${SYNC_URL:-$TASKS_URL}" "$@" </dev/null >"$out" 2>"$err")
  status=$?
}
todos() { caldav_client todos "$TASKS_URL"; }
# The list's resources with their times: a run that writes nothing keeps it.
stored() { ls -la --time-style=full-iso "$store"; }

# Another client's tasks, there first: one of its own, one named like ours
# without our digest property.
foreign() {  # NAME UID SUMMARY
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VTODO\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nSTATUS:COMPLETED\r\nCOMPLETED:20260102T000000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' \
    "$2" "$3" >"$E2E_META/foreign.ics"
  caldav_client put "$TASKS_URL" "$1" "$E2E_META/foreign.ics" || e2e_fail "could not put $1"
}
foreign milk.ics milk-1@example.org "Buy milk"
foreign 19991231-414243-0@duemark.ics 19991231-414243-0@duemark "Named like ours"
for name in milk.ics 19991231-414243-0@duemark.ics; do
  caldav_client get "$TASKS_URL" "$name" >"$E2E_META/$name.before"
done

data=$E2E_ROOT/data
mkdir -p "$data"
write_dta "RNT, 450 , $(due_in 1)" "GAS, 12.5 , $(due_in 2)" "WAT, 30 , $(due_in 3)" \
  "PHN, 40 , $(due_in 4)" "ELC, 60 , $(due_in 5)" >"$data/DUEMARK.DTA"
rnt=$(uid_day 1)-524E54-0@duemark gas=$(uid_day 2)-474153-0@duemark
wat=$(uid_day 3)-574154-0@duemark phn=$(uid_day 4)-50484E-0@duemark
elc=$(uid_day 5)-454C43-0@duemark
foreign_rows="19991231-414243-0@duemark.ics|19991231-414243-0@duemark|Named like ours|COMPLETED||yes
milk.ics|milk-1@example.org|Buy milk|COMPLETED||yes"
open_row() { printf '%s.ics|%s|%s|NEEDS-ACTION|%s|' "$1" "$1" "$2" "$3"; }

# Named like ours, so named on standard error at every run; never a failure.
foreign_note="duemark: ${TASKS_URL}19991231-414243-0@duemark.ics is not a task this program made: left as it is"

sync_in "$data"
e2e_expect "first sync: status" "$status" 0
e2e_expect "first sync" "$(cat "$out")" \
  "synced $TASKS_URL: 0 paid here, 5 new, 0 changed, 0 removed, 0 unchanged"
e2e_expect "first sync: stderr" "$(cat "$err")" "$foreign_note"
e2e_expect "first sync: the list" "$(todos)" "$( (printf '%s\n' "$foreign_rows"
  open_row "$rnt" 'RNT $450.00' "$(uid_day 1)"; echo
  open_row "$gas" 'GAS $12.50' "$(uid_day 2)"; echo
  open_row "$wat" 'WAT $30.00' "$(uid_day 3)"; echo
  open_row "$phn" 'PHN $40.00' "$(uid_day 4)"; echo
  open_row "$elc" 'ELC $60.00' "$(uid_day 5)"; echo) | sort)"
# A task's alarm counts from its due day.
caldav_client get "$TASKS_URL" "$rnt.ics" | tr -d '\r' | grep -q '^TRIGGER;RELATED=END:-P3D$' ||
  e2e_fail "RNT's task has no alarm three days before it is due"

list_before=$(stored)
sync_in "$data"
e2e_expect "nothing changed" "$(cat "$err" "$out")" "$foreign_note
synced $TASKS_URL: 0 paid here, 0 new, 0 changed, 0 removed, 5 unchanged"
e2e_expect "nothing changed: nothing written" "$(stored)" "$list_before"

# On the phone: RNT ticked off; WAT ticked off while its amount changed
# here; PHN deleted; ELC retitled.
caldav_client complete "$TASKS_URL" "$rnt.ics"
caldav_client complete "$TASKS_URL" "$wat.ics"
caldav_client delete "$TASKS_URL" "$phn.ics"
caldav_client retitle "$TASKS_URL" "$elc.ics" "Electricity"
write_dta "RNT, 450 , $(due_in 1)" "GAS, 12.5 , $(due_in 2)" "WAT, 35 , $(due_in 3)" \
  "PHN, 40 , $(due_in 4)" "ELC, 60 , $(due_in 5)" >"$data/DUEMARK.DTA"
sync_in "$data"
today=$(date -u +%F)
e2e_expect "ticks: status" "$status" 1
e2e_expect "ticks" "$(cat "$out")" \
  "synced $TASKS_URL: 1 paid here, 1 new, 2 changed, 0 removed, 2 unchanged"
e2e_expect "ticks: the one that no longer matches" "$(grep -vxF "$foreign_note" "$err")" \
  "duemark: the task $wat (WAT \$35.00 due $(date -d +3days +%F)) was ticked as paid when it said 'WAT \$30.00' due $(date -d +3days +%F); the bill changed here since: not paid, the task left as it is"
e2e_expect "ticks: the record" "$(cat "$data/DUEMARK.PAID")" \
  "$(printf 'paid_on,due_on,name,amount,uid\r\n%s,%s,RNT,450,%s\r' "$today" "$(date -d +1days +%F)" "$rnt")"
e2e_expect "ticks: the data file" "$(od -c "$data/DUEMARK.DTA")" "$(write_dta "GAS, 12.5 , $(due_in 2) " \
  "WAT, 35 , $(due_in 3) " "PHN, 40 , $(due_in 4) " "ELC, 60 , $(due_in 5) " | od -c)"
e2e_expect "ticks: the list" "$(todos)" "$( (printf '%s\n' "$foreign_rows"
  echo "$rnt.ics|$rnt|RNT \$450.00|COMPLETED|$(uid_day 1)|yes"
  open_row "$gas" 'GAS $12.50' "$(uid_day 2)"; echo
  echo "$wat.ics|$wat|WAT \$30.00|COMPLETED|$(uid_day 3)|yes"
  open_row "$phn" 'PHN $40.00' "$(uid_day 4)"; echo
  open_row "$elc" 'ELC $60.00' "$(uid_day 5)"; echo) | sort)"
caldav_client get "$TASKS_URL" "$rnt.ics" | tr -d '\r' | grep -q "^COMPLETED:$(date -u +%Y%m%d)T120000Z$" ||
  e2e_fail "RNT's task is not completed on the day it was paid"

# The payment as the reports and the calendar show it.
(cd "$data" && TZ=UTC "$E2E_PROGRAM" --paid) >"$out" 2>"$err"
e2e_expect "--paid" "$(cat "$out" "$err")" "$today RNT \$450.00 paid (due $(date -d +1days +%F))
PAID: \$450.00"
(cd "$data" && "$E2E_PROGRAM" --export=ledger) >"$out" 2>"$err"
e2e_expect "--export=ledger" "$(cat "$out" "$err")" "$today RNT paid  ; due $(date -d +1days +%F)
    expenses:bills:RNT  \$450.00
    assets:bank"
publish "$data"
e2e_expect "--publish after: status" "$status" 0
caldav_list | grep -qxF "$rnt.ics|$rnt|RNT \$450.00 paid|CANCELLED" ||
  e2e_fail "the next --publish does not show RNT's event cancelled: $(caldav_list)"

# The conflict stays until it is settled: again said, again left.
sync_in "$data"
e2e_expect "the conflict again: status" "$status" 1
e2e_expect "the conflict again" "$(cat "$out")" \
  "synced $TASKS_URL: 0 paid here, 0 new, 0 changed, 0 removed, 5 unchanged"
# Settled on the phone: the tick taken back; then the paid task un-ticked
# and GAS re-dated, both put back as this side has them.
caldav_client reopen "$TASKS_URL" "$wat.ics"
caldav_client reopen "$TASKS_URL" "$rnt.ics"
caldav_client redate "$TASKS_URL" "$gas.ics" 20300101
sync_in "$data"
e2e_expect "put back: status" "$status" 0
e2e_expect "put back" "$(cat "$err" "$out")" "$foreign_note
synced $TASKS_URL: 0 paid here, 0 new, 3 changed, 0 removed, 2 unchanged"
e2e_expect "put back: the list" "$(todos | grep -v -e milk -e 19991231)" "$( (
  echo "$rnt.ics|$rnt|RNT \$450.00|COMPLETED|$(uid_day 1)|yes"
  open_row "$gas" 'GAS $12.50' "$(uid_day 2)"; echo
  open_row "$wat" 'WAT $35.00' "$(uid_day 3)"; echo
  open_row "$phn" 'PHN $40.00' "$(uid_day 4)"; echo
  open_row "$elc" 'ELC $60.00' "$(uid_day 5)"; echo) | sort)"
e2e_expect "the record, once" "$(grep -c RNT "$data/DUEMARK.PAID")" 1
for name in milk.ics 19991231-414243-0@duemark.ics; do
  e2e_expect "another client's $name" "$(caldav_client get "$TASKS_URL" "$name")" \
    "$(cat "$E2E_META/$name.before")"
done

# Refusals: nothing changes on either side.
files() { (cd "$data" && ls -la --time-style=full-iso . && cksum ./*); }
files_before=$(files) list_before=$(stored)
SYNC_URL=$CALDAV_URL sync_in "$data"
e2e_expect "a calendar of events: status" "$status" 2
e2e_expect "a calendar of events" "$(cat "$out" "$err" | sed 's/events ([^ ]*@duemark.ics,/events (NAME,/')" \
  "duemark: $CALDAV_URL holds this program's events (NAME, from --publish): the tasks need a collection of their own"

printf 'machine 127.0.0.1 login alice password wrong\n' >"$E2E_META/netrc.wrong"
chmod 600 "$E2E_META/netrc.wrong"
(cd "$data" && env HOME="$CALDAV_HOME" NETRC="$E2E_META/netrc.wrong" "$E2E_PROGRAM" \
  --sync="$TASKS_URL" </dev/null >"$out" 2>"$err")
e2e_expect "a wrong password: status" "$?" 2
e2e_expect "a wrong password" "$(cat "$out" "$err")" \
  "duemark: $TASKS_URL: the server refused the login (401 Unauthorized); it is the machine 127.0.0.1 in $E2E_META/netrc.wrong"

# Beside the full screen, which holds the directory's lock.
caldav_client complete "$TASKS_URL" "$gas.ics"
list_before=$(stored)
cp -a "$data/." "$E2E_WORK/"
work_files() { (cd "$E2E_WORK" && ls -la --time-style=full-iso . && cksum ./*); }
work_before=$(work_files)
e2e_start
e2e_wait_for "TOTAL DUE:" || e2e_finish
sync_in "$E2E_WORK"
e2e_expect "beside the full screen: status" "$status" 1
e2e_expect "beside the full screen" "$(cat "$out" "$err")" \
  "duemark: another copy of duemark is already running in this directory; DUEMARK.DTA is in use"
e2e_stop
e2e_expect "beside the full screen: the files" "$(work_files)" "$work_before"
e2e_expect "beside the full screen: the list" "$(stored)" "$list_before"
e2e_expect "the refusals: the data directory" "$(files)" "$files_before"

# The record cannot be read (a directory in its place): nothing done on
# either side, the tick paid by the next sync.
mv "$data/DUEMARK.PAID" "$E2E_META/DUEMARK.PAID"
mkdir "$data/DUEMARK.PAID"
files_before=$(cd "$data" && ls -la --time-style=full-iso . && cksum DUEMARK.DTA)
sync_in "$data"
e2e_expect "no record to read: status" "$status" 1
e2e_expect "no record to read" "$(cat "$err" "$out")" \
  "duemark: cannot read DUEMARK.PAID: Is a directory; nothing was synced"
e2e_expect "no record to read: the files" \
  "$(cd "$data" && ls -la --time-style=full-iso . && cksum DUEMARK.DTA)" "$files_before"
e2e_expect "no record to read: the list" "$(stored)" "$list_before"
rmdir "$data/DUEMARK.PAID"
mv "$E2E_META/DUEMARK.PAID" "$data/DUEMARK.PAID"
sync_in "$data"
e2e_expect "then: status" "$status" 0
e2e_expect "then" "$(cat "$out")" \
  "synced $TASKS_URL: 1 paid here, 0 new, 1 changed, 0 removed, 4 unchanged"
e2e_expect "then: the record" "$(grep -c ",$gas"$'\r' "$data/DUEMARK.PAID")" 1

# 32 days on, the paid bills' tasks are removed, the others' kept.
preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }
(cd "$data" && env HOME="$CALDAV_HOME" LANG=C.UTF-8 TZ=UTC LD_PRELOAD="$preload" FAKETIME=+32d \
  "$E2E_PROGRAM" --sync="$TASKS_URL" </dev/null >"$out" 2>"$err")
e2e_expect "32 days later: status" "$?" 0
e2e_expect "32 days later" "$(cat "$out")" \
  "synced $TASKS_URL: 0 paid here, 0 new, 0 changed, 2 removed, 3 unchanged"
e2e_expect "32 days later: the list" "$(todos | cut -d'|' -f1 | grep -v -e milk -e 19991231)" \
  "$(printf '%s.ics\n' "$wat" "$phn" "$elc" | sort)"

caldav_stop_all
e2e_finish
