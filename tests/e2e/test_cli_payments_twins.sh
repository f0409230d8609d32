#!/usr/bin/env bash
# Two bills of one name, amount and due date as a user meets them: each
# keeps the UID of its event from the first export to its payment. The
# first is paid one day, the second the next; the export after each shows
# the paid ones cancelled under the UIDs they had, and an alarm only for
# the one still due.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

printf 'WAT, 30 , 1 , 15 , 2027 \r\nWAT, 30 , 1 , 15 , 2027 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"

# The events of the export in $out: UID, status and alarm, one a line.
events() {
  /usr/bin/python3 - "$out" <<'PY'
import sys

uid = status = alarm = None
for line in open(sys.argv[1], newline="").read().split("\r\n"):
    if line == "BEGIN:VEVENT":
        uid, status, alarm = None, "-", "no alarm"
    elif line.startswith("UID:"):
        uid = line[4:]
    elif line.startswith("STATUS:"):
        status = line[7:]
    elif line == "BEGIN:VALARM":
        alarm = "alarm"
    elif line == "END:VEVENT":
        print(uid, status, alarm)
PY
}

# WAT $30 marked paid in keyboard mode (the first of the file), then 0.
pay_wat() {
  e2e_start --date "$1"
  e2e_wait_for "SELECT: 2"
  e2e_type 1
  e2e_wait_for "PRESS 'K' for keyboard"
  e2e_type K
  e2e_wait_for "  KEYBOARD EDIT MODE  "
  e2e_type DWAT30
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT"
  e2e_type Y
  e2e_wait_gone "IS THIS CORRECT"
  e2e_type QQ
  e2e_wait_for "SELECT: 1"
  e2e_quit_from_menu
  e2e_stop
}

cli_run 2027-01-10 --export=ics
e2e_expect "before a payment" "$(events)" \
"20270115-574154-0@duemark - alarm
20270115-574154-1@duemark - alarm"

pay_wat 2027-01-10
cli_run 2027-01-10 --export=ics
e2e_expect "after the first payment" "$(events)" \
"20270115-574154-1@duemark - alarm
20270115-574154-0@duemark CANCELLED no alarm"

pay_wat 2027-01-11
cli_run 2027-01-11 --export=ics
e2e_expect "after the second payment" "$(events)" \
"20270115-574154-1@duemark CANCELLED no alarm
20270115-574154-0@duemark CANCELLED no alarm"
e2e_expect "the record of payments" "$(tr -d '\r' <"$E2E_WORK/DUEMARK.PAID")" \
"paid_on,due_on,name,amount,uid
2027-01-10,2027-01-15,WAT,30,20270115-574154-0@duemark
2027-01-11,2027-01-15,WAT,30,20270115-574154-1@duemark"
e2e_finish
