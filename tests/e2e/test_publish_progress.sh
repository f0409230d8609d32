#!/usr/bin/env bash
# --publish on a terminal: a progress line while more than 50 requests
# remain, gone before the last line. In a file there is none.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/caldav.sh"
program=$E2E_PROGRAM

caldav_start
bills=()
for ((i = 0; i < 120; i++)); do bills+=("P$((i % 40)), $((i + 1)) , $(due_in $((1 + i % 20)))"); done
write_dta "${bills[@]}" >"$E2E_WORK/DUEMARK.DTA"
printf '#!/bin/sh\nexec %q --publish=%q\n' "$program" "$CALDAV_URL" >"$E2E_ROOT/publish-here"
chmod +x "$E2E_ROOT/publish-here"
E2E_PROGRAM=$E2E_ROOT/publish-here
e2e_start --env HOME="$CALDAV_HOME"
e2e_wait_for "duemark: publishing, " 20
[[ $(e2e_row 1) =~ ^"duemark: publishing, "[0-9]+" requests left" ]] ||
  e2e_fail "the progress line: $(e2e_row 1)"
e2e_wait_exit 60
e2e_expect "on a terminal: status" "$E2E_STATUS" 0
# The line is longer than the pane: rows 1 and 2.
last=$(e2e_row 1)$(e2e_row 2)
e2e_expect "the last line" "${last%"${last##*[! ]}"}" \
  "published to $CALDAV_URL: 120 new, 0 changed, 0 removed, 0 unchanged"
e2e_screen | grep -q "requests left" && e2e_fail "the progress line stayed: $(e2e_screen)"
e2e_stop

# Not on a terminal: the last line alone.
for ((i = 0; i < 60; i++)); do bills[i]="P$((i % 40)), $((i + 2)) , $(due_in $((1 + i % 20)))"; done
write_dta "${bills[@]}" >"$E2E_WORK/DUEMARK.DTA"
publish "$E2E_WORK"
e2e_expect "in a file" "$(cat "$out" "$err")" \
  "published to $CALDAV_URL: 0 new, 60 changed, 0 removed, 60 unchanged"

caldav_stop_all
e2e_finish
