#!/usr/bin/env bash
# A run told no directory (neither -C nor DUEMARK_DIR) that finds no data
# file says on standard error, after the last screen, where the bills went
# and how DUEMARK_DIR finds them; a run that found its file, or was told
# where to work, says nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The pane's text after the end, wrapped lines joined.
after_end() { e2e_tmux capture-pane -p -J -t "$E2E_TARGET" | sed 's/ *$//; /^$/d'; }

e2e_start --date 2026-12-22
add_new5_today || e2e_finish
e2e_wait_for "TOTAL DUE:     \$5.00" || e2e_finish
e2e_type Q
e2e_wait_for "SELECT: 1" || e2e_finish
e2e_quit_from_menu
e2e_expect "a first run that saved" "$(after_end)" ">END DUEMARK
duemark: the bills were saved in $E2E_WORK/DUEMARK.DTA; export DUEMARK_DIR=$E2E_WORK (in ~/.profile) finds them from any directory"
pid=$(e2e_pid)
e2e_stop
kill -0 "$pid" 2>/dev/null && e2e_fail "the first run is still running"

# The file is there now: nothing more is said.
e2e_start --date 2026-12-22
e2e_wait_for "TOTAL DUE:     \$5.00" || e2e_finish
e2e_quit_from_menu
e2e_expect "a run that found its file" "$(after_end)" ">END DUEMARK"
pid=$(e2e_pid)
e2e_stop
kill -0 "$pid" 2>/dev/null && e2e_fail "the second run is still running"

# No file and no change: where nothing was kept. With DUEMARK_DIR set, the
# user chose the place: nothing is said.
mkdir "$E2E_ROOT/empty"
mv "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/empty.DTA"
e2e_start --date 2026-12-22
e2e_wait_for "TOTAL DUE:     \$0.00" || e2e_finish
e2e_quit_from_menu
e2e_expect "a first run without a change" "$(after_end)" ">END DUEMARK
duemark: no bills were saved in $E2E_WORK; export DUEMARK_DIR=DIR keeps them in DIR from anywhere"
e2e_start --date 2026-12-22 --env DUEMARK_DIR="$E2E_ROOT/empty"
e2e_wait_for "TOTAL DUE:     \$0.00" || e2e_finish
e2e_quit_from_menu
e2e_expect "a run in DUEMARK_DIR" "$(after_end)" ">END DUEMARK"
pid=$(e2e_pid)
e2e_stop
kill -0 "$pid" 2>/dev/null && e2e_fail "the run in DUEMARK_DIR is still running"
e2e_expect "files made" "$(ls -A "$E2E_WORK" "$E2E_ROOT/empty")" "$E2E_ROOT/empty:

$E2E_WORK:"
e2e_finish
