#!/usr/bin/env bash
# --due and --paid for programs: --format=json read back by Python's json
# (strict UTF-8) with names of any bytes, --format=csv by its csv module,
# the same bills in both; --balance=AMOUNT as text, byte for byte, and in
# JSON; the statuses; the options that do not go together.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
today=2026-12-22  # a Tuesday
source "$E2E_LIB_DIR/cli.sh"

# Names a hand edit may give: a quote, a backslash, an escape sequence,
# code page 437 letters, a comma (quoted in the file), DEL; a bill without
# a real date.
hostile=$E2E_ROOT/hostile
mkdir -p "$hostile"
printf '%b' 'A"B, 30 , 12 , 1 , 2026 \r\nC\\D, 450 , 12 , 22 , 2026 \r\n\x01\x1b[31m, 12.5 , 12 , 23 , 2026 \r\n' \
  '\x82t\xe9, .5 , 12 , 24 , 2026 \r\n"X,Y", 99 , 12 , 25 , 2026 \r\n\x7f, 0 , 12 , 25 , 2026 \r\n' \
  'BAD, 5 , 2 , 30 , 2026 \r\n\x1a' >"$hostile/DUEMARK.DTA"
run "$hostile" $today --due --format=json
e2e_expect "--due --format=json: status (past due)" "$status" 1
e2e_expect "--due --format=json: stderr" "$(cat "$err")" ""
cp "$out" "$E2E_META/due.json"
read_back=$("$E2E_PYTHON" - "$E2E_META/due.json" "$hostile/DUEMARK.DTA" <<'PYTHON'
import json, sys
document = json.loads(open(sys.argv[1], "rb").read().decode("utf-8"))
# The names as the file holds them, as code page 437 reads them.
names = [line.split(b", ")[0].strip(b'"').decode("cp437")
         for line in open(sys.argv[2], "rb").read().split(b"\r\n")[:7]]
bills = document["bills"]
assert document["today"] == "2026-12-22" and document["days"] == 7, document
assert [b["name"] for b in bills] == names[:6], ([b["name"] for b in bills], names)
assert [b["date"] for b in bills] == ["2026-12-01", "2026-12-22", "2026-12-23", "2026-12-24",
                                      "2026-12-25", "2026-12-25"], bills
assert [b["weekday"] for b in bills] == ["Tue", "Tue", "Wed", "Thu", "Fri", "Fri"], bills
assert [b["amount"] for b in bills] == [30, 450, 12.5, 0.5, 99, 0], bills
assert [b["amount_shown"] for b in bills] == ["$30.00", "$450.00", "$12.50", "$0.50", "$99.00",
                                              "$0.00"], bills
assert [b["state"] for b in bills] == ["past due", "past due"] + ["outstanding"] * 4, bills
assert [b["days_off"] for b in bills] == [-21, 0, 1, 2, 3, 3], bills
assert bills[1]["uid"] == "20261222-435C44-0@duemark", bills[1]
assert bills[2]["uid"] == "20261223-011B5B33316D-0@duemark", bills[2]
assert document["undated"] == [{"name": "BAD", "amount": 5, "amount_shown": "$5.00",
                                "stored_date": "2-30-2026"}], document["undated"]
assert document["totals"] == {"total_due": 597.0, "total_due_shown": "$597.00",
                              "past_due": 485.0, "past_due_shown": "$485.00"}, document["totals"]
assert "balance" not in document and "balance" not in bills[0]
print("ok")
PYTHON
)
e2e_expect "--due --format=json read back" "$read_back" "ok"

# CSV: the same bills, a header, CR LF, the name quoted where it must be.
run "$hostile" $today --due --format=csv
e2e_expect "--due --format=csv: status" "$status" 1
read_back=$("$E2E_PYTHON" - "$out" "$E2E_META/due.json" <<'PYTHON'
import csv, io, json, sys
data = open(sys.argv[1], "rb").read()
assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), data
rows = list(csv.DictReader(io.StringIO(data.decode("utf-8"), newline="")))
document = json.load(open(sys.argv[2], encoding="utf-8"))
bills = document["bills"] + document["undated"]
assert len(rows) == len(bills), rows
for row, bill in zip(rows, bills):
    for key in ("date", "weekday", "amount_shown", "state", "uid"):
        assert row[key] == str(bill.get(key, "no real date" if key == "state" else "")), (row, bill)
    assert float(row["amount"]) == bill["amount"], (row, bill)
assert rows[0]["name"] == 'A"B' and rows[4]["name"] == "X,Y", rows
print("ok")
PYTHON
)
e2e_expect "--due --format=csv read back" "$read_back" "ok"

# --paid: the record's names, quoted and with commas, CR and quotes.
printf '%s\r\n' 'paid_on,due_on,name,amount,uid' '2026-12-21,2026-12-20,"Q""R",12.5,20261220-512252-0@duemark' \
  '2026-12-22,,"a,b",450,' '2026-12-22,2026-12-01,"C\D",0.25,x@duemark' \
  '2026-10-01,2026-10-01,OLD,1,' >"$hostile/DUEMARK.PAID"
