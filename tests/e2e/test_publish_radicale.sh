#!/usr/bin/env bash
# --publish against Debian's radicale over https and http: a first publish,
# a second with nothing to do, an amount changed (the same resource
# replaced), --remind, a bill gone (its event deleted), hostile names, and
# the events other clients made never touched, among them one whose UID
# ends in @duemark under another name and one named like ours that holds
# another UID. Then the refusals: no trusted authority, a wrong password, a login
# in the URL, the server stopped. The data directory is never changed.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"

caldav_start --tls
cacert=--cacert=$CALDAV_CACERT

# Other clients' events, put there first.
foreign() {  # NAME UID SUMMARY
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$2" "$3" >"$E2E_META/foreign.ics"
  caldav_client put "$CALDAV_URL" "$1" "$E2E_META/foreign.ics" || e2e_fail "could not put $1"
}
foreign meeting.ics meeting-1@example.org "Team meeting"
foreign renamed.ics 19991231-414243-0@duemark "Under another name"
foreign 19991230-414243-0@duemark.ics someone@example.org "Named like ours"
foreign_names=(meeting.ics renamed.ics 19991230-414243-0@duemark.ics)
for name in "${foreign_names[@]}"; do caldav_client get "$CALDAV_URL" "$name" >"$E2E_META/$name.before"; done
foreign_rows=$(caldav_list)

