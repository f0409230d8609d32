#!/usr/bin/env bash
# --publish when a request fails, through a proxy in front of radicale: a
# PUT answered 507 (exit 1, the failure named; the next run completes),
# and an event changed on the server by another client between the listing
# and the PUT that replaces it (the server's 412: said, left as the other
# client made it, exit 1; the next run replaces it). The run keeps one
# connection open where the server allows it; one that stops answering
# ends the run.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"

caldav_start
data=$E2E_ROOT/data
mkdir -p "$data"
bills=("RNT, 450 , $(due_in 1)" "GAS, 12.5 , $(due_in 2)" "TEL, 30 , $(due_in 3)")
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"

caldav_proxy --fail-put 2
PUBLISH_URL=$PROXY_URL publish "$data"
e2e_expect "507: status" "$status" 1
e2e_expect "507" "$(cat "$out")" "published to $PROXY_URL: 2 new, 0 changed, 0 removed, 0 unchanged"
e2e_expect "507: the failure" "$(cat "$err")" \
  "duemark: PUT $PROXY_URL$(uid_day 2)-474153-0@duemark.ics: 507 Insufficient Storage"
e2e_expect "507: events on the calendar" "$(caldav_list | wc -l)" 2
# Radicale closes every connection (HTTP/1.0); the proxy keeps them open.
e2e_expect "507: connections for four requests" "$(cat "$CALDAV_DIR/proxy.port.connections")" 1
PUBLISH_URL=$PROXY_URL publish "$data"
e2e_expect "after the 507: status" "$status" 0
e2e_expect "after the 507" "$(cat "$out")" "published to $PROXY_URL: 1 new, 0 changed, 0 removed, 2 unchanged"
caldav_stop_all

# A server that stops answering: the run ends with a message (nothing for
# 15 s), the requests not made counted.
caldav_start
caldav_proxy --stall-put 1
write_dta "${bills[@]}" "NEW, 1 , $(due_in 5)" >"$data/DUEMARK.DTA"
PUBLISH_URL=$PROXY_URL publish "$data"
e2e_expect "stalled: status" "$status" 1
e2e_expect "stalled" "$(cat "$out")" "published to $PROXY_URL: 0 new, 0 changed, 0 removed, 3 unchanged"
e2e_expect "stalled: the message" "$(cat "$err")" \
  "duemark: the server stopped answering (nothing came for 15 s): 1 request not made"
caldav_stop_all
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"

caldav_start
caldav_proxy --change-before-put
bills[0]="RNT, 460 , $(due_in 1)"
write_dta "${bills[@]}" >"$data/DUEMARK.DTA"
rnt=$(uid_day 1)-524E54-0@duemark
PUBLISH_URL=$PROXY_URL publish "$data"
e2e_expect "412: status" "$status" 1
e2e_expect "412" "$(cat "$out")" "published to $PROXY_URL: 0 new, 0 changed, 0 removed, 2 unchanged"
e2e_expect "412: the failure" "$(cat "$err")" \
  "duemark: $PROXY_URL$rnt.ics was changed on the server since it was listed (412 Precondition Failed): left as it is"
e2e_expect "412: the other client's change kept" "$(caldav_list | grep "^$rnt.ics|")" \
  "$rnt.ics|$rnt|changed elsewhere|"
# The next run makes the event what the data file says again.
PUBLISH_URL=$PROXY_URL publish "$data"
e2e_expect "after the 412" "$(cat "$out")" "published to $PROXY_URL: 0 new, 1 changed, 0 removed, 2 unchanged"
e2e_expect "after the 412: the event" "$(caldav_list | grep "^$rnt.ics|")" "$rnt.ics|$rnt|RNT \$460.00|"

caldav_stop_all
e2e_stop
e2e_finish
