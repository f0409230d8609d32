#!/usr/bin/env bash
# --add from the command line, byte for byte: a bill and its repeats added
# to the data file and printed as --due prints them, nothing added twice,
# nothing past 2079, the bad arguments refused with status 2, and a running
# full screen making it refuse with status 1, adding nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
today=2026-12-22  # a Tuesday
source "$E2E_LIB_DIR/cli.sh"

dir=$E2E_ROOT/bills
data_file "$dir" "RNT, 450 , 12 , 22 , 2026" "GAS, 12.5 , 12 , 23 , 2026"

# Monthly from 31 Jan: the month's last day where it has no 31st.
want_out <<'TEXT'
2027-01-31 Sun RNT $450.00 in 40 days
2027-02-28 Sun RNT $450.00 in 68 days
2027-03-31 Wed RNT $450.00 in 99 days
2027-04-30 Fri RNT $450.00 in 129 days
TEXT
check "four monthly bills" 0 "$dir" $today --add RNT 450 2027-01-31 --every=month --times=4
write_dta "RNT, 450 , 12 , 22 , 2026 " "GAS, 12.5 , 12 , 23 , 2026 " \
  "RNT, 450 , 1 , 31 , 2027 " "RNT, 450 , 2 , 28 , 2027 " "RNT, 450 , 3 , 31 , 2027 " \
  "RNT, 450 , 4 , 30 , 2027 " >"$E2E_META/expected"
cmp "$dir/DUEMARK.DTA" "$E2E_META/expected" >&2 || e2e_fail "after the monthly bills: $(od -c "$dir/DUEMARK.DTA" | tail -5)"
e2e_expect "files in the directory" "$(ls -A "$dir")" "DUEMARK.DTA"

# Again with one more: only the new one is added.
want_out <<'TEXT'
2027-05-31 Mon RNT $450.00 in 160 days
TEXT
want_err <<'TEXT'
duemark: 4 bills were already in DUEMARK.DTA, not added again
TEXT
check "the same again, one more" 0 "$dir" $today --add RNT 450 2027-01-31 --every=month --times=5
want_err <<'TEXT'
duemark: 1 bill was already in DUEMARK.DTA, not added again
TEXT
cp "$dir/DUEMARK.DTA" "$E2E_META/before"
check "a bill that is there" 0 "$dir" $today --add GAS 12.5 12/23/26
cmp -s "$dir/DUEMARK.DTA" "$E2E_META/before" || e2e_fail "a bill that is there: the file changed"

# Past 2079, a date in words, a name in lower case; a new file's empty first row.
new=$E2E_ROOT/new
mkdir -p "$new"
want_out <<'TEXT'
2079-12-17 Sun tv    $9.99 in 19353 days
2079-12-24 Sun tv    $9.99 in 19360 days
2079-12-31 Sun tv    $9.99 in 19367 days
TEXT
want_err <<'TEXT'
duemark: 1 bill due after 31 Dec 2079, the calendar's last day, left out
TEXT
check "past 2079" 0 "$new" $today --add tv 9.99 "dec 17 79" --every=week --times=4
write_dta ", 0 , 0 , 0 , 0 " "tv, 9.99 , 12 , 17 , 2079 " "tv, 9.99 , 12 , 24 , 2079 " \
  "tv, 9.99 , 12 , 31 , 2079 " >"$E2E_META/expected"
cmp "$new/DUEMARK.DTA" "$E2E_META/expected" >&2 || e2e_fail "a new file: $(od -c "$new/DUEMARK.DTA" | head -5)"

# Past due on its own day, as --due says it.
want_out <<'TEXT'
2026-12-01 Tue OLD  $30.00 past due
TEXT
check "past due" 0 "$new" $today --add OLD 30 1.12.2026

# Bad arguments: a message, the hint, status 2, and no file made.
bad=$E2E_ROOT/bad
mkdir -p "$bad"
while IFS=';' read -r message args; do
  read -r -a words <<<"$args"
  printf 'duemark: %s\nTry '\''duemark --help'\''.\n' "$message" | want_err
  check "refused: $args" 2 "$bad" $today "${words[@]}"
done <<'TABLE'
--add takes three arguments: NAME AMOUNT DATE;--add RNT 450
the name code must be 1 to 3 letters, not 'RENT';--add RENT 450 2027-01-01
the amount must be up to six digits and points, not '4,50';--add RNT 4,50 2027-01-01
the date '2027-02-29' is not a date;--add RNT 450 2027-02-29
the date '2080-01-01' is not a date from 1980 to 2079;--add RNT 450 2080-01-01
the amount '1.2.3' has more than one point;--add RNT 1.2.3 2027-01-01
--every needs --times=N, the number of bills (1 to 120);--add RNT 450 2027-01-01 --every=month
--times needs --every=week|fortnight|month|quarter|year;--add RNT 450 2027-01-01 --times=3
--times needs a number of bills from 1 to 120, not '121';--add RNT 450 2027-01-01 --every=week --times=121
--every goes with --add;--every=week --times=2
TABLE
# An escape sequence among the words reaches standard error as text.
printf 'duemark: %s\nTry '\''duemark --help'\''.\n' "the date '\\x1b[2J' is not a date" | want_err
check "refused: an escape sequence" 2 "$bad" $today --add RNT 1 $'\e[2J'
e2e_expect "no file for the refused ones" "$(ls -A "$bad")" ""

# Beside a running full screen: refused with status 1, the file as it was,
# and the full screen's own save afterwards knows nothing of it.
screen_dir=$E2E_ROOT/screen
data_file "$screen_dir" "RNT, 450 , 12 , 22 , 2026"
cp "$screen_dir/DUEMARK.DTA" "$E2E_META/screen.before"
printf '#!/bin/sh\nexec %q -C %q\n' "$program" "$screen_dir" >"$E2E_ROOT/duemark-in-dir"
chmod +x "$E2E_ROOT/duemark-in-dir"
E2E_PROGRAM=$E2E_ROOT/duemark-in-dir
e2e_start --date $today
e2e_wait_for "TOTAL DUE:   \$450.00" || e2e_finish
want_err <<'TEXT'
duemark: another copy of duemark is already running in this directory; DUEMARK.DTA is in use
TEXT
check "beside the full screen" 1 "$E2E_ROOT" $today -C "$screen_dir" --add GAS 12.5 2026-12-23
cmp -s "$screen_dir/DUEMARK.DTA" "$E2E_META/screen.before" || e2e_fail "the file changed under the full screen"
e2e_stop
e2e_expect "files beside the full screen's" "$(ls -A "$screen_dir")" "DUEMARK.DTA"
e2e_finish
