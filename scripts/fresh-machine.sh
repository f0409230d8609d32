#!/usr/bin/env bash
# Follows the README on a fresh Debian machine, as a newcomer would: a
# minbase root (mmdebstrap, this machine's apt sources, git and
# ca-certificates added, nothing else) gets a clone of the current commit,
# and there, as root, ./scripts/run.sh runs on a pseudo-terminal, is
# answered with 0 and must end with ">END DUEMARK" and status 0; then
# ./scripts/package.sh builds the Debian package there, which apt-get
# installs on a second fresh root, where `duemark --help`, `duemark --due`
# and `duemark --publish` to a closed port must end with 0, 0 and 2; then the
# test command runs. Each step's time is printed, and the first error of a
# step that fails; the whole output of each step is kept in
# build/fresh-machine/.
#
#   scripts/fresh-machine.sh [--quick]    --quick: ./scripts/test.sh --quick inside
#
# The root is made once and kept as a tarball in ~/.cache/duemark-fresh-root
# (FRESH_ROOT_CACHE names another folder); a change of the apt sources makes
# a new one. JOBS is passed on to the commands inside. Needs root. Every
# mount is made in a private mount and process namespace, so the kernel
# takes them all away, and ends what still runs there, whichever way the
# script ends. Exit status 0: both commands passed; 1: one failed; 77: this
# machine cannot make such a root (the reason is printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

clock() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
report() { printf '%-36s %s\n' "$1:" "$2"; }  # STEP WHAT-HAPPENED

if [[ ${1:-} == --inside ]]; then
  # In the namespaces: the root gets the machine's devices, processes and
  # system folders, then each command runs in it as a newcomer's shell would.
  root=$2 logs=$3 test_command=$4 second=$5
  for machine in "$root" "$second"; do
    mount --bind "$machine" "$machine"  # a root of its own, as a machine's / is
    mount --rbind /dev "$machine/dev"
    mount -t proc proc "$machine/proc"
    mount --rbind /sys "$machine/sys"
    mount -o remount,bind,ro "$machine/sys"
  done
  # A newcomer's shell, the command to follow: in the root with the clone,
  # and in the second root, which gets only the package.
  login=(env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm-256color
    ${JOBS:+JOBS=$JOBS} bash -c)
  newcomer=(chroot "$root" "${login[@]}")
  user=(chroot "$second" "${login[@]}")

  step() {  # NAME LOG COMMAND...: its time, or its first error
    local name=$1 log=$logs/$2 start=$SECONDS code=0
    shift 2
    "$@" >"$log" 2>&1 || code=$?
    if ((code == 0)); then
      report "$name" "passed in $(clock $((SECONDS - start)))"
      return 0
    fi
    report "$name" "FAILED (status $code) after $(clock $((SECONDS - start))); its first error \
(all in ${log#"$top"/}):"
    first_error "$log" | sed 's/^/    /'
    return 1
  }
  # The first line that reads as an error and what follows it, else the end.
  first_error() {
    local text at
    text=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r$//' "$1")
    at=$(grep -n -m 1 -E '\*\*\*(Failed|Timeout|Exception)|^FAILED:|CMake Error|error:|^E: |could not install|command not found|Could NOT|never showed|no end within' \
      <<<"$text" | cut -d: -f1) || true
    if [[ -n $at ]]; then sed -n "${at},$((at + 12))p" <<<"$text"; else tail -n 12 <<<"$text"; fi
  }
  run_and_quit() {
    /usr/bin/python3 "$top/scripts/type_on_pty.py" "SELECT: " 0 1800 \
      "${newcomer[@]}" 'cd /root/duemark && ./scripts/run.sh' || return
    grep -qF '>END DUEMARK' "$logs/run.log" || { echo; echo '">END DUEMARK" never showed'; return 1; }
  }
  # The README's package line, the package carried to the second root.
  package() {
    "${newcomer[@]}" 'cd /root/duemark && ./scripts/package.sh' || return
    cp "$root"/root/duemark/build/package/duemark_*.deb "$second/root/"
  }
  # There: installed as the README says, then run where no bills are.
  installed() {
    "${user[@]}" '
      cd /root && apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./duemark_*.deb ||
        exit
      cd "$(mktemp -d)"
      duemark --help >/dev/null; help=$?
      duemark --due; due=$?
      duemark --publish=http://127.0.0.1:1/bills/; publish=$?
      echo "exit statuses: --help $help, --due $due, --publish to a closed port $publish"
      [[ $help/$due/$publish == 0/0/2 ]] || { echo "FAILED: wanted 0, 0 and 2"; exit 1; }'
  }
  status=0
  step "./scripts/run.sh, answered 0" run.log run_and_quit || status=1
  { step "./scripts/package.sh" package.log package &&
    step "the package on a second fresh root" installed.log installed; } || status=1
  step "$test_command" test.log timeout 3600 "${newcomer[@]}" \
    "cd /root/duemark && $test_command </dev/null" || status=1
  # What the tests left running is ended with the namespace; its mounts
  # go now, whatever still uses them.
  umount --recursive --lazy "$root"
  umount --recursive --lazy "$second"
  exit "$status"
