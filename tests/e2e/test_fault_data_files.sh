#!/usr/bin/env bash
# Data files that are big, garbage or hostile: a file of 100,000 lines, files
# of random bytes, and name codes that hold escape sequences and other
# control bytes (the terminal must receive none of them raw); and data files
# that cannot be read (a directory, a FIFO, a socket, another user's link in
# a shared directory), and a second copy in the same directory, which are
# refused before the terminal is touched.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"
REAL_PROGRAM=$E2E_PROGRAM

# A fresh program on FILE (copied in as DUEMARK.DTA), started on 9 March 2005.
start_on() {
  e2e_stop
  rm -rf "$E2E_WORK" && mkdir -p "$E2E_WORK"
  cp -p "$1" "$E2E_WORK/DUEMARK.DTA"
  e2e_start --date 2005-03-09
}

# Every cell on the screen has the blue background (no marker is on view
# in these checks): a control byte that reached the terminal raw, or a
# glyph drawn two columns wide, would show here.
expect_all_blue() {
  local odd
  odd=$(e2e_screen_sgr | "$E2E_PYTHON" "$E2E_LIB_DIR/cells.py" dump | grep -v ' bg=blue ' | head -3)
  [[ -z $odd ]] || e2e_fail "$1: cells not on blue: $odd"
  local rows
  rows=$(e2e_screen | wc -l)
  e2e_expect "$1: rows on the screen" "$rows" 25
}

# The page's top rows, which no bill line reaches (a long amount runs over
# the lines of its cell, and the overflow "*" stands on a label's left line).
expect_page_frame() {
  e2e_expect "$1: top border" "$(e2e_row 1)" \
    " ╔══════════╤══════════╤══════════╤══════════╤══════════╤══════════╤══════════╗ "
  e2e_expect "$1: rule under the weekdays" "$(e2e_row 3)" \
    " ╠══════════╪══════════╪══════════╪══════════╪══════════╪══════════╪══════════╣ "
}

# Q back to the menu, "0" ends with status 0, the terminal's modes are back
# and the file, unchanged in the run, is not written.
quit_unchanged() {
  local what=$1 file=$2
  e2e_type Q
  e2e_wait_for "SELECT: " || return
  e2e_type 0
  e2e_wait_for ">END DUEMARK" || return
  e2e_wait_exit 20
  e2e_expect "$what: exit status" "$E2E_STATUS" 0
  e2e_check_modes
  cmp -s "$file" "$E2E_WORK/DUEMARK.DTA" || e2e_fail "$what: the data file changed"
  e2e_expect "$what: mtime" "$(stat -c %y "$E2E_WORK/DUEMARK.DTA")" "$(stat -c %y "$file")"
}

"$E2E_PYTHON" - "$E2E_ROOT" <<'EOF'
import random, sys
root = sys.argv[1]

# 100,000 lines; the oldest outstanding bill (OLD on 7 June 1995) is in the
# middle, an older one of amount 0 counts for nothing.
rng = random.Random(1)
lines = ["%s, %s , %d , %d , %d \r\n" % (rng.choice(["RNT", "GAS", "Tx", "a"]),
                                         rng.choice(["450", "12.5", "99.99", "1234.5"]),
                                         rng.randint(1, 12), rng.randint(1, 28),
                                         rng.randint(1996, 2010)) for _ in range(100000)]
lines[50000] = "OLD, 1 , 6 , 7 , 1995 \r\n"
lines[70000] = "ZER, 0 , 1 , 1 , 1990 \r\n"
open(root + "/big.dta", "wb").write("".join(lines).encode() + b"\x1a")

# Random bytes of every value but Ctrl-Z, which comes three quarters in,
# with more bytes after it.
rng = random.Random(2)
noise = bytes(rng.choice([b for b in range(256) if b != 26]) for _ in range(48000))
tail = bytes(rng.randrange(256) for _ in range(16000))
open(root + "/garbage.dta", "wb").write(noise + b"\x1a" + tail)

