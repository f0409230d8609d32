#!/usr/bin/env bash
# kill -9 at many moments of a save of a 100,000-line data file that pays a
# bill: afterwards DUEMARK.DTA holds exactly the old bytes or exactly the new
# ones, never a mix, a part or nothing; the payment is in DUEMARK.PAID with
# the new file, and with the old one only beside the marker that has the
# next start take it back; a temporary file may be left beside it, and the
# next start in the same directory is not refused and removes it.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

# 100,000 bills as the program itself writes them, so the expected new file
# can be told beforehand too: the same lines, the new bill last, Ctrl-Z and
# zero filler to a multiple of 128 bytes. The oldest outstanding bill, OLD
# on 7 June 1995, is the first day of the mode 7 page; it is paid, and
# leaves the new file.
"$E2E_PYTHON" - "$E2E_ROOT" <<'EOF'
import random, sys
root = sys.argv[1]
rng = random.Random(20050309)
names = ["RNT", "GAS", "ELC", "TEL", "CAR", "INS", "WAT", "Tx", "a"]
amounts = ["450", "12.5", "99.99", "7", "1234.5", "0"]
lines = []
for i in range(100000):
    if i == 61234:
        lines.append("OLD, 1 , 6 , 7 , 1995 \r\n")
        continue
    lines.append("%s, %s , %d , %d , %d \r\n" % (rng.choice(names), rng.choice(amounts),
                                                  rng.randint(1, 12), rng.randint(1, 28),
                                                  rng.randint(1996, 2010)))
def close(text):
    data = (text + "\x1a").encode("ascii")
    return data + b"\0" * (-len(data) % 128)
open(root + "/old.dta", "wb").write(close("".join(lines)))
kept = [line for line in lines if not line.startswith("OLD,")]
open(root + "/predicted.dta", "wb").write(close("".join(kept) + "NEW, 5 , 6 , 7 , 1995 \r\n"))
EOF

# Starts the program on the old file and no record, adds the bill NEW of $5
# on the first day of the mode 7 page and pays OLD in keyboard mode; ends at
# the menu, the next key "0".
prepare() {
  e2e_stop
  rm -f "$E2E_WORK/DUEMARK.PAID" "$E2E_WORK/DUEMARK.PAID.UNDO"
  cp "$E2E_ROOT/old.dta" "$E2E_WORK/DUEMARK.DTA"
  e2e_start --date 2005-03-09
  e2e_wait_for "SELECT: 2" || return 1
  e2e_type 7
  e2e_wait_for "EDIT MODE" || return 1
  e2e_keys Right
  e2e_type ANEW5
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT" || return 1
  e2e_type YQ
  e2e_wait_for "SELECT: 7" || return 1
  e2e_type 7
  e2e_wait_for "PRESS 'K' for keyboard" || return 1
  e2e_type K
  e2e_wait_for "  KEYBOARD EDIT MODE  " || return 1
  e2e_type DOLD1
  e2e_keys Enter
  e2e_wait_for "IS THIS CORRECT" || return 1
  e2e_type Y
  e2e_wait_gone "IS THIS CORRECT" || return 1
  e2e_type QQ
  e2e_wait_for "SELECT: 7"
}

# OLD's payment is recorded exactly when the data file no longer holds it,
# but for a line the marker has the next start take back.
paid_once() {
  local what=$1 lines
  lines=$({ cat "$E2E_WORK/DUEMARK.PAID" 2>/dev/null || true; } | grep -c ',1995-06-07,OLD,1,')
  if cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/new.dta"; then
    e2e_expect "$what: OLD's lines in the record with the new file" "$lines" 1
  elif [[ ! -e $E2E_WORK/DUEMARK.PAID.UNDO ]]; then
    e2e_expect "$what: OLD's lines in the record with the old file and no marker" "$lines" 0
  fi
}

# Types "0" and watches the save. MODE "measure": prints the seconds from
# the key to the first change in the directory (a temporary file, or the
# data file itself), and from there to the end of the program. MODE "key"
# or "change": kill -9 DELAY seconds after the key or after that change;
# "renamed": kill -9 as soon as a new file has taken the name.
save_and_kill() {
  "$E2E_PYTHON" - "$E2E_SOCKET" "$E2E_TARGET" "$(e2e_pid)" "$E2E_WORK" "$1" "${2:-0}" <<'EOF'
import os, signal, subprocess, sys, time
socket, target, pid, work, mode, delay = sys.argv[1:7]
pid, delay = int(pid), float(delay)
data = os.path.join(work, "DUEMARK.DTA")

def snapshot():
    try:
        info = os.stat(data)
        return sorted(os.listdir(work)), (info.st_ino, info.st_size, info.st_mtime_ns)
    except FileNotFoundError:
        return sorted(os.listdir(work)), None

before = snapshot()
inode = before[1][0]

def changed():
    return snapshot() != before

def gone():
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:  # reaped, perhaps while being read
        return True

def renamed():
    try:
        return os.stat(data).st_ino != inode
    except FileNotFoundError:
        return False

def wait_until(test, limit=20.0):
    end = time.monotonic() + limit
    while not test():
        if time.monotonic() > end:
            sys.exit("the save did not get that far in %g s" % limit)
        time.sleep(0.0002)

subprocess.run(["tmux", "-L", socket, "send-keys", "-t", target, "0"], check=True)
sent = time.monotonic()
if mode == "measure":
    wait_until(changed)
    change = time.monotonic()
    wait_until(gone)
    print("%.6f %.6f" % (change - sent, time.monotonic() - change))
    sys.exit(0)
if mode == "change":
    wait_until(changed)
elif mode == "renamed":
    wait_until(lambda: renamed() or gone())
time.sleep(delay)
try:
    os.kill(pid, signal.SIGKILL)
except ProcessLookupError:
    pass  # the save and the exit were over already
EOF
}