fi

test_command=./scripts/test.sh
case ${1:-} in
  --quick) test_command="./scripts/test.sh --quick" ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
source "$top/scripts/packages.sh"
need_packages "${FRESH_MACHINE_PACKAGES[@]}"
cannot() { echo "fresh-machine: this machine cannot make a fresh root: $*; skipped" >&2; exit 77; }
[[ $(id -u) == 0 ]] || cannot "it takes root (chroot, mounts)"
# unshare's child is pid 1 of the new process namespace: when it ends, so
# does every process there, and the mounts go. unshare ends its child when
# it ends, and it ends when this script does, even by SIGKILL.
namespaces=(setpriv --pdeathsig KILL unshare --mount --pid --fork --kill-child --propagation private)
why=$("${namespaces[@]}" true 2>&1) || cannot "no private mount namespace ($why)"

started=$SECONDS
commit=$(git -C "$top" rev-parse HEAD)
[[ -z $(git -C "$top" status --porcelain --untracked-files=no) ]] ||
  echo "fresh-machine: uncommitted changes are not tried, only commit $commit" >&2

# The cached root: this machine's release, architecture and apt sources.
. /etc/os-release
suite=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -s $file ]] && grep -q '^[^#]' "$file" && sources+=("$file")
done
[[ ${#sources[@]} -gt 0 ]] || cannot "no apt sources in /etc/apt"
options=(--variant=minbase --include=git,ca-certificates)
proxy=
eval "$(apt-config shell proxy Acquire::http::Proxy)"
[[ -n $proxy ]] && options+=("--aptopt=Acquire::http::Proxy \"$proxy\"")
key=$( (echo "$suite $(dpkg --print-architecture) ${options[*]}"; cat "${sources[@]}") | sha256sum | cut -c1-16)
cache=${FRESH_ROOT_CACHE:-$HOME/.cache/duemark-fresh-root}
tarball=$cache/$suite-$(dpkg --print-architecture)-$key.tar
logs=$top/build/fresh-machine
rm -rf "$logs" && mkdir -p "$logs" "$cache"
start=$SECONDS
if [[ -f $tarball ]]; then
  report "the root ($suite minbase)" "from ${tarball/#"$HOME"/\~}"
else
  partial=$cache/partial-$(basename "$tarball")  # mmdebstrap writes a tarball for a .tar name
  rm -f "$partial"
  # In the namespaces too, so that its mounts go however it ends.
  if ! "${namespaces[@]}" mmdebstrap "${options[@]}" "$suite" "$partial" "${sources[@]}" \
    >"$logs/mmdebstrap.log" 2>&1; then
    rm -f "$partial"
    cannot "mmdebstrap failed: $(grep -m 1 -E '^E:' "$logs/mmdebstrap.log" || tail -n 1 "$logs/mmdebstrap.log")"
  fi
  mv "$partial" "$tarball"
  report "the root ($suite minbase)" "made in $(clock $((SECONDS - start))), kept in ${tarball/#"$HOME"/\~}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/duemark-fresh.XXXXXX")
# The mounts were never seen out here; should one be, nothing is removed.
remove_work() {
  if findmnt --raw --noheadings --output TARGET | grep -qF -- "$work"; then
    echo "fresh-machine: something is still mounted under $work; left as it is" >&2
    exit 1
  fi
  rm -rf --one-file-system "$work"
}
trap remove_work EXIT
start=$SECONDS
root=$work/root second=$work/second
for machine in "$root" "$second"; do
  mkdir "$machine"
  tar -xf "$tarball" -C "$machine"
  cp /etc/resolv.conf "$machine/etc/resolv.conf"
done
git clone --quiet --no-checkout "$top" "$root/root/duemark"
git -C "$root/root/duemark" checkout --quiet --detach "$commit"
report "unpacked, cloned into /root/duemark" "in $(clock $((SECONDS - start))): $(git -C "$top" log -1 --format='%h %s' "$commit")"

# A signal here ends the namespaces first (unshare ignores INT and TERM
# while its child runs), then the EXIT trap removes the root.
"${namespaces[@]}" "$BASH" "$0" --inside "$root" "$logs" "$test_command" "$second" &
inside=$!
for signal in HUP:129 INT:130 TERM:143; do
  trap "echo 'fresh-machine: stopped by SIG${signal%:*}' >&2; kill -KILL $inside
    wait $inside 2>/dev/null || exit ${signal#*:}" "${signal%:*}"
done
status=0
wait "$inside" || status=$?
report "fresh machine" "$( ((status == 0)) && echo passed || echo FAILED) in $(clock $((SECONDS - started)))"
exit $((status == 0 ? 0 : 1))
