#!/usr/bin/env bash
# Checks a Debian package that scripts/package.sh made: the files it holds,
# its dependencies, the program unpacked into a scratch root, its manual
# page through mandoc's lint, and lintian.
#   tests/package/check_deb.sh build/package/duemark_VERSION_ARCH.deb
set -euo pipefail
deb=${1:?usage: $0 PACKAGE.deb}
fail() { echo "check_deb: $*" >&2; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{ print $1, $NF }')
for entry in "-rwxr-xr-x ./usr/bin/duemark" \
  "-rwxr-xr-x ./usr/libexec/duemark/duemark-publish" \
  "-rw-r--r-- ./usr/share/man/man1/duemark.1.gz" \
  "-rw-r--r-- ./usr/share/doc/duemark/README.md" \
  "-rw-r--r-- ./usr/share/doc/duemark/copyright" \
  "-rw-r--r-- ./usr/share/doc/duemark/changelog.gz" \
  "-rw-r--r-- ./usr/share/bash-completion/completions/duemark" \
  "-rw-r--r-- ./usr/share/zsh/vendor-completions/_duemark"; do
  grep -qxF -- "$entry" <<<"$contents" || fail "no $entry in the package:"$'\n'"$contents"
done
owners=$(dpkg-deb --contents "$deb" | awk '{ print $2 }' | sort -u)
[[ $owners == root/root ]] || fail "files not owned by root: $owners"

# The libraries the program links come from dpkg-shlibdeps, with versions.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libncursesw6 libstdc++6 libacl1 libcurl4 libexpat1; do
  [[ ", $depends" == *", $library (>= "[0-9]* ]] || fail "Depends lacks $library: $depends"
done
suggests=$(dpkg-deb --field "$deb" Suggests)
[[ $suggests == cups-client ]] || fail "Suggests is \"$suggests\", not cups-client (lp, for menu 9)"

root=$(mktemp -d "${TMPDIR:-/tmp}/duemark-deb.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg --extract "$deb" "$root"
version=$("$root/usr/bin/duemark" --version)
[[ $version == "duemark $(dpkg-deb --field "$deb" Version)" ]] ||
  fail "the installed program says \"$version\""
# --publish runs the publisher from the package's libexec folder.
publish=$(cd "$root" && "$root/usr/bin/duemark" --publish=http://127.0.0.1:1/x/ 2>&1) && status=0 || status=$?
[[ $status == 2 && $publish == "duemark: cannot reach http://127.0.0.1:1/x/: "* ]] ||
  fail "the installed --publish says \"$publish\" (status $status)"
gzip -dc "$root/usr/share/man/man1/duemark.1.gz" | grep -q '^\.TH DUEMARK 1 ' ||
  fail "the manual page is not duemark(1)"
lint=$(mandoc -Tlint "$root/usr/share/man/man1/duemark.1.gz" 2>&1) && [[ -z $lint ]] ||
  fail "mandoc -Tlint finds fault with the manual page:"$'\n'"$lint"
cmp -s README.md "$root/usr/share/doc/duemark/README.md" || fail "README.md differs"
echo "$deb: contents, Depends ($depends), Suggests, \"$version\" and the manual page as expected"

# Errors and warnings fail the check; notes are shown.
lintian --fail-on error,warning --display-info "$deb" 2>/dev/null || fail "lintian found errors or warnings"
echo "lintian: no errors or warnings"