run "$hostile" $today --paid --format=json
e2e_expect "--paid --format=json: status" "$status" 0
read_back=$("$E2E_PYTHON" - "$out" <<'PYTHON'
import json, sys
document = json.loads(open(sys.argv[1], "rb").read().decode("utf-8"))
payments = document["payments"]
assert document["today"] == "2026-12-22" and document["days"] == 31, document
assert [p["name"] for p in payments] == ["C\\D", "a,b", 'Q"R'], payments
assert [p["paid_on"] for p in payments] == ["2026-12-22", "2026-12-22", "2026-12-21"], payments
assert [p["due_on"] for p in payments] == ["2026-12-01", None, "2026-12-20"], payments
assert [p["amount"] for p in payments] == [0.25, 450, 12.5], payments
assert [p["amount_shown"] for p in payments] == ["$0.25", "$450.00", "$12.50"], payments
assert [p["days_off"] for p in payments] == [0, 0, -1], payments
assert [p["uid"] for p in payments] == ["x@duemark", None, "20261220-512252-0@duemark"], payments
assert (document["total"], document["total_shown"]) == (462.75, "$462.75"), document
print("ok")
PYTHON
)
e2e_expect "--paid --format=json read back" "$read_back" "ok"

# The balance: the money left after each dated bill, past due first, the
# line that takes it below zero marked, the lowest and its day at the end;
# status 1 for that alone (nothing here is past due).
money=$E2E_ROOT/money
data_file "$money" "RNT, 450 , 12 , 24 , 2026" "GAS, 12.5 , 12 , 23 , 2026" "ZRO, 0 , 12 , 20 , 2026" \
  "TEL, 30 , 12 , 28 , 2026" "FAR, 99 , 3 , 1 , 2027"
want_out <<'TEXT'
2026-12-20 Sun ZRO   $0.00 2 days ago       $470.00
2026-12-23 Wed GAS  $12.50 in 1 day         $457.50
2026-12-24 Thu RNT $450.00 in 2 days          $7.50
2026-12-28 Mon TEL  $30.00 in 6 days        -$22.50 below zero
TOTAL DUE:   $591.50  PAST DUE:     $0.00
LOWEST BALANCE: -$22.50 on 2026-12-28 Mon
TEXT
check "--due --balance=470 (below zero)" 1 "$money" $today --due --balance=470
want_out <<'TEXT'
2026-12-20 Sun ZRO   $0.00 2 days ago       $500.00
2026-12-23 Wed GAS  $12.50 in 1 day         $487.50
2026-12-24 Thu RNT $450.00 in 2 days         $37.50
2026-12-28 Mon TEL  $30.00 in 6 days          $7.50
TOTAL DUE:   $591.50  PAST DUE:     $0.00
LOWEST BALANCE: $7.50 on 2026-12-28 Mon
TEXT
check "--due --balance=500 (enough)" 0 "$money" $today --due --balance=500
want_out <<'TEXT'
2026-12-20 Sun ZRO   $0.00 2 days ago        -$5.00
TOTAL DUE:   $591.50  PAST DUE:     $0.00
LOWEST BALANCE: -$5.00 on 2026-12-22 Tue
TEXT
check "--due=0 --balance=-5 (an overdraft, nothing to pay)" 1 "$money" $today --due=0 --balance=-5

run "$money" $today --due --balance=470 --format=json
e2e_expect "--balance in JSON: status" "$status" 1
read_back=$("$E2E_PYTHON" - "$out" <<'PYTHON'
import json, sys
document = json.loads(open(sys.argv[1], "rb").read().decode("utf-8"))
bills = document["bills"]
assert [b["balance"] for b in bills] == [470, 457.5, 7.5, -22.5], bills
assert [b["balance_shown"] for b in bills] == ["$470.00", "$457.50", "$7.50", "-$22.50"], bills
assert [b["below_zero"] for b in bills] == [False, False, False, True], bills
assert document["balance"] == {"start": 470, "start_shown": "$470.00", "lowest": -22.5,
                               "lowest_shown": "-$22.50", "lowest_on": "2026-12-28"}, document
print("ok")
PYTHON
)
e2e_expect "--balance in JSON read back" "$read_back" "ok"

# What does not go together, and values refused: status 2, nothing read.
for case in "--export=ics --format=json|--format is only for --due and --paid" \
  "--format=json|--format is only for --due and --paid" \
  "--paid --format=csv|--format=csv is only for --due; --paid takes --format=json" \
  "--due --format=xml|unknown report format 'xml' (only 'json' and 'csv')" \
  "--paid --balance=5|--balance is only for --due" \
  "--due --balance=1234567|--balance needs an amount of up to six digits and points, with a '-' before it if below zero, not '1234567'" \
  "--due --balance=-x|--balance needs an amount of up to six digits and points, with a '-' before it if below zero, not '-x'"; do
  IFS='|' read -r words message <<<"$case"
  read -r -a args <<<"$words"
  printf 'duemark: %s\nTry '\''duemark --help'\''.\n' "$message" | want_err
  check "$words" 2 "$money" $today "${args[@]}"
done
e2e_finish
