#!/usr/bin/env bash
# The command-line side, byte for byte: --due and --export=ics from small
# data files on a fixed date (libfaketime), the errors and their statuses,
# -C DIR, 100,000 bills, colour only on a terminal, the export read back by
# an iCalendar parser, and both run beside the full screen without its lock.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
today=2026-12-22  # a Tuesday
source "$E2E_LIB_DIR/cli.sh"

# Due today, tomorrow, past due, a zero amount, an unreal date, one too far.
# The zero amount is not past due (the calendar shows it brown); the unreal
# date orders before today, so it counts in PAST DUE too.
small=$E2E_ROOT/small
data_file "$small" "RNT, 450 , 12 , 22 , 2026" "GAS, 12.5 , 12 , 23 , 2026" \
  "OLD, 30 , 12 , 1 , 2026" "ZRO, 0 , 12 , 20 , 2026" "BAD, 5 , 2 , 30 , 2026" \
  "FAR, 99 , 1 , 30 , 2027"
cp "$small/DUEMARK.DTA" "$E2E_META/small.before"

want_out <<'TEXT'
2026-12-01 Tue OLD  $30.00 past due
2026-12-20 Sun ZRO   $0.00 2 days ago
2026-12-22 Tue RNT $450.00 due today
2026-12-23 Wed GAS  $12.50 in 1 day
Not on the calendar (the stored date is not a real date):
  BAD   $5.00 stored date 2-30-2026
TOTAL DUE:   $596.50  PAST DUE:   $485.00
TEXT
check "--due" 1 "$small" $today --due

want_out <<'TEXT'
2026-12-01 Tue OLD  $30.00 past due
2026-12-20 Sun ZRO   $0.00 2 days ago
2026-12-22 Tue RNT $450.00 due today
2026-12-23 Wed GAS  $12.50 in 1 day
2027-01-30 Sat FAR  $99.00 in 39 days
Not on the calendar (the stored date is not a real date):
  BAD   $5.00 stored date 2-30-2026
TOTAL DUE:   $596.50  PAST DUE:   $485.00
TEXT
check "--due=39" 1 "$small" $today --due=39

# Nothing past due: status 0, also with a zero amount of yesterday listed.
# -C from another directory reads DIR's file.
later=$E2E_ROOT/later
data_file "$later" "RNT, 450 , 12 , 22 , 2026" "ZRO, 0 , 12 , 20 , 2026" "GAS, 12.5 , 12 , 23 , 2026"
want_out <<'TEXT'
2026-12-20 Sun ZRO   $0.00 1 day ago
2026-12-22 Tue RNT $450.00 in 1 day
TOTAL DUE:   $462.50  PAST DUE:     $0.00
TEXT
check "-C DIR --due=1, nothing past due" 0 "$small" 2026-12-21 -C "$later" --due=1
want_out <<'TEXT'
2026-12-20 Sun ZRO   $0.00 1 day ago
TOTAL DUE:   $462.50  PAST DUE:     $0.00
TEXT
check "--directory=DIR --due=0" 0 "$small" 2026-12-21 --due=0 --directory="$later"

# The stored amounts are added as they are and the sum rounded once: two
# bills of 12.345 are $24.69, not twice $12.35.
cents=$E2E_ROOT/cents
data_file "$cents" "GAS, 12.345 , 12 , 1 , 2026" "GAS, 12.345 , 12 , 22 , 2026"
want_out <<'TEXT'
2026-12-01 Tue GAS  $12.35 past due
2026-12-22 Tue GAS  $12.35 due today
TOTAL DUE:    $24.69  PAST DUE:    $24.69
TEXT
check "--due, two bills of 12.345" 1 "$cents" $today --due

# An empty file and a missing one hold no bills.
data_file "$E2E_ROOT/empty"
mkdir -p "$E2E_ROOT/none"
for dir in empty none; do
  want_out <<'TEXT'
TOTAL DUE:     $0.00  PAST DUE:     $0.00
TEXT
  check "--due, $dir" 0 "$E2E_ROOT/$dir" $today --due
  want_crlf <<'TEXT'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//duemark//duemark 1.0.0//EN
CALSCALE:GREGORIAN
END:VCALENDAR
TEXT
  check "--export=ics, $dir" 0 "$E2E_ROOT/$dir" $today --export=ics
done