# Lines of the right shape whose fields are junk: names of random bytes,
# numbers that are no numbers or are out of every range, dates that are no
# dates, fields missing or too many, LF alone, zero bytes. Some bills fall
# on the first days of March 2005 so that junk shows on the mode 1 page.
rng = random.Random(3)
def junk(length):
    return bytes(rng.choice([b for b in range(256) if b not in b",\r\n\x1a"])
                 for _ in range(length))
numbers = [b"1e38", b"-0", b"nan", b"inf", b"99999999999", b"3.4.5", b"", b"--1", b"1e-45",
           b"-5", b"0", b"12.5", b"\x00", b"1e", b".", b"7"]
out = []
for i in range(3000):
    fields = [junk(rng.randint(0, 12))]
    if rng.random() < 0.2:
        fields += [rng.choice(numbers), b"3", b"%d" % rng.randint(9, 12), b"2005"]
    else:
        fields += [rng.choice(numbers) for _ in range(rng.randint(0, 7))]
    out.append(b",".join(fields) + rng.choice([b"\r\n", b"\n", b"\r\n", b"\r"]))
open(root + "/shaped.dta", "wb").write(b"".join(out))

# Name codes that are terminal controls. Only the first three bytes of a
# name show on a page; each of those is a control sequence (or the start of
# one) too.
hostile = [
    (b"\x1b]0;PWNED\x07", 9), (b"\x1b[2J", 9), (b"\x1b[31m", 9),
    (b"\x07\x07\x07", 10), (b"\x1bcX", 10), (b"\x1b[J", 10),
    (b"\x0e\x01\x7f", 11), (b"\x1c\x1d\x1e", 11), (b"\x1b]2;HACKED\x1b\\", 11),
    (b"\x08\x0b\x0c", 12), (b"\x1bP1", 12), (b"\x9b2J", 12),
    (b"\x05\x06\x1f", 13), (b"\x18\x19\x1b", 13), (b"\x7f\x7f\x7f", 13),
]
open(root + "/hostile.dta", "wb").write(
    b"".join(b"%s, %d , 3 , %d , 2005 \r\n" % (name, i + 1, day)
             for i, (name, day) in enumerate(hostile)) + b"\x1a")
EOF

# --- 100,000 lines: the title screen, the page of the oldest bill, a clean end.
start_on "$E2E_ROOT/big.dta"
if e2e_wait_for "SELECT: 2" 30; then
  e2e_expect "big: banner" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"
  e2e_expect "big: total label" "$(e2e_text_at 25 2 10)" "TOTAL DUE:"
  e2e_type 7
  e2e_wait_for "EDIT MODE" 30
  e2e_expect "big: first day" "$(e2e_text_at 4 3 9)" " 7 JUN'95"
  e2e_expect "big: the oldest bill" "$(e2e_text_at 5 3 10)" "OLD  \$1.00"
  e2e_expect "big: its colour" "$(e2e_cell 5 3)" "ch=O fg=red bg=blue bold=0 blink=0"
  expect_page_frame big
  quit_unchanged big "$E2E_ROOT/big.dta"
fi

# --- Garbage: the menu, a page (mode 1, and for the file of lines mode 7,
# which finds a bill there), a clean end.
for name in garbage shaped; do
  start_on "$E2E_ROOT/$name.dta"
  e2e_wait_for "SELECT: 2" || continue
  expect_all_blue "$name: title screen"
  e2e_type 1
  e2e_wait_for "EDIT MODE" || continue
  e2e_expect "$name: first day" "$(e2e_text_at 4 3 9)" " 9 MAR'05"
  expect_page_frame "$name: mode 1"
  expect_all_blue "$name: mode 1"
  if [[ $name == shaped ]]; then
    e2e_type Q
    e2e_wait_for "SELECT: 1" || continue
    e2e_type 7
    e2e_wait_for "EDIT MODE" || continue
    expect_page_frame "$name: mode 7"
    expect_all_blue "$name: mode 7"
  fi
  quit_unchanged "$name" "$E2E_ROOT/$name.dta"
done

# --- Escape sequences in name codes. Everything the terminal receives is
# recorded from the very first byte: the program waits at a gate until the
# pane is piped to a file.
printf '#!/bin/sh\nwhile [ ! -e %q ]; do sleep 0.01; done\nexec %q\n' \
  "$E2E_META/gate" "$REAL_PROGRAM" >"$E2E_ROOT/gated"
