#!/usr/bin/env bash
# Builds and runs every test:
#   1. the unit, headless and end-to-end tests, warnings as errors;
#   2. the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. one end-to-end scenario under valgrind's memcheck;
#   4. the eight fuzzers for a bounded time each, from fuzz/corpus and fuzz/regressions;
#   5. the Debian package: built, its contents checked, unpacked and run, lintian.
# --quick does step 1 alone. FUZZ_SECONDS sets the fuzzers' time (default 60
# each); JOBS the parallel jobs (default: one per core). Installs the Debian
# packages the steps need first (see scripts/packages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case ${1:-} in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
source scripts/packages.sh
if $quick; then need_packages "${QUICK_TEST_PACKAGES[@]}"; else need_packages "${TEST_PACKAGES[@]}"; fi
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}

step() { printf '\n=== %s\n' "$*"; }

step "build and test"
# The benchmarks are built too (not run), so they keep compiling.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUEMARK_WERROR=ON \
  -DDUEMARK_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
if $quick; then
  step "quick tests passed"
  exit 0
fi

step "build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUEMARK_WERROR=ON \
  -DDUEMARK_SANITIZE=address,undefined >/dev/null
cmake --build build/sanitize -j "$jobs"
# The end-to-end tests preload libfaketime, which ASan would otherwise refuse.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

step "an end-to-end scenario under valgrind"
./scripts/valgrind-e2e.sh build/test/duemark

step "fuzzing, ${fuzz_seconds}s a target"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDUEMARK_FUZZ=ON -DDUEMARK_TESTS=OFF -DDUEMARK_SANITIZE=address,undefined >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_data_file fuzz_key_session fuzz_key_decoder \
  fuzz_payment_record fuzz_save_marker fuzz_dav_listing fuzz_server_tasks fuzz_command_line
for target in data_file key_session key_decoder payment_record save_marker dav_listing server_tasks \
    command_line; do
  work=$(mktemp -d)
  # New inputs go to a scratch folder; the seeds and the regressions in the
  # repository stay as they are.
  seeds=(fuzz/corpus/$target)
  [[ -d fuzz/regressions/$target ]] && seeds+=(fuzz/regressions/$target)
  build/fuzz/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crash-$target-" "$work" "${seeds[@]}" 2>&1 | tail -n 12
  rm -rf "$work"
done

step "the Debian package"
deb=$(JOBS=$jobs ./scripts/package.sh | tail -n 1)
tests/package/check_deb.sh "$deb"
step "all tests passed"
