#!/usr/bin/env bash
# The record of payments as a user meets it: a bill marked paid in the full
# screen lands in DUEMARK.PAID at 0 (byte for byte), a record that cannot be
# written fails the save on row 24 and keeps the bills, --paid lists the
# payments, and --export=ics gives the paid bill's event, under the UID it
# had while due, as cancelled (read back by python3-icalendar).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

printf 'RNT, 450 , 12 , 22 , 2026 \r\nGAS, 12.5 , 12 , 23 , 2026 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_META/before.dta"

cli_run 2026-12-21 --export=ics
cp "$out" "$E2E_META/while_due.ics"

# RNT marked paid in keyboard mode on 24 December; a directory in the
# record's place makes 0 fail.
mkdir "$E2E_WORK/DUEMARK.PAID"
e2e_start --date 2026-12-24
e2e_wait_for "SELECT: 2"
e2e_type 1
e2e_wait_for "PRESS 'K' for keyboard"
e2e_type K
e2e_wait_for "  KEYBOARD EDIT MODE  "
e2e_type DRNT450
e2e_keys Enter
e2e_wait_for "IS THIS CORRECT"
e2e_type Y
e2e_wait_gone "IS THIS CORRECT"
e2e_type QQ
e2e_wait_for "SELECT: 1"
e2e_type 0
e2e_wait_for "CANNOT SAVE DUEMARK.PAID: Is a directory"
e2e_expect "row 24 after the failed save" "$(e2e_row 24 | sed 's/ *$//')" \
  "CANNOT SAVE DUEMARK.PAID: Is a directory"
cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_META/before.dta" ||
  e2e_fail "the data file changed although the payment could not be recorded"
rmdir "$E2E_WORK/DUEMARK.PAID"
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit 10
e2e_expect "exit status of the save" "$E2E_STATUS" 0
e2e_stop
e2e_expect "the record of payments" "$(od -An -c "$E2E_WORK/DUEMARK.PAID" | tr -s ' ')" \
"$(printf 'paid_on,due_on,name,amount,uid\r\n2026-12-24,2026-12-22,RNT,450,20261222-524E54-0@duemark\r\n' |
  od -An -c | tr -s ' ')"
e2e_expect "the data file" "$(tr -d '\0' <"$E2E_WORK/DUEMARK.DTA" | od -An -c | tr -s ' ')" \
  "$(printf 'GAS, 12.5 , 12 , 23 , 2026 \r\n\x1a' | od -An -c | tr -s ' ')"

# A line added by hand (no event), one damaged, one paid long ago.
printf '2026-12-24,2026-12-23,"G,S",7,\r\ndamaged\r\n2025-01-01,2025-01-01,OLD,1,\r\n' \
  >>"$E2E_WORK/DUEMARK.PAID"
cli_run 2026-12-25 --paid
e2e_expect "--paid: status" "$status" 0
e2e_expect "--paid" "$(cat "$out")" \
"2026-12-24 G,S   \$7.00 paid (due 2026-12-23)
2026-12-24 RNT \$450.00 paid (due 2026-12-22)
PAID: \$457.00"
e2e_expect "--paid: stderr" "$(cat "$err")" \
  "duemark: 1 record of DUEMARK.PAID could not be read and was left out"
cli_run 2026-12-25 --paid=3650
e2e_expect "--paid=3650: the total" "$(tail -n 1 "$out")" "PAID: \$458.00"
cli_run 2026-12-25 --paid=3651
e2e_expect "--paid=3651: status" "$status" 2
e2e_expect "--paid=3651: message" "$(cat "$err")" \
"duemark: --paid needs a number of days from 0 to 3650, not '3651'
Try 'duemark --help'."

cli_run 2026-12-25 --export=ics
e2e_expect "--export=ics: status" "$status" 0
cp "$out" "$E2E_META/paid.ics"
parsed=$(/usr/bin/python3 - "$E2E_META/while_due.ics" "$E2E_META/paid.ics" 2>&1 <<'PY'
import sys
import icalendar

def events(path):
    with open(path, "rb") as f:
        return list(icalendar.Calendar.from_ical(f.read()).walk("VEVENT"))

due = {str(e["UID"]): e for e in events(sys.argv[1])}
for e in events(sys.argv[2]):
    uid = str(e["UID"])
    print(uid, uid in due, e.decoded("DTSTART").isoformat(), e.get("STATUS", "-"),
          e.get("SEQUENCE", 0), e["SUMMARY"], sep="|")
PY
)
e2e_expect "the export after the payment, as an iCalendar parser reads it" "$parsed" \
"20261223-474153-0@duemark|True|2026-12-23|-|0|GAS \$12.50
20261222-524E54-0@duemark|True|2026-12-22|CANCELLED|1|RNT \$450.00 paid"

# A record that cannot be read: --paid fails, the export goes on without
# the paid events and says so.
mv "$E2E_WORK/DUEMARK.PAID" "$E2E_META/DUEMARK.PAID"
ln -s "$E2E_META/DUEMARK.PAID" "$E2E_WORK/DUEMARK.PAID"
cli_run 2026-12-25 --paid
e2e_expect "--paid, the record a link: status" "$status" 2
e2e_expect "--paid, the record a link: message" "$(cat "$err")" \
  "duemark: cannot read DUEMARK.PAID: it is not a regular file"
cli_run 2026-12-25 --export=ics
e2e_expect "--export=ics, the record a link: status" "$status" 0
e2e_expect "--export=ics, the record a link: events" "$(grep -c '^UID:' "$out")" 1
e2e_expect "--export=ics, the record a link: message" "$(cat "$err")" \
  "duemark: cannot read DUEMARK.PAID: it is not a regular file; no paid bills exported"
e2e_finish
