#!/usr/bin/env bash
# A line another program adds to DUEMARK.DTA while --add flushes its new
# file (the flush held back by strace's fault injection) is kept: --add
# refuses with status 1 and adds nothing, as for a change made before. Once
# nothing changes meanwhile, the same --add goes through.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
source "$E2E_LIB_DIR/cli.sh"
command -v strace >/dev/null || { echo "e2e: strace is not installed" >&2; exit 2; }

dir=$E2E_ROOT/bills
mkdir -p "$dir"
printf 'RNT, 450 , 1 , 1 , 2026 \r\n' >"$dir/DUEMARK.DTA"  # no Ctrl-Z: a line added after it is read
theirs="TEL, 30 , 1 , 20 , 2026 "

# --add with its first fsync(2), the new file's, held back for 5 s. (A
# sanitizer build's leak check cannot run under ptrace.)
(cd "$dir" && exec env TZ=UTC LANG=C.UTF-8 strace -f -qq -o /dev/null -e trace=fsync \
  -e inject=fsync:delay_enter=5000000:when=1 -E LD_PRELOAD="$preload" \
  -E FAKETIME="@2026-01-02 12:00:00" -E ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$program" --add GAS 12 2026-01-25 </dev/null >"$out" 2>"$err") &
adding=$!
# Once the new file is there, its flush is being held back.
for ((i = 0; i < 200; i++)); do
  compgen -G "$dir/.DUEMARK.DTA.*.tmp" >/dev/null && break
  sleep 0.05
done
compgen -G "$dir/.DUEMARK.DTA.*.tmp" >/dev/null || e2e_fail "no new file was written"
printf '%s\r\n' "$theirs" >>"$dir/DUEMARK.DTA"
cp "$dir/DUEMARK.DTA" "$E2E_META/theirs"
wait "$adding"
status=$?
kill -0 "$adding" 2>/dev/null && e2e_fail "--add is still running"
e2e_expect "--add during the flush: exit status" "$status" 1
e2e_expect "--add during the flush: stdout" "$(cat "$out")" ""
e2e_expect "--add during the flush: stderr" "$(cat "$err")" \
  "duemark: DUEMARK.DTA was changed by another program; nothing was added"
cmp -s "$dir/DUEMARK.DTA" "$E2E_META/theirs" ||
  e2e_fail "the other program's line is lost: $(od -c "$dir/DUEMARK.DTA" | tail -4)"
e2e_expect "files in the directory" "$(ls -A "$dir")" "DUEMARK.DTA"

want_out <<'TEXT'
2026-01-25 Sun GAS  $12.00 in 23 days
TEXT
check "--add again" 0 "$dir" 2026-01-02 --add GAS 12 2026-01-25
loaded=$(tr -d '\0\032' <"$dir/DUEMARK.DTA")
e2e_expect "the bills after it" "$loaded" \
  "$(printf 'RNT, 450 , 1 , 1 , 2026 \r\n%s\r\nGAS, 12 , 1 , 25 , 2026 \r' "$theirs")"
e2e_finish
