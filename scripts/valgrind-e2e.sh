#!/usr/bin/env bash
# Runs the typical editing scenario end to end with the program under
# valgrind's memcheck; any memory error or definite leak fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/duemark" <<WRAP
#!/usr/bin/env bash
exec valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
  --log-file="$dir/memcheck.log" "$program" "\$@"
WRAP
chmod +x "$dir/duemark"
if ! bash tests/e2e/test_editing_add_bill.sh "$dir/duemark"; then
  cat "$dir/memcheck.log" >&2 || true
  exit 1
fi
echo "memcheck: no errors"
