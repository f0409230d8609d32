#!/usr/bin/env bash
# What the start does with the directory before anything is shown: a sparse
# data file of 30 GB, and one too big for the memory there is, end the start
# at once with a message and status 1, the terminal untouched; temporary
# files left by an interrupted save are removed, nothing else is.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"
REAL_PROGRAM=$E2E_PROGRAM

# Waits for a refused start in the pane: status 1, MESSAGE on the screen, the
# terminal's modes as before, the program gone.
expect_refused() {
  local what=$1 message=$2 pid
  pid=$(e2e_pid)
  e2e_wait_exit 20
  e2e_expect "$what: exit status" "$E2E_STATUS" 1
  e2e_wait_for "$message" 1
  kill -0 "$pid" 2>/dev/null && e2e_fail "$what: the program is still running"
  e2e_check_modes
}

# --- 30 GB of nothing, made the way a careless script would.
truncate -s 30G "$E2E_WORK/DUEMARK.DTA"
started=$(date +%s%N)
e2e_start --date 2005-03-09
expect_refused "30 GB file" \
  "duemark: cannot read DUEMARK.DTA: it is larger than 100 MB (32212254720 bytes)"
echo "a 30 GB data file refused in $((($(date +%s%N) - started) / 1000000)) ms (tmux start included)"
e2e_expect "30 GB file: files afterwards" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
e2e_expect "30 GB file: its size afterwards" "$(stat -c %s "$E2E_WORK/DUEMARK.DTA")" 32212254720

# --- 90 MB of bills with 60 MB of address space: the file is read a block
# at a time, but the table of its 3.6 million rows does not fit, so the
# allocation fails while the bills are loaded. AddressSanitizer cannot run
# in so little.
if ldd "$REAL_PROGRAM" 2>/dev/null | grep -q 'libasan'; then
  echo "out of memory: skipped under AddressSanitizer"
else
  e2e_stop
  "$E2E_PYTHON" - "$E2E_WORK/DUEMARK.DTA" <<'EOF'
import sys
line = b"RNT, 450 , 3 , 1 , 2005 \r\n"
open(sys.argv[1], "wb").write(line * (90 * 1024 * 1024 // len(line)))
EOF
  cp "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/bills.dta"
  printf '#!/bin/sh\nulimit -v 60000\nexec %q\n' "$REAL_PROGRAM" >"$E2E_ROOT/small"
  chmod +x "$E2E_ROOT/small"
  E2E_PROGRAM=$E2E_ROOT/small
  e2e_start --date 2005-03-09
  expect_refused "out of memory" "duemark: out of memory; DUEMARK.DTA was left as it was"
  cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/bills.dta" || e2e_fail "out of memory: the file changed"
  E2E_PROGRAM=$REAL_PROGRAM
fi

# --- Temporary files of interrupted saves (one of 2.7 MB, like a big
# ledger's), beside names that only look like them.
e2e_stop
rm -rf "$E2E_WORK" && mkdir -p "$E2E_WORK"
write_dta "RNT, 450 , 3 , 1 , 2005 " >"$E2E_WORK/DUEMARK.DTA"
head -c 2800000 /dev/zero >"$E2E_WORK/.DUEMARK.DTA.4242.0.tmp"
echo part >"$E2E_WORK/.DUEMARK.DTA.4242.17.tmp"
echo mine >"$E2E_WORK/.DUEMARK.DTA.4242.0.tmp.orig"
echo mine >"$E2E_WORK/notes.tmp"
echo keep >"$E2E_ROOT/keep"
ln -s "$E2E_ROOT/keep" "$E2E_WORK/.DUEMARK.DTA.9.9.tmp"
e2e_start --date 2005-03-09
if e2e_wait_for "SELECT: 2"; then
  e2e_expect "files while the program runs" "$(ls -A "$E2E_WORK" | tr '\n' ' ')" \
    ".DUEMARK.DTA.4242.0.tmp.orig .DUEMARK.DTA.9.9.tmp DUEMARK.DTA notes.tmp "
  e2e_expect "the link's target" "$(cat "$E2E_ROOT/keep")" keep
  pid=$(e2e_pid)
  e2e_type 0
  e2e_wait_exit 20
  e2e_expect "exit status after the clean-up" "$E2E_STATUS" 0
  kill -0 "$pid" 2>/dev/null && e2e_fail "the program is still running"
fi
e2e_finish
