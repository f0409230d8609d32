#!/usr/bin/env bash
# --sync of 1,000 bills with a local radicale's task list (http, on a free
# port of 127.0.0.1): the first sync (not a figure: it fills the list),
# then RUNS syncs with nothing changed, and RUNS with 10 tasks ticked off
# on the server before each (through the list's own HTTP, as a phone
# would), each of which records them here and puts the 10 tasks back
# completed. The requests are counted in radicale's own log; the seconds
# are wall time, start to exit. Prints NAME<TAB>VALUE lines for
# bench/figures_table.awk.
#   bench/sync_measure.sh DUEMARK [RUNS]
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runs=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/duemark-sync-bench.XXXXXX")
source "$(dirname "$0")/local_radicale.sh"
url=http://127.0.0.1:$port/alice/tasks/
# The phone's side: the list made (VTODO only), and N open tasks ticked.
phone() {
  /usr/bin/python3 - "$url" "$@" <<'PY'
import base64, re, sys, urllib.request
url, command = sys.argv[1], sys.argv[2]
auth = "Basic " + base64.b64encode(b"alice:bench").decode()
def ask(method, target, body=None, headers=()):
    request = urllib.request.Request(target, data=body, method=method)
    request.add_header("Authorization", auth)
    for name, value in headers:
        request.add_header(name, value)
    with urllib.request.urlopen(request) as answer:
        return answer.read().decode()
if command == "mktasks":
    ask("MKCALENDAR", url, b'<?xml version="1.0" encoding="utf-8"?><C:mkcalendar xmlns:D="DAV:" '
        b'xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop><C:supported-calendar-component-set>'
        b'<C:comp name="VTODO"/></C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>',
        [("Content-Type", "application/xml")])
    sys.exit()
names = re.findall(r"<href>([^<]*(?:@|%40)duemark\.ics)</href>", ask("PROPFIND", url, None, [("Depth", "1")]))
ticked = 0
for name in sorted(names):
    target = url.split("/alice/")[0] + name.replace("%40", "@")
    text = ask("GET", target)
    if "STATUS:NEEDS-ACTION" not in text:
        continue
    text = text.replace("STATUS:NEEDS-ACTION", "STATUS:COMPLETED\r\nCOMPLETED:20270101T120000Z")
    ask("PUT", target, text.encode(), [("Content-Type", "text/calendar")])
    ticked += 1
    if ticked == int(sys.argv[3]):
        break
PY
}
phone mktasks

# 1,000 bills, 40 names over 25 days from tomorrow.
for ((i = 0; i < 1000; i++)); do
  printf 'B%02d, %d , %s \r\n' $((i % 40)) $((10 + i)) "$(date -d "+$((1 + i % 25)) days" '+%-m , %-d , %Y')"
done >"$work/data/DUEMARK.DTA"
printf '\x1a' >>"$work/data/DUEMARK.DTA"

requests() { grep -c ' request for ' "$work/server.log" || true; }
# sync EXPECTED: one run, which must end with EXPECTED; its milliseconds
# and the requests radicale saw.
sync_once() {
  local before start end
  before=$(requests)
  start=$(date +%s%N)
  (cd "$work/data" && HOME=$work/home "$program" --sync="$url" >"$work/out" 2>&1) ||
    { echo "sync_measure: the sync failed: $(cat "$work/out")" >&2; exit 1; }
  end=$(date +%s%N)
  ms=$(((end - start) / 1000000))
  made=$(($(requests) - before))
  grep -q "$1\$" "$work/out" || { echo "sync_measure: unexpected: $(cat "$work/out")" >&2; exit 1; }
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
sync_once ': 0 paid here, 1000 new, 0 changed, 0 removed, 0 unchanged'
times=()
for ((run = 0; run < runs; run++)); do
  sync_once ': 0 paid here, 0 new, 0 changed, 0 removed, 1000 unchanged'
  times+=("$ms")
done
printf 'sync_same_ms\t%s\nsync_same_requests\t%s\n' "$(median "${times[@]}")" "$made"
times=()
for ((run = 0; run < runs; run++)); do
  phone tick 10
  sync_once ': 10 paid here, 0 new, 10 changed, 0 removed, [0-9]* unchanged'
  times+=("$ms")
done
printf 'sync_ticks_ms\t%s\nsync_ticks_requests\t%s\n' "$(median "${times[@]}")" "$made"
