#!/usr/bin/env bash
# The export's reminders as Debian's khal takes them: imported into a
# throwaway khal configuration without an error or a warning, each event
# listed with khal's alarm mark, the stored event keeping the trigger asked
# for; --remind=0 gives events without one. Skipped (77) where khal is not
# installed: the quick tests do not install it, the full test command does.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v khal >/dev/null || { echo "e2e: khal is not installed; skipped"; exit 77; }
preload=$(e2e_faketime_library) || { echo "e2e: libfaketime is not installed" >&2; exit 2; }

write_dta "RNT, 450 , 12 , 22 , 2026 " "GAS, 12.5 , 12 , 23 , 2026 " "GAS, 7 , 12 , 23 , 2026 " \
  >"$E2E_WORK/DUEMARK.DTA"
# export NAME ARGS...: the export of 22 December 2026 into NAME.ics.
export_to() {
  local name=$1
  shift
  (cd "$E2E_WORK" && TZ=UTC LD_PRELOAD="$preload" FAKETIME="@2026-12-22 12:00:00" \
    "$E2E_PROGRAM" --export=ics "$@" >"$E2E_META/$name.ics" 2>"$E2E_META/$name.err")
  e2e_expect "--export=ics $*: status" "$?" 0
  e2e_expect "--export=ics $*: stderr" "$(cat "$E2E_META/$name.err")" ""
}
export_to three
export_to week --remind=7
export_to none --remind=0

# khal's configuration, database and calendars all under the test's root.
home=$E2E_ROOT/khal
mkdir -p "$home"/{three,week,none}
{
  echo "[calendars]"
  for name in three week none; do printf '[[%s]]\npath = %s\n' "$name" "$home/$name"; done
  printf '[locale]\ndateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\n'
} >"$home/config"
in_khal() {
  HOME=$home XDG_CONFIG_HOME=$home/config.d XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    TZ=UTC LANG=C.UTF-8 khal -c "$home/config" "$@"
}
for name in three week none; do
  in_khal import --batch -a "$name" "$E2E_META/$name.ics" >"$E2E_META/import.out" 2>&1
  e2e_expect "khal import of the $name export: status" "$?" 0
  e2e_expect "khal import of the $name export: what it said" "$(cat "$E2E_META/import.out")" ""
done
e2e_expect "khal's list" "$(in_khal list --day-format '' \
  --format '{calendar}|{start-date}|{title}|{alarm-symbol}' 2026-12-20 10d 2>&1 | sort)" \
"none|2026-12-22|RNT \$450.00|
none|2026-12-23|GAS \$12.50|
none|2026-12-23|GAS \$7.00|
three|2026-12-22|RNT \$450.00| ⏰
three|2026-12-23|GAS \$12.50| ⏰
three|2026-12-23|GAS \$7.00| ⏰
week|2026-12-22|RNT \$450.00| ⏰
week|2026-12-23|GAS \$12.50| ⏰
week|2026-12-23|GAS \$7.00| ⏰"
# What khal stored: an event a file, each with the trigger it was given.
for name in three week none; do
  e2e_expect "khal's $name calendar: files" "$(ls "$home/$name" | wc -l)" 3
done
e2e_expect "khal's stored triggers" \
  "$(cd "$home" && grep -h '^TRIGGER' three/* week/* | tr -d '\r' | sort | uniq -c | tr -s ' ')" \
  " 3 TRIGGER:-P3D
 3 TRIGGER:-P7D"
e2e_expect "khal's stored alarms" "$(cat "$home"/none/* | grep -c VALARM)" 0
e2e_finish
