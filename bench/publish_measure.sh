#!/usr/bin/env bash
# --publish of 1,000 bills to a local radicale (http, on a free port of
# 127.0.0.1): the first run, then the run after one amount changed. The
# requests are counted in radicale's own log; the seconds are wall time,
# start to exit. Where the first run's time goes: the CPU time of the
# publisher (user + system) beside the server's, and the floor, the same
# requests (the listing, then a PUT of each event the first run stored,
# If-None-Match: *) into an empty calendar by curl, one process a request,
# and by four such loops at once. Prints NAME<TAB>VALUE lines for
# bench/figures_table.awk.
#   bench/publish_measure.sh DUEMARK [RUNS]   (RUNS: the changed run's repetitions)
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runs=${2:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/duemark-publish-bench.XXXXXX")
source "$(dirname "$0")/local_radicale.sh"
url=http://127.0.0.1:$port/alice/bills/
/usr/bin/python3 - "$url" <<'PY'
import base64, sys, urllib.request
request = urllib.request.Request(sys.argv[1], method="MKCALENDAR")
request.add_header("Authorization", "Basic " + base64.b64encode(b"alice:bench").decode())
urllib.request.urlopen(request)
PY

# 1,000 bills, 40 names over 25 days from tomorrow.
bills() {
  local first=$1 i
  for ((i = 0; i < 1000; i++)); do
    local amount=$((10 + i))
    ((i == 0)) && amount=$first
    printf 'B%02d, %d , %s \r\n' $((i % 40)) "$amount" "$(date -d "+$((1 + i % 25)) days" '+%-m , %-d , %Y')"
  done
  printf '\x1a'
}
bills 10 >"$work/data/DUEMARK.DTA"

requests() { grep -c ' request for ' "$work/server.log" || true; }
# The server's CPU time so far (user + system), in milliseconds.
server_cpu_ms() {
  local stat
  stat=$(cat "/proc/$server/stat")
  read -r -a fields <<<"${stat##*) }"
  echo $(((fields[11] + fields[12]) * 1000 / $(getconf CLK_TCK)))
}
# publish: one run; its milliseconds, the requests radicale saw, and
# the CPU milliseconds of the publisher and of the server.
publish() {
  local before start end server_before
  before=$(requests)
  server_before=$(server_cpu_ms)
  start=$(date +%s%N)
  (cd "$work/data" && HOME=$work/home /usr/bin/time -f '%U %S' -o "$work/cpu" "$program" \
    --publish="$url" >"$work/out" 2>&1) ||
    { echo "publish_measure: the publish failed: $(cat "$work/out")" >&2; exit 1; }
  end=$(date +%s%N)
  ms=$(((end - start) / 1000000))
  made=$(($(requests) - before))
  client_cpu=$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/cpu")
  server_cpu=$(($(server_cpu_ms) - server_before))
}
publish
printf 'publish_first_ms\t%s\npublish_first_requests\t%s\n' "$ms" "$made"
printf 'publish_first_client_cpu_ms\t%s\npublish_first_server_cpu_ms\t%s\n' "$client_cpu" \
  "$server_cpu"

# The floor: what the first run stored, sent again by curl into an empty
# calendar NAME by LOOPS loops at once, each request a curl of its own.
events=("$work"/store/collection-root/alice/bills/*.ics)
curl_floor() {
  local name=$1 loops=$2 start end server_before
  /usr/bin/python3 - "http://127.0.0.1:$port/alice/$name/" <<'PY'
import base64, sys, urllib.request
request = urllib.request.Request(sys.argv[1], method="MKCALENDAR")
request.add_header("Authorization", "Basic " + base64.b64encode(b"alice:bench").decode())
urllib.request.urlopen(request)
PY
  server_before=$(server_cpu_ms)
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S' -o "$work/cpu" bash -c '
    base=$1 loops=$2; shift 2
    curl -sf -u alice:bench -X PROPFIND -H "Depth: 1" -o /dev/null "$base" || exit 1
    pids=()
    for ((loop = 0; loop < loops; loop++)); do
      for ((i = loop; i < $#; i += loops)); do
        event=${@:i+1:1}
        curl -sf -u alice:bench -X PUT -H "If-None-Match: *" \
          -H "Content-Type: text/calendar; charset=utf-8" --data-binary "@$event" \
          -o /dev/null "$base${event##*/}" || exit 1
      done &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || exit 1; done' \
    floor "http://127.0.0.1:$port/alice/$name/" "$loops" "${events[@]}" ||
    { echo "publish_measure: the curl floor failed" >&2; exit 1; }
  end=$(date +%s%N)
  ms=$(((end - start) / 1000000))
  client_cpu=$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/cpu")
  server_cpu=$(($(server_cpu_ms) - server_before))
}
curl_floor floor 1
printf 'publish_floor_ms\t%s\npublish_floor_events\t%s\n' "$ms" "${#events[@]}"
printf 'publish_floor_client_cpu_ms\t%s\npublish_floor_server_cpu_ms\t%s\n' "$client_cpu" \
  "$server_cpu"
curl_floor floor4 4
printf 'publish_floor4_ms\t%s\npublish_floor4_server_cpu_ms\t%s\n' "$ms" "$server_cpu"
# The changed run, RUNS times: the amount of the first bill alternates.
times=()
for ((run = 0; run < runs; run++)); do
  bills $((11 + run % 2)) >"$work/data/DUEMARK.DTA"
  publish
  times+=("$ms")
  grep -q ': 0 new, 1 changed, 0 removed, 999 unchanged$' "$work/out" ||
    { echo "publish_measure: unexpected: $(cat "$work/out")" >&2; exit 1; }
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
printf 'publish_change_ms\t%s\npublish_change_requests\t%s\n' "$median" "$made"