chmod +x "$E2E_ROOT/gated"
E2E_PROGRAM=$E2E_ROOT/gated
rm -f "$E2E_META/gate" "$E2E_META/received"
start_on "$E2E_ROOT/hostile.dta"
title_before=$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_title}')
e2e_tmux pipe-pane -t "$E2E_TARGET" "cat >>$E2E_META/received"
touch "$E2E_META/gate"
if e2e_wait_for "SELECT: 2"; then
  e2e_wait_bells 1
  # Today's bills in today's box on the title screen.
  e2e_expect "hostile: today's box" "$(e2e_text_at 15 35 10)" "←]0  \$1.00"
  e2e_expect "hostile: today's box" "$(e2e_text_at 16 35 10)" "←[2  \$2.00"
  e2e_expect "hostile: today's box" "$(e2e_text_at 17 35 10)" "←[3  \$3.00"
  expect_all_blue "hostile: title screen"
  e2e_type 1
  e2e_wait_for "EDIT MODE"
  # Today's bills are past due (red), the later ones outstanding (brown,
  # the terminal's yellow).
  while read -r row column colour text; do
    e2e_expect "hostile: bill at $row,$column" "$(e2e_text_at "$row" "$column" 10)" "$text"
    e2e_expect "hostile: colour at $row,$column" "$(e2e_cell "$row" "$column" | cut -d' ' -f2-)" \
      "fg=$colour bg=blue bold=0 blink=0"
  done <<'EOF'
