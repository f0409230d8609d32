# The Debian packages each command needs, in one place, and how a command
# gets the ones the machine lacks. Sourced by run.sh, test.sh, bench.sh,
# screenshot.sh, package.sh, fresh-machine.sh and .ci/run:
#
#   source scripts/packages.sh
#   need_packages "${RUN_PACKAGES[@]}"
#
# A package counts as there when a file or command it brings is there. The
# missing ones are installed with apt-get as root, else through `sudo -n`
# when that needs no password; otherwise the exact command line to type is
# printed, with the command to run again as it was called, and the script
# exits with status 2.
#
# DUEMARK_PACKAGES_ROOT, when set, is put in front of every file looked for
# (the test of this file points it at a scratch folder).

# package -> what shows it is there: "command NAME" on PATH, or "file GLOB".
declare -A PACKAGE_PROBE=(
  [cmake]="command cmake"
  [ninja-build]="command ninja"
  [g++]="command g++"
  [libncurses-dev]="file /usr/include/ncursesw/curses.h"
  [libacl1-dev]="file /usr/include/sys/acl.h"
  # The OpenSSL flavour: the GnuTLS one installs the same headers.
  [libcurl4-openssl-dev]="file /usr/share/doc/libcurl4-openssl-dev/copyright"
  [libexpat1-dev]="file /usr/include/expat.h"
  [libgtest-dev]="file /usr/include/gtest/gtest.h"
  [libbenchmark-dev]="file /usr/include/benchmark/benchmark.h"
  [libvterm-dev]="file /usr/include/vterm.h"
  [pkgconf]="command pkg-config"
  [tmux]="command tmux"
  [clang-format]="command clang-format"
  [strace]="command strace"
  [acl]="command setfacl"
  [radicale]="command radicale"
  [curl]="command curl"
  [time]="file /usr/bin/time"
  [python3-caldav]="file /usr/lib/python3/dist-packages/caldav/__init__.py"
  [openssl]="command openssl"
  [faketime]="file /usr/lib/*/faketime/libfaketime.so.1"
  # Debian's interpreter, which the python3-* modules belong to; another
  # python3 may come first on PATH.
  [python3]="file /usr/bin/python3"
  [python3-icalendar]="file /usr/lib/python3/dist-packages/icalendar/__init__.py"
  [python3-pil]="file /usr/lib/python3/dist-packages/PIL/__init__.py"
  [fonts-dejavu-core]="file /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
  [clang]="command clang++"
  [libclang-rt-dev]="file /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a"
  [valgrind]="command valgrind"
  [dpkg-dev]="command dpkg-shlibdeps"
  # CPack's Debian generator runs it on each file; only lintian pulls it in.
  [file]="command file"
  [lintian]="command lintian"
  [mandoc]="command mandoc"
  [hledger]="command hledger"
  [ledger]="command ledger"
  [khal]="command khal"
  [git]="command git"
  [mmdebstrap]="command mmdebstrap"
)

# What each command needs; README.md says why.
RUN_PACKAGES=(cmake ninja-build g++ libncurses-dev libacl1-dev libcurl4-openssl-dev libexpat1-dev)
QUICK_TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libbenchmark-dev libvterm-dev pkgconf
  tmux faketime strace python3 python3-icalendar acl radicale python3-caldav openssl clang-format)
TEST_PACKAGES=("${QUICK_TEST_PACKAGES[@]}" clang libclang-rt-dev valgrind dpkg-dev file lintian mandoc
  hledger ledger khal)
BENCH_PACKAGES=("${RUN_PACKAGES[@]}" libbenchmark-dev libvterm-dev pkgconf radicale python3 curl time)
SCREENSHOT_PACKAGES=(tmux faketime python3 python3-pil fonts-dejavu-core)
PACKAGE_PACKAGES=("${RUN_PACKAGES[@]}" dpkg-dev file)
FRESH_MACHINE_PACKAGES=(git mmdebstrap python3)
CI_PACKAGES=("${TEST_PACKAGES[@]}" git mmdebstrap)

# The command as it was called (sourced at its top, this file sees its
# arguments), to be named when it must be run again.
PACKAGES_CALLED_AS=$(printf '%q ' "$0" "$@")
PACKAGES_CALLED_AS=${PACKAGES_CALLED_AS% }

# Prints, one a line, the packages named that the machine lacks.
missing_packages() {
  local package kind what found
  for package in "$@"; do
    if [[ -z ${PACKAGE_PROBE[$package]+set} ]]; then
      echo "packages.sh: no probe for package $package" >&2
      return 1
    fi
    read -r kind what <<<"${PACKAGE_PROBE[$package]}"
    if [[ $kind == command ]]; then
      command -v "$what" >/dev/null && continue
    else
      found=$(compgen -G "${DUEMARK_PACKAGES_ROOT:-}$what" | head -n 1) || true
      [[ -n $found ]] && continue
    fi
    echo "$package"
  done
}

# Installs the packages named that the machine lacks, or says how to.
need_packages() {
  local missing
  missing=$(missing_packages "$@") || exit 1
  [[ -z $missing ]] && return 0
  local -a list
  mapfile -t list <<<"$missing"
  local -a run_as=()
  if [[ $(id -u) != 0 ]]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      run_as=(sudo -n)
    else
      {
        echo "These Debian packages are missing: ${list[*]}"
        echo "Install them with this command, then run $PACKAGES_CALLED_AS again:"
        echo "  sudo apt-get update && sudo apt-get install -y ${list[*]}"
      } >&2
      exit 2
    fi
  fi
  echo "Installing the missing Debian packages: ${list[*]}" >&2
  if ! "${run_as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
    ! "${run_as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${list[@]}"; then
    echo "apt-get could not install: ${list[*]}" >&2
    exit 1
  fi
}
