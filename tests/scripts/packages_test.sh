#!/usr/bin/env bash
# The set-up of a fresh machine (scripts/packages.sh): on a PATH that lacks
# the tools and with the files looked for under an empty scratch root, a fake
# apt-get, sudo and id record what they were asked. Then, on this machine,
# every probe is checked against the Debian package it stands for.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/packages.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/duemark-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

expect() {  # WHAT ACTUAL EXPECTED
  if [[ $2 != "$3" ]]; then
    printf 'FAIL %s\n  got:      %q\n  expected: %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# bin: the few programs the scripts use besides the tools, and the fakes.
bin=$scratch/bin sudo_bin=$scratch/sudo-bin tools=$scratch/tools full_root=$scratch/full-root
mkdir -p "$bin" "$sudo_bin" "$tools" "$full_root" "$scratch/empty-root"
for program in bash env dirname basename head true; do
  ln -s "$(type -P "$program")" "$bin/$program"
done
log=$scratch/log
cat >"$bin/apt-get" <<EOF
#!$BASH
echo "DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-} apt-get \$*" >>"$log"
exit \${FAKE_APT_STATUS:-0}
EOF
cat >"$bin/id" <<'EOF'
#!/usr/bin/env bash
echo "$FAKE_UID"
EOF
cat >"$sudo_bin/sudo" <<EOF
#!$BASH
echo "sudo \$*" >>"$log"
[[ \$FAKE_SUDO == ok ]] || { echo "sudo: a password is required" >&2; exit 1; }
[[ \$1 == -n ]] && shift
exec "\$@"
EOF
chmod +x "$bin/apt-get" "$bin/id" "$sudo_bin/sudo"
# tools: a stand-in for every command probed; full-root: every file probed.
for package in "${!PACKAGE_PROBE[@]}"; do
  read -r kind what <<<"${PACKAGE_PROBE[$package]}"
  if [[ $kind == command ]]; then
    printf '#!/bin/sh\n' >"$tools/$what" && chmod +x "$tools/$what"
  else
    mkdir -p "$full_root$(dirname "${what//\*/x}")" && : >"$full_root${what//\*/x}"
  fi
done

# One call of need_packages: its status, its stderr, what was run.
#   run_need UID SUDO ROOT PATH PACKAGE...    (SUDO: none, ok or password)
run_need() {
  local uid=$1 sudo=$2 root=$3 path=$4
  shift 4
  [[ $sudo != none ]] && path=$path:$sudo_bin
  : >"$log"
  FAKE_UID=$uid FAKE_SUDO=$sudo DUEMARK_PACKAGES_ROOT=$root PATH=$path \
    "$BASH" -c 'source "$1"; shift; need_packages "$@"' _ "$top/scripts/packages.sh" "$@" \
    2>"$scratch/stderr" >/dev/null
  status=$?
  stderr=$(<"$scratch/stderr")
  ran=$(<"$log")
}

empty=$scratch/empty-root
update="DEBIAN_FRONTEND=noninteractive apt-get update -q"
install="DEBIAN_FRONTEND=noninteractive apt-get install -y -q"

run_need 0 none "$full_root" "$bin:$tools" "${TEST_PACKAGES[@]}"
expect "everything there: status" "$status" 0
expect "everything there: nothing run" "$ran" ""

run_need 0 none "$empty" "$bin" "${RUN_PACKAGES[@]}"
expect "root: status" "$status" 0
expect "root: apt-get" "$ran" "$update"$'\n'"$install cmake ninja-build g++ libncurses-dev libacl1-dev libcurl4-openssl-dev libexpat1-dev"

# Only the missing ones, a command and a file: no tmux on PATH, no gtest.h.
rm "$tools/tmux" "$full_root/usr/include/gtest/gtest.h"
run_need 0 none "$full_root" "$bin:$tools" "${TEST_PACKAGES[@]}"
expect "some missing: apt-get" "$ran" "$update"$'\n'"$install libgtest-dev tmux"

run_need 1000 ok "$empty" "$bin" g++ faketime
expect "sudo without a password: status" "$status" 0
expect "sudo without a password: what ran" "$ran" "sudo -n true
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get update -q
$update
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -q g++ faketime
$install g++ faketime"

for sudo in password none; do
  run_need 1000 $sudo "$empty" "$bin" g++ faketime
  expect "sudo $sudo: status" "$status" 2
  expect "sudo $sudo: the command to type" "$(grep -x '  sudo apt-get .*' <<<"$stderr")" \
    "  sudo apt-get update && sudo apt-get install -y g++ faketime"
  expect "sudo $sudo: no apt-get" "$(grep apt-get "$log")" ""
done

FAKE_APT_STATUS=100 run_need 0 none "$empty" "$bin" cmake
expect "apt-get fails: status" "$status" 1
expect "apt-get fails: message" "${stderr##*$'\n'}" "apt-get could not install: cmake"

# Each command asks for its own list before it does anything else, and
# names itself, with its arguments, as the command to run again.
declare -A script_packages=(
  [scripts/run.sh -C bills]="${RUN_PACKAGES[*]}"
  [scripts/test.sh]="${TEST_PACKAGES[*]}"
  [scripts/test.sh --quick]="${QUICK_TEST_PACKAGES[*]}"
  [.ci/run]="${CI_PACKAGES[*]}"
  [scripts/fresh-machine.sh]="${FRESH_MACHINE_PACKAGES[*]}"
  [scripts/bench.sh]="${BENCH_PACKAGES[*]}"
  [scripts/screenshot.sh]="${SCREENSHOT_PACKAGES[*]}"
  [scripts/package.sh]="${PACKAGE_PACKAGES[*]}"
)
for command in "${!script_packages[@]}"; do
  read -r -a words <<<"$command"
  : >"$log"
  (cd "$scratch" && FAKE_UID=1000 DUEMARK_PACKAGES_ROOT=$empty PATH=$bin \
    "$BASH" "$top/${words[0]}" "${words[@]:1}" >/dev/null 2>"$scratch/stderr")
  expect "$command: status" "$?" 2
  expect "$command: the command to type" "$(grep -x '  sudo apt-get .*' "$scratch/stderr")" \
    "  sudo apt-get update && sudo apt-get install -y ${script_packages[$command]}"
  again=$(printf '%q ' "$top/${words[0]}" "${words[@]:1}")
  expect "$command: what to run again" "$(grep ' again:$' "$scratch/stderr")" \
    "Install them with this command, then run ${again% } again:"
done
# run.sh builds with JOBS parallel jobs, as test.sh does: a cmake that
# records its words and fails the build, so nothing is started after it.
mkdir -p "$scratch/cmake-bin"
cat >"$scratch/cmake-bin/cmake" <<EOF
#!$BASH
echo "cmake \$*" >>"$log"
[[ \$1 != --build ]]
EOF
chmod +x "$scratch/cmake-bin/cmake"
: >"$log"
(cd "$scratch" && JOBS=3 FAKE_UID=1000 DUEMARK_PACKAGES_ROOT=$full_root PATH=$scratch/cmake-bin:$bin:$tools \
  "$BASH" "$top/scripts/run.sh" >/dev/null 2>&1)
expect "run.sh with JOBS=3: the build" "$(grep -- '--build' "$log")" "cmake --build $top/build/release -j 3"
expect "the quick tests need the run.sh packages" "${QUICK_TEST_PACKAGES[*]:0:${#RUN_PACKAGES[*]}}" \
  "${RUN_PACKAGES[*]}"

# On this machine: each installed package's probe finds it, and what it
# finds belongs to that package or to one it depends on.
if command -v dpkg-query >/dev/null; then
  for package in "${!PACKAGE_PROBE[@]}"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || continue
    expect "$package installed: found" "$(missing_packages "$package")" ""
    read -r kind what <<<"${PACKAGE_PROBE[$package]}"
    if [[ $kind == command ]]; then path=/usr/bin/$what; else path=$(compgen -G "$what" | head -n 1); fi
    # Under a merged /usr, dpkg knows a command by the /bin name its package gave it.
    [[ $kind == command ]] && ! dpkg-query -S "$path" >/dev/null 2>&1 && path=/bin/$what
    owners=$(dpkg-query -S "$path" 2>/dev/null | sed 's/: .*//; s/:[a-z0-9]*//g; s/, /\n/g')
    depends=$(dpkg-query -W -f='${Pre-Depends}, ${Depends}' "$package" | sed 's/ *([^)]*)//g; s/:any//g; s/ *[,|] */\n/g')
    owned=no
    while read -r owner; do
      [[ -n $owner ]] && grep -qxF "$owner" <<<"$package"$'\n'"$depends" && owned=yes
    done <<<"$owners"
    expect "$package: $path is its own or a dependency's (owners: ${owners//$'\n'/ })" "$owned" yes
  done
fi

[[ $failures == 0 ]] && echo "packages.sh: all checks passed"
exit $((failures > 0))
