#!/usr/bin/env bash
# The totals line of --due over random data files, against the same sums
# made with Python's decimal arithmetic (totals_sweep.py): the stored
# amounts as the file writes them, added exactly and rounded once. Each run
# ends before the next file is made; none is left behind.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
"$E2E_PYTHON" "$E2E_LIB_DIR/totals_sweep.py" "$E2E_PROGRAM" "$E2E_WORK" 300 ||
  e2e_fail "a totals line differs from decimal's sum"
pgrep -f -- "$E2E_PROGRAM --directory=$E2E_WORK" >/dev/null && e2e_fail "a --due run is still there"
e2e_finish