# The uninterrupted save gives the expected new bytes. A second one, with
# the disk's caches warm, is timed too; the kills go by the faster of the two.
prepare || e2e_finish
timing=$(save_and_kill measure) || { e2e_fail "no save seen: $timing"; e2e_finish; }
e2e_wait_exit 20
e2e_expect "exit status of the uninterrupted save" "$E2E_STATUS" 0
cp "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/new.dta"
cmp -s "$E2E_ROOT/new.dta" "$E2E_ROOT/predicted.dta" ||
  e2e_fail "the saved file is not the old lines plus the new bill"
e2e_expect "files after the uninterrupted save" "$(ls -A "$E2E_WORK" | tr '\n' ' ')" \
  "DUEMARK.DTA DUEMARK.PAID "
paid_once "the uninterrupted save"
prepare || e2e_finish
timing+=" $(save_and_kill measure)" || { e2e_fail "no save seen: $timing"; e2e_finish; }
e2e_wait_exit 20
read -r to_change to_end <<<"$("$E2E_PYTHON" -c '
import sys
t = [float(x) for x in sys.argv[1:]]
print(min(t[0], t[2]), min(t[1], t[3]))' $timing)"
echo "key to the first change ${to_change}s, from there to the end ${to_end}s"

# The kill moments: spread over the time before the first change (the lines
# are put together in memory then) and over the write, flush, rename and
# exit that follow, and once right after the rename.
moments=()
for fraction in 0 0.3 0.6 0.9; do
  moments+=("key $("$E2E_PYTHON" -c "print($fraction * $to_change)")")
done
for ((i = 0; i < 16; i++)); do
  moments+=("change $("$E2E_PYTHON" -c "print($i / 16 * $to_end)")")
done
moments+=("renamed 0")

old=0 new=0 marked=0
for moment in "${moments[@]}"; do
  prepare || continue
  read -r mode delay <<<"$moment"
  save_and_kill "$mode" "$delay" || { e2e_fail "kill at $moment: no save seen"; continue; }
  e2e_wait_exit 20
  if [[ -L $E2E_WORK/DUEMARK.DTA || ! -f $E2E_WORK/DUEMARK.DTA ]]; then
    e2e_fail "kill at $moment: DUEMARK.DTA is not a plain file"
  elif cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/old.dta"; then
    old=$((old + 1))
    [[ -e $E2E_WORK/DUEMARK.PAID.UNDO ]] && marked=$((marked + 1))
  elif cmp -s "$E2E_WORK/DUEMARK.DTA" "$E2E_ROOT/new.dta"; then
    new=$((new + 1))
  else
    e2e_fail "kill at $moment (status $E2E_STATUS): DUEMARK.DTA is neither the old nor the new" \
      "file ($(stat -c %s "$E2E_WORK/DUEMARK.DTA") bytes)"
  fi
  paid_once "kill at $moment"
done
echo "after ${#moments[@]} kills: $old times the old file ($marked with the marker)," \
  "$new times the new one"
((old > 0)) || e2e_fail "no kill came before the rename"
((new > 0)) || e2e_fail "no kill came after the rename"

# What a kill leaves beside the file is a temporary file of the program's
# own, and the next start in this directory goes ahead and removes it.
while IFS= read -r name; do
  [[ $name =~ ^DUEMARK\.(DTA|PAID|PAID\.UNDO)$ || $name =~ ^\.DUEMARK\.DTA\.[0-9]+\.[0-9]+\.tmp$ ]] ||
    e2e_fail "a stray file that is no temporary file of the program: $name"
done < <(ls -A "$E2E_WORK")
leftovers=$(ls -A "$E2E_WORK" | grep -c '\.tmp$')
e2e_stop
e2e_start --date 2005-03-09
e2e_wait_for "SELECT: 2"
echo "temporary files left by the last kill: $leftovers"
e2e_expect "files once the next start is up" "$(ls -A "$E2E_WORK" | tr '\n' ' ')" \
  "DUEMARK.DTA$([[ -e $E2E_WORK/DUEMARK.PAID ]] && echo ' DUEMARK.PAID') "
paid_once "the start after the kills"
e2e_type 0
e2e_wait_exit 20
e2e_expect "exit status of the start after the kills" "$E2E_STATUS" 0
e2e_finish
