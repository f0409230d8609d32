#!/usr/bin/env bash
# --publish of a bill paid: its event replaced by the export's cancelled
# one (the same UID, the same resource), then, 32 days later, deleted.
# The data file and the record of payments are only read.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"
preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }

data=$E2E_ROOT/data
mkdir -p "$data"
write_dta "RNT, 450 , $(due_in 1)" "GAS, 12.5 , $(due_in 2)" >"$data/DUEMARK.DTA"
rnt=$(uid_day 1)-524E54-0@duemark
gas=$(uid_day 2)-474153-0@duemark
# RNT paid today: gone from the data file, in the record of payments (written
# here as a save writes it).
paid() {
  write_dta "GAS, 12.5 , $(due_in 2)" >"$data/DUEMARK.DTA"
  printf 'paid_on,due_on,name,amount,uid\r\n%s,%s,RNT,450,%s\r\n' \
    "$(date -d +0days +%F)" "$(date -d +1days +%F)" "$rnt" >"$data/DUEMARK.PAID"
}

caldav_start
publish "$data"
e2e_expect "due" "$(cat "$out")" "published to $CALDAV_URL: 2 new, 0 changed, 0 removed, 0 unchanged"

paid
before=$(cd "$data" && ls -la --time-style=full-iso . && cksum ./*)
publish "$data"
e2e_expect "paid: status" "$status" 0
e2e_expect "paid" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 1 changed, 0 removed, 1 unchanged"
e2e_expect "paid: the calendar" "$(caldav_list)" \
  "$rnt.ics|$rnt|RNT \$450.00 paid|CANCELLED
$gas.ics|$gas|GAS \$12.50|"

(cd "$data" && env HOME="$CALDAV_HOME" LANG=C.UTF-8 LD_PRELOAD="$preload" FAKETIME=+32d \
  "$E2E_PROGRAM" --publish="$CALDAV_URL" </dev/null >"$out" 2>"$err")
e2e_expect "32 days later: status" "$?" 0
e2e_expect "32 days later" "$(cat "$out")" "published to $CALDAV_URL: 0 new, 0 changed, 1 removed, 1 unchanged"
e2e_expect "32 days later: the calendar" "$(caldav_list)" "$gas.ics|$gas|GAS \$12.50|"

e2e_expect "the data directory" "$(cd "$data" && ls -la --time-style=full-iso . && cksum ./*)" "$before"

caldav_stop_all
e2e_stop
e2e_finish