# The export, byte for byte: two bills of one name on one day, a name of
# code page bytes that need escaping, the unreal date counted on stderr,
# each event with its reminder three days before.
export_dir=$E2E_ROOT/export
data_file "$export_dir" "RNT, 450 , 12 , 22 , 2026" "GAS, 12.5 , 12 , 23 , 2026" \
  "BAD, 5 , 2 , 30 , 2026" "GAS, 7 , 12 , 23 , 2026" $'W\x82;, 0 , 2 , 29 , 2028'
want_crlf <<'TEXT'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//duemark//duemark 1.0.0//EN
CALSCALE:GREGORIAN
BEGIN:VEVENT
UID:20261222-524E54-0@duemark
DTSTAMP:20261222T120000Z
DTSTART;VALUE=DATE:20261222
DTEND;VALUE=DATE:20261223
SUMMARY:RNT $450.00
DESCRIPTION:Bill RNT\, $450.00\, due Tue 2026-12-22
TRANSP:TRANSPARENT
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Bill RNT\, $450.00\, due Tue 2026-12-22
TRIGGER:-P3D
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:20261223-474153-0@duemark
DTSTAMP:20261222T120000Z
DTSTART;VALUE=DATE:20261223
DTEND;VALUE=DATE:20261224
SUMMARY:GAS $12.50
DESCRIPTION:Bill GAS\, $12.50\, due Wed 2026-12-23
TRANSP:TRANSPARENT
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Bill GAS\, $12.50\, due Wed 2026-12-23
TRIGGER:-P3D
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:20261223-474153-1@duemark
DTSTAMP:20261222T120000Z
DTSTART;VALUE=DATE:20261223
DTEND;VALUE=DATE:20261224
SUMMARY:GAS $7.00
DESCRIPTION:Bill GAS\, $7.00\, due Wed 2026-12-23
TRANSP:TRANSPARENT
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Bill GAS\, $7.00\, due Wed 2026-12-23
TRIGGER:-P3D
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:20280229-57823B-0@duemark
DTSTAMP:20261222T120000Z
DTSTART;VALUE=DATE:20280229
DTEND;VALUE=DATE:20280301
SUMMARY:Wé\; $0.00
DESCRIPTION:Bill Wé\;\, $0.00\, due Tue 2028-02-29
TRANSP:TRANSPARENT
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Bill Wé\;\, $0.00\, due Tue 2028-02-29
TRIGGER:-P3D
END:VALARM
END:VEVENT
END:VCALENDAR
TEXT
want_err <<'TEXT'
duemark: 1 bill without a real due date was left out
TEXT
check "--export=ics" 0 "$export_dir" $today --export=ics
cp "$out" "$E2E_META/first.ics"

# Read back by a well-kept parser; after one amount changed, every UID stays.
sed -i 's/^GAS, 12.5 /GAS, 13.75 /' "$export_dir/DUEMARK.DTA"
run "$export_dir" 2026-12-23 --export=ics
e2e_expect "second export: status" "$status" 0
cp "$out" "$E2E_META/second.ics"
/usr/bin/python3 -c 'import icalendar' 2>/dev/null ||
  e2e_fail "python3-icalendar is not installed (apt-get install python3-icalendar)"
parsed=$(/usr/bin/python3 - "$E2E_META/first.ics" "$E2E_META/second.ics" 2>&1 <<'PY'
import sys
import icalendar

def events(path):
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    assert str(calendar["VERSION"]) == "2.0" and "PRODID" in calendar
    return [e for e in calendar.walk("VEVENT")]

first, second = events(sys.argv[1]), events(sys.argv[2])
for e in first:
    start, end = e.decoded("DTSTART"), e.decoded("DTEND")
    assert (end - start).days == 1, (start, end)
    print(e["UID"], start.isoformat(), e["SUMMARY"], sep="|")
assert [str(e["UID"]) for e in first] == [str(e["UID"]) for e in second], "UIDs changed"
assert len({str(e["UID"]) for e in first}) == len(first), "UIDs repeat"
print("second:", *[str(e["SUMMARY"]) for e in second], sep="|")
PY
)
e2e_expect "the export as an iCalendar parser reads it" "$parsed" \
"20261222-524E54-0@duemark|2026-12-22|RNT \$450.00
20261223-474153-0@duemark|2026-12-23|GAS \$12.50
20261223-474153-1@duemark|2026-12-23|GAS \$7.00
20280229-57823B-0@duemark|2028-02-29|Wé; \$0.00
second:|RNT \$450.00|GAS \$13.75|GAS \$7.00|Wé; \$0.00"

