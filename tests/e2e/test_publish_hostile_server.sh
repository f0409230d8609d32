#!/usr/bin/env bash
# --publish against a scripted server that lists what a hostile or merely
# different server may: another client's resource named like ours without
# our digest, another client's recurring event (two events of one UID), our
# events under hrefs of another host, another port or with the calendar's
# slashes encoded, an ETag with line breaks that would carry a request of
# its own, and a 207 holding a 412 for a create. None of those is changed or
# deleted, the failures are named and counted, and only the requests for
# what is ours reach the server. Then a login in the URL (its password never
# shown), the scheme in capitals, and two publishes at once.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"

# scripted_start NAME: the server of $E2E_META/NAME.json; sets URL and LOG.
scripted_start() {
  local ports=$E2E_META/$1.port
  LOG=$E2E_META/$1.log
  : >"$LOG"
  "$E2E_PYTHON" "$E2E_LIB_DIR/scripted_dav.py" "$E2E_META/$1.json" "$ports" "$LOG" \
    >>"$E2E_META/$1.server.log" 2>&1 &
  caldav_track $!
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -s $ports ]] && break
    sleep 0.05
  done
  PORT=$(cat "$ports")
  URL=http://127.0.0.1:$PORT/path/cal/
}

# An event as JSON text: UID, and whether it carries a digest.
event() {
  printf 'BEGIN:VCALENDAR\\r\\nVERSION:2.0\\r\\nBEGIN:VEVENT\\r\\nUID:%s\\r\\n%sDTSTART;VALUE=DATE:20270105\\r\\nEND:VEVENT\\r\\nEND:VCALENDAR\\r\\n' \
    "$1" "${2:+X-DUEMARK-DIGEST:0123456789abcdef\\r\\n}"
}

