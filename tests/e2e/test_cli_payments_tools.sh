#!/usr/bin/env bash
# The record of payments read by the tools its users have: --export=ledger
# as a journal that hledger and ledger take without an error, names of any
# bytes included, and --export=ics imported into khal twice, before and after
# a bill is paid: the event is updated, not doubled, and shows as cancelled,
# its alarm gone.
# The tools come with the full test command's packages; without them (the
# quick tests on a machine that lacks them) this test is skipped (77).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
for tool in hledger ledger khal; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed: skipped"; exit 77; }
done


# Names no account could hold as they are: a space, ":", ";", quotes and a
# line end, a code page 437 letter, nothing at all, and what one of them is
# escaped to.
printf '%s\r\n' 'paid_on,due_on,name,amount,uid' '2026-12-22,2026-12-22,RNT,450,u1' \
  '2026-12-23,,A B,12.345,' '2026-12-23,2026-12-20,"X:Y;""z""' '",1.234568E+07,u2' \
  $'2026-12-24,2026-12-24,\x82,.5,u3' '2026-12-24,2026-12-24,,5,u4' \
  '2026-12-24,2026-12-24,A_20B,1,u5' >"$E2E_WORK/DUEMARK.PAID"
cli_run 2026-12-25 --export=ledger
e2e_expect "--export=ledger: status" "$status" 0
cp "$out" "$E2E_META/bills.journal"
e2e_expect "the journal's first transaction" "$(head -n 4 "$E2E_META/bills.journal")" \
"2026-12-22 RNT paid  ; due 2026-12-22
    expenses:bills:RNT  \$450.00
    assets:bank"
hledger -f "$E2E_META/bills.journal" print >"$E2E_META/print" 2>&1 ||
  e2e_fail "hledger print: $(cat "$E2E_META/print")"
e2e_expect "hledger print: transactions" "$(grep -c '^2026-' "$E2E_META/print")" 6
balance="       \$-12346148.85  assets:bank
              \$12.35  expenses:bills:A_20B
               \$1.00  expenses:bills:A_5F20B
             \$450.00  expenses:bills:RNT
        \$12345680.00  expenses:bills:X_3AY_3B_22z_22_0D_0A
               \$5.00  expenses:bills:_
               \$0.50  expenses:bills:_82"
e2e_expect "hledger balance" \
  "$(hledger -f "$E2E_META/bills.journal" balance --flat --no-total 2>&1)" "$balance"
e2e_expect "ledger balance" \
  "$(ledger -f "$E2E_META/bills.journal" balance --flat --no-total 2>&1)" "$balance"

# khal with a configuration of its own, in a throwaway home.
export HOME=$E2E_ROOT/home
mkdir -p "$HOME/calendar"
cat >"$E2E_ROOT/khal.conf" <<CONF
[calendars]
[[bills]]
path = $HOME/calendar
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[sqlite]
path = $E2E_ROOT/khal.db
CONF
khal_import() {
  khal -c "$E2E_ROOT/khal.conf" import --batch -a bills "$1" >"$E2E_META/khal" 2>&1 ||
    e2e_fail "khal import: $(cat "$E2E_META/khal")"
}
khal_list() { khal -c "$E2E_ROOT/khal.conf" list 2026-12-20 2026-12-31 2>&1; }
printf 'RNT, 450 , 12 , 22 , 2026 \r\nGAS, 12.5 , 12 , 23 , 2026 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
rm "$E2E_WORK/DUEMARK.PAID"
cli_run 2026-12-21 --export=ics
cp "$out" "$E2E_META/due.ics"
khal_import "$E2E_META/due.ics"
e2e_expect "khal after the first import" "$(khal_list)" \
"Tuesday, 2026-12-22
 RNT \$450.00 ⏰ :: Bill RNT, \$450.00, due Tue 2026-12-22
Wednesday, 2026-12-23
 GAS \$12.50 ⏰ :: Bill GAS, \$12.50, due Wed 2026-12-23"

# RNT paid on 22 December, as a save records it.
printf 'GAS, 12.5 , 12 , 23 , 2026 \r\n\x1a' >"$E2E_WORK/DUEMARK.DTA"
printf 'paid_on,due_on,name,amount,uid\r\n2026-12-22,2026-12-22,RNT,450,20261222-524E54-0@duemark\r\n' \
  >"$E2E_WORK/DUEMARK.PAID"
cli_run 2026-12-22 --export=ics
cp "$out" "$E2E_META/paid.ics"
khal_import "$E2E_META/paid.ics"
e2e_expect "khal after the second import" "$(khal_list)" \
"Tuesday, 2026-12-22
CANCELLED  RNT \$450.00 paid :: Bill RNT, \$450.00, due Tue 2026-12-22, paid 2026-12-22
Wednesday, 2026-12-23
 GAS \$12.50 ⏰ :: Bill GAS, \$12.50, due Wed 2026-12-23"
e2e_expect "events in khal's calendar" "$(ls "$HOME/calendar" | wc -l)" 2
e2e_finish