# The reminders as the parser reads them: one display alarm an event, the
# event's own text, as many days before its start as asked; none for 0.
alarms() {
  run "$export_dir" $today --export=ics "$@"
  e2e_expect "--export=ics $*: status" "$status" 0
  /usr/bin/python3 - "$out" 2>&1 <<'PY'
import sys
import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())
for event in calendar.walk("VEVENT"):
    shown = []
    for alarm in event.walk("VALARM"):
        assert alarm["ACTION"] == "DISPLAY", alarm["ACTION"]
        assert alarm["DESCRIPTION"] == event["DESCRIPTION"], alarm["DESCRIPTION"]
        assert "RELATED" not in alarm["TRIGGER"].params, "not from the start"
        trigger = alarm.decoded("TRIGGER")
        shown.append("%d days %d s" % (trigger.days, trigger.seconds))
    print(event["SUMMARY"], *shown, sep="|")
PY
}
e2e_expect "the export's alarms, three days before" "$(alarms)" \
"RNT \$450.00|-3 days 0 s
GAS \$13.75|-3 days 0 s
GAS \$7.00|-3 days 0 s
Wé; \$0.00|-3 days 0 s"
e2e_expect "--remind=60" "$(alarms --remind=60)" \
"RNT \$450.00|-60 days 0 s
GAS \$13.75|-60 days 0 s
GAS \$7.00|-60 days 0 s
Wé; \$0.00|-60 days 0 s"
e2e_expect "--remind=0: no alarm" "$(alarms --remind=0)" \
"RNT \$450.00
GAS \$13.75
GAS \$7.00
Wé; \$0.00"
# Without the alarms, the export is the one before alarms came.
run "$export_dir" 2026-12-23 --export=ics --remind=0
sed '/^BEGIN:VALARM\r$/,/^END:VALARM\r$/d' "$E2E_META/second.ics" | cmp -s - "$out" ||
  e2e_fail "--remind=0 is not the export without its alarms: $(head -c 600 "$out")"

# Errors: exit 2, a message, nothing on stdout.
mkdir -p "$E2E_ROOT/dir_as_file/DUEMARK.DTA"
want_err <<'TEXT'
duemark: cannot read DUEMARK.DTA: it is a directory
TEXT
check "--due, an unreadable file" 2 "$E2E_ROOT/dir_as_file" $today --due
want_err <<'TEXT'
duemark: cannot read DUEMARK.DTA: it is a directory
TEXT
check "--export=ics, an unreadable file" 2 "$E2E_ROOT/dir_as_file" $today --export=ics
for option in --due --export=ics ""; do
  want_err <<TEXT
duemark: cannot change to the directory '$E2E_ROOT/missing': No such file or directory
TEXT
  check "-C a missing directory ${option:-(full screen)}" 2 "$small" $today -C "$E2E_ROOT/missing" $option
done
want_err <<'TEXT'
duemark: cannot change to the directory 'DUEMARK.DTA': Not a directory
TEXT
check "-C a file" 2 "$small" $today -C DUEMARK.DTA --due
for day in 2080-01-01 1979-12-31; do
  shown=$(date -d "$day" +%m-%d-%Y)
  want_err <<TEXT
duemark: the system date $shown is outside the years 1980 to 2079 that the calendar can show
TEXT
  check "--due on $day" 2 "$small" "$day" --due