# Two bills of one name on one day; names with a comma, a semicolon, a
# backslash, control bytes and an escape sequence; a long name of code
# page glyphs (UTF-8 on the calendar).
data=$E2E_ROOT/data
mkdir -p "$data"
long=$(printf '\xb0%.0s' {1..40})
bills=("RNT, 450 , $(due_in 1)" "GAS, 12.5 , $(due_in 2)" "GAS, 7 , $(due_in 2)"
  $'"\\;,\x01\x1b[2J", 5 , '"$(due_in 3)" "$long, 9.99 , $(due_in 4)")
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"
snapshot() { (cd "$data" && ls -la --time-style=full-iso . && cksum ./*); }
before=$(snapshot)

# The calendar must then hold exactly the export's events beside the others.
expect_published() {
  (cd "$data" && "$E2E_PROGRAM" --export=ics >"$E2E_META/export.ics")
  local want
  want=$( (caldav_client expect "$E2E_META/export.ics"; printf '%s\n' "$foreign_rows") | sort)
  e2e_expect "$1: the calendar" "$(caldav_list)" "$want"
}

publish "$data" "$cacert"
e2e_expect "first publish: status" "$status" 0
e2e_expect "first publish" "$(cat "$out")" "published to $CALDAV_URL: 5 new, 0 changed, 0 removed, 0 unchanged"
# Another client's resource named like ours is said, and left as it is.
lookalike="duemark: ${CALDAV_URL}19991230-414243-0@duemark.ics is not an event this program made: left as it is"
e2e_expect "first publish: stderr" "$(cat "$err")" "$lookalike"
expect_published "first publish"
# Debian's python3-icalendar drops an escaped backslash (\\), so here the
# server's own text is read.
hostile=$(uid_day 3)-5C3B2C011B5B324A-0@duemark.ics
caldav_client get "$CALDAV_URL" "$hostile" | grep -qF 'SUMMARY:\\\;\, $5.00' ||
  e2e_fail "the hostile name is not on the calendar as the export has it: $(caldav_client get "$CALDAV_URL" "$hostile")"

publish "$data" "$cacert"
e2e_expect "again" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 0 changed, 0 removed, 5 unchanged"
# A relative --cacert names a file from where the program started, not in -C DIR.
(cd "$CALDAV_DIR" && HOME=$CALDAV_HOME "$E2E_PROGRAM" -C "$data" --publish="$CALDAV_URL" \
  --cacert=cert.pem </dev/null >"$out" 2>"$err")
e2e_expect "-C DIR, a relative --cacert" "$(cat "$out" "$err")" \
  "published to $CALDAV_URL: 0 new, 0 changed, 0 removed, 5 unchanged
$lookalike"

# --remind as --export=ics takes it: no alarms, then the default's again.
rnt=$(uid_day 1)-524E54-0@duemark.ics
publish "$data" "$cacert" --remind=0
e2e_expect "--remind=0" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 5 changed, 0 removed, 0 unchanged"
e2e_expect "--remind=0: RNT's alarms" "$(caldav_client get "$CALDAV_URL" "$rnt" | grep -c '^BEGIN:VALARM')" 0
publish "$data" "$cacert"
e2e_expect "the default alarms" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 5 changed, 0 removed, 0 unchanged"
e2e_expect "the default alarms: RNT's" "$(caldav_client get "$CALDAV_URL" "$rnt" | grep -c '^TRIGGER:-P3D')" 1

bills[0]="RNT, 460 , $(due_in 1)"
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"
before=$(snapshot)
publish "$data" "$cacert"
e2e_expect "amount changed" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 1 changed, 0 removed, 4 unchanged"
expect_published "amount changed"
e2e_expect "amount changed: RNT's events" "$(caldav_list | grep -c '|RNT ')" 1

unset 'bills[2]'
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"
before=$(snapshot)
publish "$data" "$cacert"
e2e_expect "a bill gone: status" "$status" 0
e2e_expect "a bill gone" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 0 changed, 1 removed, 4 unchanged"
expect_published "a bill gone"
for name in "${foreign_names[@]}"; do
  caldav_client get "$CALDAV_URL" "$name" | cmp -s - "$E2E_META/$name.before" ||
    e2e_fail "another client's $name was changed"
done

# Not trusted without the authority: the system's store does not hold it.
publish "$data"
e2e_expect "no --cacert: status" "$status" 2
grep -q "^duemark: cannot reach $CALDAV_URL: .*certificate" "$err" ||
  e2e_fail "no --cacert: $(cat "$err")"

# A wrong password: refused, said, never shown.
sed -i 's/password .*/password wrong-Pa55/' "$CALDAV_HOME/.netrc"
publish "$data" "$cacert"
e2e_expect "wrong password: status" "$status" 2
e2e_expect "wrong password: stdout" "$(cat "$out")" ""
e2e_expect "wrong password" "$(cat "$err")" \
  "duemark: $CALDAV_URL: the server refused the login (401 Unauthorized); it is the machine 127.0.0.1 in ~/.netrc"
cp "$CALDAV_HOME/.netrc" "$E2E_META/netrc"
NETRC=$E2E_META/netrc publish "$data" "$cacert"
grep -q "in $E2E_META/netrc\$" "$err" || e2e_fail "\$NETRC is not the file named: $(cat "$err")"
grep -q "Pa55" "$out" "$err" && e2e_fail "a password was printed"
sed -i "s/password .*/password $CALDAV_PASSWORD/" "$CALDAV_HOME/.netrc"

PUBLISH_URL=https://alice:$CALDAV_PASSWORD@127.0.0.1/alice/bills/ publish "$data" "$cacert"
e2e_expect "login in the URL: status" "$status" 2
grep -q "a login belongs in ~/.netrc, never in the URL" "$err" || e2e_fail "login in the URL: $(cat "$err")"

# Over http, the same calendar: nothing to do.
caldav_stop
caldav_start
publish "$data"
e2e_expect "over http" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 0 changed, 0 removed, 4 unchanged"

caldav_stop
publish "$data"
e2e_expect "server stopped: status" "$status" 2
grep -q "^duemark: cannot reach $CALDAV_URL: " "$err" || e2e_fail "server stopped: $(cat "$err")"
e2e_expect "server stopped: stdout" "$(cat "$out")" ""

e2e_expect "the data directory" "$(snapshot)" "$before"
caldav_stop_all
e2e_stop
e2e_finish
