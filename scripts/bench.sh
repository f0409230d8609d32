#!/usr/bin/env bash
# Builds the benchmarks (Release) in build/bench and prints one table of the
# program's speed and size: start-up, start and quit, bytes sent to the
# terminal, key-to-screen latency, idle CPU in cursor mode, peak memory, and
# load plus page drawing for 100, 10,000 and 100,000 bills, the start with
# 100,000 in turn with the floor program sending the same bytes; --due and
# --export=ics (without and with its alarms) on 100,000 bills, and --paid
# and --export=ledger over 100,000 payments, and --add of one bill (the
# save), start to exit, each in turn with its floor program
# (bench/floor_report.c for the bills', bench/floor_payments.c for the
# payments') once it is shown to write the same bytes; --publish of 1,000
# bills to a local radicale, the first time and after one change; --sync of
# 1,000 bills with nothing changed and with 10 ticks to take back.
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
  floor_report floor_payments >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/duemark-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/program_measure" "$build/duemark" "${measure_args[@]}" \
  --start-floor "$build/bench/floor_report" >"$work/program.tsv"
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
# A save: both add the same bill to copies of the file, which must then
# hold the same bytes.
same_save_as_floor() {
  local who
  for who in duemark floor; do
    mkdir -p "$work/save-$who"
    cp "$work/cli/DUEMARK.DTA" "$work/save-$who/"
  done
  "$build/duemark" --directory="$work/save-duemark" "$@" >/dev/null
  "$build/bench/floor_report" --directory="$work/save-floor" "$@"
  cmp "$work/save-duemark/DUEMARK.DTA" "$work/save-floor/DUEMARK.DTA" >&2 || {
    echo "bench.sh: the floor program's save of $* differs from duemark's" >&2
    return 1
  }
  rm -rf "$work/save-duemark" "$work/save-floor"
}
same_save_as_floor --add NEW 12.34 2026-12-31
mkdir "$work/cli/payments"
"$build/bench/cli_measure" --write-payments 100000 "$work/cli/payments/DUEMARK.PAID"
# The same check for the record's reports and their floor.
same_as_payments_floor() {
  "$build/duemark" --directory="$work/cli/payments" "$@" >"$work/duemark.out" || true
  "$build/bench/floor_payments" --directory="$work/cli/payments" "$@" >"$work/floor.out" || true
  cmp -s "$work/duemark.out" "$work/floor.out" && return 0
  echo "bench.sh: the payments floor program's $* differs from duemark's:" >&2
  cmp "$work/duemark.out" "$work/floor.out" >&2
  return 1
}
same_as_payments_floor --paid=3650
same_as_payments_floor --export=ledger
"$build/bench/cli_measure" "$build/duemark" "$work/cli" --runs "$cli_runs" \
  --floor "$build/bench/floor_report" --payments-floor "$build/bench/floor_payments" \
  >>"$work/program.tsv"
"$top/bench/publish_measure.sh" "$build/duemark" "$publish_runs" >>"$work/program.tsv"
"$top/bench/sync_measure.sh" "$build/duemark" "$publish_runs" >>"$work/program.tsv"
"$build/bench/page_bench" --benchmark_filter='BM_LoadAndDraw/.*/1$' \
  --benchmark_min_time="$bench_min_time" --benchmark_format=csv >"$work/page.csv" 2>/dev/null

awk -F'\t' -v pagefile="$work/page.csv" -f "$top/bench/figures_table.awk" "$work/program.tsv"