5 3 red ←]0  $1.00
6 3 red ←[2  $2.00
7 3 red ←[3  $3.00
5 14 yellow •••  $4.00
6 14 yellow ←cX  $5.00
7 14 yellow ←[J  $6.00
5 25 yellow ♫☺⌂  $7.00
6 25 yellow ∟↔▲  $8.00
7 25 yellow ←]2  $9.00
5 36 yellow ◘♂♀ $10.00
6 36 yellow ←P1 $11.00
7 36 yellow ¢2J $12.00
5 47 yellow ♣♠▼ $13.00
6 47 yellow ↑↓← $14.00
7 47 yellow ⌂⌂⌂ $15.00
EOF
  expect_page_frame hostile
  expect_all_blue "hostile: page"
  e2e_expect "hostile: pane title" "$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_title}')" \
    "$title_before"
  e2e_expect "hostile: bells on the page" "$(e2e_bells)" 1
  quit_unchanged hostile "$E2E_ROOT/hostile.dta"
  e2e_expect "hostile: bells at the end" "$(e2e_bells)" 2
  e2e_tmux pipe-pane -t "$E2E_TARGET"
  # The bytes: no control but the ones curses itself sends (BEL, BS, LF, CR,
  # ESC); no OSC, DCS or reset at all; a BEL only for the two visits of the
  # title screen; ESC [ 2 J only as the end of the clear-screen sequence.
  problems=$("$E2E_PYTHON" - "$E2E_META/received" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
problems = []
if len(data) < 2000:
    problems.append("only %d bytes recorded" % len(data))
raw = sorted({b for b in data if (b < 32 and b not in (7, 8, 10, 13, 27)) or b == 127})
if raw:
    problems.append("raw control bytes %s" % raw)
for sequence in (b"\x1b]0;PWNED\x07", b"PWNED", b"HACKED", b"\x1b]", b"\x1bP", b"\x1bc"):
    if sequence in data:
        problems.append("%r reached the terminal" % sequence)
if data.count(b"\x07") != 2:
    problems.append("%d BEL bytes, not 2" % data.count(b"\x07"))
if data.count(b"\x1b[2J") != data.count(b"\x1b[H\x1b[2J"):
    problems.append("ESC [ 2 J without the ESC [ H of clear-screen before it")
print("; ".join(problems))
EOF
)
  [[ -z $problems ]] || e2e_fail "hostile: bytes sent to the terminal: $problems"
fi
E2E_PROGRAM=$REAL_PROGRAM

# --- Refused starts, outside the terminal: status not 0, a message on
# standard error, nothing on standard output (the terminal is not touched),
# the file or directory left as it was. Stdin is no terminal either, so a
# start that got past the checks would say it needs one instead.
refused() {
  local what=$1 expected=$2 status
  timeout 10 "$REAL_PROGRAM" </dev/null >"$E2E_META/out" 2>"$E2E_META/err"
  status=$?
  ((status != 0 && status != 124)) || e2e_fail "$what: exit status $status"
  grep -qF -- "$expected" "$E2E_META/err" ||
    e2e_fail "$what: standard error says \"$(cat "$E2E_META/err")\", not \"$expected\""
  [[ ! -s $E2E_META/out ]] || e2e_fail "$what: $(wc -c <"$E2E_META/out") bytes on standard output"
}

refusal_dir=$E2E_ROOT/refusals
mkdir -p "$refusal_dir/DUEMARK.DTA"
(cd "$refusal_dir" && refused "a directory named DUEMARK.DTA" "cannot read DUEMARK.DTA: it is a directory")
[[ -d $refusal_dir/DUEMARK.DTA ]] || e2e_fail "the directory DUEMARK.DTA is gone"
rmdir "$refusal_dir/DUEMARK.DTA"
mkfifo "$refusal_dir/DUEMARK.DTA"
(cd "$refusal_dir" && refused "a FIFO named DUEMARK.DTA" "cannot read DUEMARK.DTA: it is not a regular file")
rm -f "$refusal_dir/DUEMARK.DTA"
"$E2E_PYTHON" -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$E2E_ROOT/socket"
ln -s ../socket "$refusal_dir/DUEMARK.DTA"
(cd "$refusal_dir" && refused "a link to a socket" "cannot read DUEMARK.DTA: it is not a regular file")
[[ -S $E2E_ROOT/socket ]] || e2e_fail "the socket is gone"
rm -f "$refusal_dir/DUEMARK.DTA"
if ((EUID == 0)); then
  # Another user's link in a shared directory (mode 1777), to a file of
  # root's or to none, is not followed; root's file stays as it was.
  chmod o+x "$E2E_ROOT"
  mkdir -m 1777 "$E2E_ROOT/shared"
  printf 'RNT, 1 , 3 , 9 , 2005 \r\n\x1a' >"$E2E_ROOT/secret.dta"
  cp "$E2E_ROOT/secret.dta" "$E2E_META/secret"
  for to in secret.dta nothing.dta; do
    setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s "../$to" "$E2E_ROOT/shared/DUEMARK.DTA"
    (cd "$E2E_ROOT/shared" && refused "another user's link to $to" \
      "cannot read DUEMARK.DTA: another user's link in a shared directory")
    rm "$E2E_ROOT/shared/DUEMARK.DTA"
  done
  cmp -s "$E2E_ROOT/secret.dta" "$E2E_META/secret" || e2e_fail "root's file changed"
  e2e_expect "files in the shared directory" "$(ls -A "$E2E_ROOT/shared")" ""
fi
if ((EUID != 0)); then
  # Root reads a file of mode 000 all the same.
  printf 'RNT, 1 , 3 , 9 , 2005 \r\n\x1a' >"$refusal_dir/DUEMARK.DTA"
  chmod 000 "$refusal_dir/DUEMARK.DTA"
  (cd "$refusal_dir" && refused "an unreadable DUEMARK.DTA" "cannot read DUEMARK.DTA: Permission denied")
  chmod 644 "$refusal_dir/DUEMARK.DTA"
fi

# A second copy while the first runs; the first is not disturbed and, once
# it has ended, the directory is free again.
start_on "$E2E_ROOT/hostile.dta"
if e2e_wait_for "SELECT: 2"; then
  (cd "$E2E_WORK" && refused "a second copy" "another copy of duemark is already running in this directory")
  e2e_type 1
  e2e_wait_for "EDIT MODE"
  quit_unchanged "first copy" "$E2E_ROOT/hostile.dta"
  (cd "$E2E_WORK" && refused "a start after the first copy ended" "needs a terminal")
fi
e2e_finish