data=$E2E_ROOT/data
mkdir -p "$data"
write_dta "NEW, 10 , $(due_in 1)" "DUP, 20 , $(due_in 2)" >"$data/DUEMARK.DTA"
new=$(uid_day 1)-4E4557-0@duemark.ics dup=$(uid_day 2)-445550-0@duemark.ics
conflict='<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:response><D:href>/path/cal/'$dup'</D:href><D:status>HTTP/1.1 412 Precondition Failed</D:status><D:error><C:no-uid-conflict><D:href>/path/cal/other.ics</D:href></C:no-uid-conflict></D:error></D:response></D:multistatus>'
cat >"$E2E_META/hostile.json" <<JSON
{"base": "/path/cal/",
 "listing": [
  {"href": "/path/cal/X5@duemark.ics", "etag": "\"x5\"", "data": "$(event X5@duemark)"},
  {"href": "/path/cal/R1@duemark.ics", "etag": "\"r1\"",
   "data": "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:R1@duemark\r\nX-DUEMARK-DIGEST:0\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:R1@duemark\r\nRECURRENCE-ID;VALUE=DATE:20270112\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
  {"href": "http://other.example/path/cal/A4@duemark.ics", "etag": "\"a4\"", "data": "$(event A4@duemark 1)"},
  {"href": "http://127.0.0.2:{port}/path/cal/A5@duemark.ics", "etag": "\"a5\"", "data": "$(event A5@duemark 1)"},
  {"href": "/path%2Fcal%2FA7@duemark.ics", "etag": "\"a7\"", "data": "$(event A7@duemark 1)"},
  {"href": "/path/cal/L1@duemark.ics",
   "etag": "\"x\"\r\n\r\nDELETE /path/cal/victim.ics HTTP/1.1\r\nX-Injected: yes", "data": "$(event L1@duemark 1)"},
  {"href": "/path/cal/victim.ics", "etag": "\"v\"", "data": "$(event victim@example.org)"}
 ],
 "answers": {"/path/cal/$dup": [207, "Multi-Status", "$conflict"]}}
JSON
scripted_start hostile
snapshot() { (cd "$data" && ls -la --time-style=full-iso . && cksum ./*); }

PUBLISH_URL=$URL publish "$data"
e2e_expect "hostile: status" "$status" 1
e2e_expect "hostile" "$(cat "$out")" "published to $URL: 1 new, 0 changed, 0 removed, 0 unchanged"
e2e_expect "hostile: what is said" "$(cat "$err")" \
  "duemark: ${URL}X5@duemark.ics is not an event this program made: left as it is
duemark: ${URL}R1@duemark.ics is not an event this program made: left as it is
duemark: ${URL}L1@duemark.ics: the server's ETag \"x\"\\x0d\\x0a\\x0d\\x0aDELETE /path/cal/victim.ics HTTP/1.1\\x0d\\x0aX-Injected: yes is no quoted string of printable ASCII, so it cannot be changed safely: left as it is
duemark: $URL$dup already exists on the server (412 Precondition Failed, no-uid-conflict): left as it is"
# Only the listing and the two creates reached the server.
e2e_expect "hostile: the requests" "$(sed 's/ HTTP\/1.1 | .*//' "$LOG")" \
  "REPORT /path/cal/
PUT /path/cal/$new
PUT /path/cal/$dup"
grep -q "X-Injected" "$LOG" && e2e_fail "a header was injected: $(cat "$LOG")"
e2e_expect "hostile: the creates' conditions" "$(grep -c '^PUT .* | If-None-Match: \*' "$LOG")" 2

# Every run the same: the failed create is named again, never counted.
: >"$LOG"
before=$(snapshot)
PUBLISH_URL=HTTP://127.0.0.1:$PORT/path/cal/ publish "$data"
e2e_expect "the scheme in capitals: status" "$status" 1
e2e_expect "the scheme in capitals" "$(cat "$out")" \
  "published to HTTP://127.0.0.1:$PORT/path/cal/: 0 new, 0 changed, 0 removed, 1 unchanged"
e2e_expect "the scheme in capitals: the requests" "$(sed 's/ HTTP\/1.1 | .*//' "$LOG")" \
  "REPORT /path/cal/
PUT /path/cal/$dup"
e2e_expect "the data directory" "$(snapshot)" "$before"

# A login in the URL is refused, its password never shown.
: >"$LOG"
PUBLISH_URL=http://ann:pw-Secret@127.0.0.1:$PORT/path/cal/ publish "$data"
e2e_expect "a login in the URL: status" "$status" 2
e2e_expect "a login in the URL" "$(cat "$err")" \
  "duemark: cannot publish to 'http://ann:***@127.0.0.1:$PORT/path/cal/': a login belongs in ~/.netrc, never in the URL"
e2e_expect "a login in the URL: the requests" "$(cat "$LOG")" ""
caldav_stop_all

# Two publishes at once from one directory: the second waits for the first,
# then finds every event there.
printf '{"base": "/path/cal/", "report_delay": 2}\n' >"$E2E_META/slow.json"
scripted_start slow
write_dta "ONE, 1 , $(due_in 1)" "TWO, 2 , $(due_in 2)" "SIX, 6 , $(due_in 6)" >"$data/DUEMARK.DTA"
(cd "$data" && exec env HOME="$CALDAV_HOME" "$E2E_PROGRAM" --publish="$URL" \
  </dev/null >"$E2E_META/first.out" 2>"$E2E_META/first.err") &
first=$!
first_proc=$(e2e_proc $first)
for ((i = 0; i < 200; i++)); do
  grep -q '^REPORT' "$LOG" && break
  sleep 0.05
done
PUBLISH_URL=$URL publish "$data"
wait $first
first_status=$?
e2e_running $first "${first_proc#* }" && e2e_fail "the first publish is still there"
e2e_expect "the first: status" "$first_status" 0
e2e_expect "the first" "$(cat "$E2E_META/first.out" "$E2E_META/first.err")" \
  "published to $URL: 3 new, 0 changed, 0 removed, 0 unchanged"
e2e_expect "the second: status" "$status" 0
e2e_expect "the second" "$(cat "$out" "$err")" \
  "published to $URL: 0 new, 0 changed, 0 removed, 3 unchanged
duemark: another publish from this directory is running: waiting for it to end"
e2e_expect "the requests" "$(sed 's/ \/path.*//' "$LOG" | tr '\n' ' ')" "REPORT PUT PUT PUT REPORT "
e2e_expect "the data directory holds the lock beside the data file" "$(ls "$data")" \
  "DUEMARK.DTA
DUEMARK.PUBLISH.LOCK"

caldav_stop_all
e2e_finish