done
bad_option() {
  local message=$1
  shift
  printf 'duemark: %s\nTry '\''duemark --help'\''.\n' "$message" >"$E2E_META/want_err"
  check "bad options: $*" 2 "$small" $today "$@"
}
bad_option "unknown option '--bogus'" --bogus
bad_option "unknown option '--bogus'" --due --bogus=3
bad_option "unknown option '-x'" -x
bad_option "unexpected argument 'extra'" --due extra
bad_option "--due takes its DAYS as --due=3" --due 3
bad_option "--remind takes its DAYS as --remind=3" --remind 3
bad_option "--remind takes its DAYS as --remind=1" --export=ics --remind 1
bad_option "option '--d' is ambiguous; possibilities: '--directory' '--due'" --d
bad_option "unexpected argument 'extra'" extra
bad_option "option '--version' takes no argument" --version=2
bad_option "option '-C' needs an argument" -C
bad_option "unknown export format 'csv' (only 'ics' and 'ledger')" --export=csv
bad_option "--due needs a number of days from 0 to 3650, not '3651'" --due=3651
bad_option "--export and --due cannot be used together" --export=ics --due
bad_option "--paid and --export cannot be used together" --paid --export=ics --due
bad_option "--export=ics and --export=ledger cannot be used together" --export=ics --export=ledger
bad_option "unexpected argument '\\x1b[2J'" --due $'\e[2J'
bad_option "--remind needs a number of days from 0 to 60, not '61'" --export=ics --remind=61
bad_option "--remind needs a number of days from 0 to 60, not '-1'" --export=ics --remind=-1
bad_option "--remind needs a number of days from 0 to 60, not 'week'" --remind=week --export=ics
bad_option "option '--remind' needs an argument" --export=ics --remind
bad_option "--remind is only for --export=ics, --publish and --sync" --remind=3
bad_option "--remind is only for --export=ics, --publish and --sync" --due --remind=3
bad_option "--publish needs an http:// or https:// URL, not 'ftp://h/c/'" --publish=ftp://h/c/
bad_option "--cacert is only for --publish and --sync" --cacert=ca.pem --due
cmp -s "$small/DUEMARK.DTA" "$E2E_META/small.before" || e2e_fail "a report changed the data file"
[[ $(ls -A "$small") == DUEMARK.DTA ]] || e2e_fail "a report left files behind: $(ls -A "$small")"

# 100,000 bills: two years before today's and this year's, 28 days a
# month; the counts and the ends of the listing rather than a golden file.
big=$E2E_ROOT/big
mkdir -p "$big"
awk 'BEGIN {
  for (i = 0; i < 100000; i++) {
    name = sprintf("%c%c%c", 65 + i % 26, 65 + int(i / 26) % 26, 65 + int(i / 676) % 26)
    printf "%s, %s , %d , %d , %d \r\n", name, (i % 500) ".5", 1 + int(i / 28) % 12, 1 + i % 28,
      2025 + int(i / 336) % 3
  }
  printf "\032"
}' >"$big/DUEMARK.DTA"
# What the listing must hold: every bill due by 2026-12-29, the last one
# listed the last in the file due on the last such day (the 28th).
read -r listed last_name last_amount < <(awk -F' *, *' 'NF >= 5 {
    key = $5 * 10000 + $3 * 100 + $4
    if (key <= 20261229) { n++; if (key >= best) { best = key; name = $1; amount = $2 } }
  } END { printf "%d %s %7s\n", n, name, sprintf("$%.2f", amount) }' "$big/DUEMARK.DTA")
run "$big" $today --due
e2e_expect "100,000 bills --due: status" "$status" 1
e2e_expect "100,000 bills --due: lines" "$(wc -l <"$out")" "$((listed + 1))"
e2e_expect "100,000 bills --due: first" "$(head -n 1 "$out")" "2025-01-01 Wed AAA   \$0.50 past due"
e2e_expect "100,000 bills --due: last bill" "$(tail -n 2 "$out" | head -n 1)" \
  "2026-12-28 Mon $last_name $last_amount in 6 days"
tail -n 1 "$out" | grep -qE '^TOTAL DUE: +%?\$[0-9.E+]+  PAST DUE: +%?\$[0-9.E+]+$' ||
  e2e_fail "100,000 bills --due: summary $(tail -n 1 "$out")"
run "$big" $today --export=ics
e2e_expect "100,000 bills --export: status" "$status" 0
e2e_expect "100,000 bills --export: events" "$(grep -c '^BEGIN:VEVENT' "$out")" 100000
e2e_expect "100,000 bills --export: distinct UIDs" "$(grep '^UID:' "$out" | sort -u | wc -l)" 100000
e2e_expect "100,000 bills --export: lines over 75 octets" \
  "$(LC_ALL=C awk 'length($0) > 76' "$out" | wc -l)" 0
e2e_expect "100,000 bills --export: last line" "$(tail -c 15 "$out" | od -An -c | tr -s ' ')" \
  " E N D : V C A L E N D A R \r \n"

