#!/usr/bin/env bash
# Builds the benchmarks (Release) in build/bench and prints one table of the
# program's speed and size: start-up, start and quit, bytes sent to the
# terminal, key-to-screen latency, idle CPU in cursor mode, peak memory, and
# load plus page drawing for 100, 10,000 and 100,000 bills; --due and
# --export=ics (without and with its alarms) on 100,000 bills, and --paid
# over 10,000 payments, start to exit, the bills' cases in turn with the
# floor program (bench/floor_report.c) once it is shown to write the same
# bytes; --publish of 1,000 bills to a local radicale, the first time and
# after one change; --sync of 1,000 bills with nothing changed and with 10
# ticks to take back.
#
#   scripts/bench.sh           the full run (about a minute and a half)
#   scripts/bench.sh --quick   fewer repetitions and 2 s of idle, for a look
#
# Needs what run.sh needs plus libbenchmark-dev and libvterm-dev, and installs
# what is missing first (see scripts/packages.sh). Not part of the test command.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build/bench"
measure_args=()
bench_min_time=0.5
cli_runs=20
publish_runs=9
case ${1:-} in
  --quick) measure_args=(--quick); bench_min_time=0.1; cli_runs=5; publish_runs=3 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
source "$top/scripts/packages.sh"
need_packages "${BENCH_PACKAGES[@]}"
# The measured program works in the folders made here, not in the user's.
unset DUEMARK_DIR

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUEMARK_BENCH=ON \
  -DDUEMARK_TESTS=OFF >/dev/null
cmake --build "$build" --target duemark duemark-publish page_bench program_measure cli_measure \
  floor_report >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/duemark-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/program_measure" "$build/duemark" "${measure_args[@]}" >"$work/program.tsv"
mkdir "$work/cli"
"$build/bench/program_measure" --write-data 100000 "$work/cli/DUEMARK.DTA"
# The floor must write duemark's bytes. The export's DTSTAMP is the time of
# the run: a pair that straddles a second is made again, once.
same_as_floor() {
  local try
  for try in 1 2; do
    "$build/duemark" --directory="$work/cli" "$@" >"$work/duemark.out" || true
    "$build/bench/floor_report" --directory="$work/cli" "$@" >"$work/floor.out" || true
    cmp -s "$work/duemark.out" "$work/floor.out" && return 0
  done
  echo "bench.sh: the floor program's $* differs from duemark's:" >&2
  cmp "$work/duemark.out" "$work/floor.out" >&2
  return 1
}
same_as_floor --due
same_as_floor --export=ics --remind=0
same_as_floor --export=ics
mkdir "$work/cli/payments"
"$build/bench/cli_measure" --write-payments 10000 "$work/cli/payments/DUEMARK.PAID"
"$build/bench/cli_measure" "$build/duemark" "$work/cli" --runs "$cli_runs" \
  --floor "$build/bench/floor_report" >>"$work/program.tsv"
"$top/bench/publish_measure.sh" "$build/duemark" "$publish_runs" >>"$work/program.tsv"
"$top/bench/sync_measure.sh" "$build/duemark" "$publish_runs" >>"$work/program.tsv"
"$build/bench/page_bench" --benchmark_filter='BM_LoadAndDraw/.*/1$' \
  --benchmark_min_time="$bench_min_time" --benchmark_format=csv >"$work/page.csv" 2>/dev/null

awk -F'\t' -v pagefile="$work/page.csv" -f "$top/bench/figures_table.awk" "$work/program.tsv"