# Colour only on a terminal whose type has colours, only the calendar's red
# and brown, and not with NO_COLOR. `script` gives the report a terminal;
# the modes it finds must be the modes it leaves.
on_terminal() {
  (cd "$small" && TZ=UTC LANG=C.UTF-8 LD_PRELOAD="$preload" FAKETIME="@$today 12:00:00" \
    script -qec "stty -g; $*; stty -g" /dev/null </dev/null)
}
colored=$(unset NO_COLOR; export TERM=xterm-256color; on_terminal "$program --due=1")
[[ $colored == *$'\e[31m2026-12-01 Tue OLD  $30.00 past due\e[0m'* ]] || e2e_fail "no red past due line: $colored"
[[ $colored == *$'\e[33m2026-12-20 Sun ZRO   $0.00 2 days ago\e[0m'* ]] || e2e_fail "no brown zero line: $colored"
[[ $colored == *$'\e[31m2026-12-22 Tue RNT $450.00 due today\e[0m'* ]] || e2e_fail "no red due today line"
[[ $colored == *$'\e[33m2026-12-23 Wed GAS  $12.50 in 1 day\e[0m'* ]] || e2e_fail "no brown tomorrow line"
[[ $colored == *$'\r\nTOTAL DUE:   $596.50  PAST DUE:   $485.00\r\n'* ]] || e2e_fail "the totals are coloured: $colored"
modes=$(grep -E '^[0-9a-f]+(:[0-9a-f]+)+' <<<"${colored//$'\r'/}")
[[ $(sort -u <<<"$modes" | wc -l) == 1 && $(wc -l <<<"$modes") == 2 ]] ||
  e2e_fail "the terminal modes changed: $modes"
plain=$(export NO_COLOR=1 TERM=xterm-256color; on_terminal "$program --due=1")
[[ $plain != *$'\e'* && $plain == *"2026-12-01 Tue OLD"* ]] || e2e_fail "NO_COLOR still coloured: $plain"
for term in dumb ""; do
  plain=$(unset NO_COLOR; if [[ -n $term ]]; then export TERM=$term; else unset TERM; fi
    on_terminal "$program --due=1")
  [[ $plain != *$'\e'* && $plain == *"2026-12-01 Tue OLD"* ]] ||
    e2e_fail "coloured on a terminal of type '${term:-(TERM unset)}': $plain"
done
run "$small" $today --due
[[ $(cat "$out") != *$'\e'* ]] || e2e_fail "colour codes into a file"

# Beside the full screen, started with -C DIR from elsewhere: the lock is
# on DIR (a second full screen there is refused), and --due and --export
# still run, without waiting for it.
screen_dir=$E2E_ROOT/screen
data_file "$screen_dir" "RNT, 450 , 12 , 22 , 2026" "GAS, 12.5 , 12 , 23 , 2026"
printf '#!/bin/sh\nexec %q -C %q\n' "$program" "$screen_dir" >"$E2E_ROOT/duemark-in-dir"
chmod +x "$E2E_ROOT/duemark-in-dir"
E2E_PROGRAM=$E2E_ROOT/duemark-in-dir
e2e_start --date $today
e2e_wait_for "TOTAL DUE:   \$462.50"
e2e_wait_for "PAST DUE:   \$450.00"
run "$small" $today -C "$screen_dir"
e2e_expect "a second full screen in DIR: status" "$status" 1
grep -q "another copy of duemark is already running" "$err" || e2e_fail "no lock on DIR: $(cat "$err")"
want_out <<'TEXT'
2026-12-22 Tue RNT $450.00 due today
2026-12-23 Wed GAS  $12.50 in 1 day
TOTAL DUE:   $462.50  PAST DUE:   $450.00
TEXT
check "--due beside the full screen" 1 "$small" $today -C "$screen_dir" --due
run "$screen_dir" $today --export=ics
e2e_expect "--export beside the full screen: status" "$status" 0
e2e_expect "--export beside the full screen: events" "$(grep -c '^BEGIN:VEVENT' "$out")" 2
e2e_type 0
e2e_wait_exit
e2e_expect "the full screen's exit status" "$E2E_STATUS" 0
pid=$(e2e_pid)
kill -0 "$pid" 2>/dev/null && e2e_fail "the program is still running"
e2e_finish
