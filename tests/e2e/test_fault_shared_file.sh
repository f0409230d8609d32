#!/usr/bin/env bash
# The data file shared with others: two directories whose DUEMARK.DTA links
# to one file, by symbolic or hard links (the second copy is refused, the
# save goes to the linked file), a link to a file not there yet (the save
# creates it), a file another program changes, replaces or deletes while the
# program runs, also keeping its size and times (0 warns and keeps the other
# program's file; 0 again overwrites it), another user's link put in a
# shared directory and a FIFO put in the file's place (0 refuses, the bills
# stay), and a file shared through its ACL (the save keeps the ACL).
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
e2e_init "$1"

old_bill="RNT, 450 , 3 , 1 , 2005 "
new_bill="NEW, 5 , 3 , 9 , 2005 "

# Starts the program in directory $1 on 9 March 2005, adds the bill NEW of
# $5 on today's cell (top left in mode 1) and goes back to the menu, whose
# two visits have rung the bell.
start_and_add() {
  e2e_stop
  E2E_WORK=$1
  e2e_start --date 2005-03-09
  add_new5_today || return 1
  e2e_type Q
  e2e_wait_for "SELECT: 1" && e2e_wait_bells 2
}

# "0" at the menu: the program ends with status 0 and is gone.
quit_saving() {
  local what=$1 pid
  pid=$(e2e_pid)
  e2e_type 0
  e2e_wait_for ">END DUEMARK" || return 1
  e2e_wait_exit 20
  e2e_expect "$what: exit status" "$E2E_STATUS" 0
  kill -0 "$pid" 2>/dev/null && e2e_fail "$what: the program is still running"
  e2e_check_modes
}

# "0" at the menu twice, refused both times with MESSAGE alone on row 24:
# each rings the bell, and the program stays at the menu with its bills.
refused_save() {
  local what=$1 message=$2 press bells
  for press in 0 "0 again"; do
    bells=$(e2e_bells)
    e2e_type 0
    e2e_wait_bells $((bells + 1)) || return 1
    e2e_wait_for "$message" || return 1
    e2e_expect "$what, $press: row 24" "$(e2e_row 24)" "$(printf '%-80s' "$message")"
    e2e_expect "$what, $press: still at the menu" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"
  done
}

# A second copy started in directory $2 while the first runs: refused with
# status 1 and MESSAGE, before it touches the terminal.
second_copy_refused() {
  local what=$1 status
  (cd "$2" && timeout 10 "$E2E_PROGRAM" </dev/null >"$E2E_META/out" 2>"$E2E_META/err")
  status=$?
  e2e_expect "$what: exit status" "$status" 1
  e2e_expect "$what: message" "$(cat "$E2E_META/err")" "duemark: $3"
  [[ -s $E2E_META/out ]] && e2e_fail "$what: it wrote to standard output"
}

# --- Two copies on one file through links: a/ and b/ hold
# DUEMARK.DTA -> ../other/real.dta.
mkdir -p "$E2E_ROOT"/{a,b,other}
write_dta "$old_bill" >"$E2E_ROOT/other/real.dta"
ln -s ../other/real.dta "$E2E_ROOT/a/DUEMARK.DTA"
ln -s ../other/real.dta "$E2E_ROOT/b/DUEMARK.DTA"
if start_and_add "$E2E_ROOT/a"; then
  second_copy_refused "second copy in b/" "$E2E_ROOT/b" \
    "another copy of duemark is already using the directory $(cd "$E2E_ROOT/other" && pwd -P); DUEMARK.DTA is in use"
  quit_saving "first copy in a/"
  cmp -s "$E2E_ROOT/other/real.dta" <(write_dta "$old_bill" "$new_bill") ||
    e2e_fail "other/real.dta does not hold the old and the new bill"
  [[ -L $E2E_ROOT/a/DUEMARK.DTA ]] || e2e_fail "a/DUEMARK.DTA is no longer a link"
  e2e_expect "files in other/" "$(ls -A "$E2E_ROOT/other")" "real.dta"
  e2e_expect "files in a/" "$(ls -A "$E2E_ROOT/a")" "DUEMARK.DTA"
fi

# --- Two copies on one file through hard links: h1/DUEMARK.DTA and
# h2/DUEMARK.DTA are one file.
mkdir -p "$E2E_ROOT"/{h1,h2}
write_dta "$old_bill" >"$E2E_ROOT/h1/DUEMARK.DTA"
ln "$E2E_ROOT/h1/DUEMARK.DTA" "$E2E_ROOT/h2/DUEMARK.DTA"
if start_and_add "$E2E_ROOT/h1"; then
  second_copy_refused "second copy in h2/" "$E2E_ROOT/h2" \
    "another copy of duemark is already using this file under another name; DUEMARK.DTA is in use"
  quit_saving "first copy in h1/"
  cmp -s "$E2E_ROOT/h1/DUEMARK.DTA" <(write_dta "$old_bill" "$new_bill") ||
    e2e_fail "h1/DUEMARK.DTA does not hold the old and the new bill"
  cmp -s "$E2E_ROOT/h2/DUEMARK.DTA" <(write_dta "$old_bill") ||
    e2e_fail "h2/DUEMARK.DTA, left by the save, does not hold the old bill alone"
fi

# --- A link to a file not there yet, in a directory that is: the save
# creates the file the link leads to, as it creates a missing DUEMARK.DTA.
mkdir -p "$E2E_ROOT"/{c,bills,plain}
ln -s ../bills/2005.dta "$E2E_ROOT/c/DUEMARK.DTA"
start_and_add "$E2E_ROOT/plain" && quit_saving "no data file"
if start_and_add "$E2E_ROOT/c"; then
  quit_saving "dangling link"
  grep -qF "$new_bill" "$E2E_ROOT/bills/2005.dta" 2>/dev/null ||
    e2e_fail "the link's target was not created with the new bill"
  cmp -s "$E2E_ROOT/bills/2005.dta" "$E2E_ROOT/plain/DUEMARK.DTA" ||
    e2e_fail "the link's target differs from a DUEMARK.DTA saved without a link"
  [[ -L $E2E_ROOT/c/DUEMARK.DTA ]] || e2e_fail "c/DUEMARK.DTA is no longer a link"
fi

# --- Another program changes the file while the program runs.
mkdir -p "$E2E_ROOT/d"
data=$E2E_ROOT/d/DUEMARK.DTA
warning="NOT SAVED: DUEMARK.DTA was changed by another program; 0 again overwrites it"
for change in appended touched replaced deleted; do
  write_dta "$old_bill" >"$data"
  start_and_add "$E2E_ROOT/d" || continue
  case $change in
    appended) printf 'OTH, 7 , 3 , 2 , 2005 \r\n' >>"$data" ;;
    touched)
      # Rewritten in place with the same size, its times put back.
      cp -p "$data" "$E2E_META/times"
      write_dta "OTH, 450 , 3 , 1 , 2005 " >"$data"
      touch -r "$E2E_META/times" "$data"
      ;;
    replaced) write_dta "OTH, 7 , 3 , 2 , 2005 " >"$data.new" && mv "$data.new" "$data" ;;
    deleted) rm "$data" ;;
  esac
  [[ -e $data ]] && cp "$data" "$E2E_META/theirs" || rm -f "$E2E_META/theirs"
  e2e_type 0
  e2e_wait_for "NOT SAVED" || continue
  # The warning stands alone on row 24, without the help text's last line.
  e2e_expect "$change: row 24" "$(e2e_row 24)" "$(printf '%-80s' "$warning")"
  e2e_expect "$change: still at the menu" "$(e2e_text_at 1 1 12)" "DUEMARK V2.3"
  if [[ -e $E2E_META/theirs ]]; then
    cmp -s "$data" "$E2E_META/theirs" || e2e_fail "$change: the other program's file was written"
    [[ $change == touched ]] && ! cmp -s "$data" <(write_dta "OTH, 450 , 3 , 1 , 2005 ") &&
      e2e_fail "touched: the other program's rewrite was lost"
  else
    [[ -e $data ]] && e2e_fail "$change: the deleted file came back at the first 0"
  fi
  quit_saving "$change, 0 again"
  cmp -s "$data" <(write_dta "$old_bill" "$new_bill") ||
    e2e_fail "$change: 0 again did not save the program's bills"
done
# --- Two users in a shared directory (mode 1777): root runs the program
# there with no data file, and another user puts a link DUEMARK.DTA to a
# file of root's in the way. The save does not follow it.
if ((EUID == 0)); then
  chmod o+x "$E2E_ROOT"
  mkdir -p "$E2E_ROOT/private"
  mkdir -m 1777 "$E2E_ROOT/shared"
  secret=$E2E_ROOT/private/secret.dta
  write_dta "$old_bill" >"$secret"
  cp "$secret" "$E2E_META/secret"
  if start_and_add "$E2E_ROOT/shared"; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
      ln -s "$secret" "$E2E_ROOT/shared/DUEMARK.DTA"
    e2e_expect "the link's owner" "$(stat -c %U "$E2E_ROOT/shared/DUEMARK.DTA")" nobody
    refused_save "another user's link" \
      "CANNOT SAVE DUEMARK.DTA: another user's link in a shared directory"
    cmp -s "$secret" "$E2E_META/secret" || e2e_fail "root's file behind the link was written"
    # The link gone, 0 saves.
    rm "$E2E_ROOT/shared/DUEMARK.DTA"
    quit_saving "another user's link removed"
    grep -qF "$new_bill" "$E2E_ROOT/shared/DUEMARK.DTA" || e2e_fail "the bill was not saved"
  fi
else
  echo "not root: the two users in a shared directory are left out"
fi

# --- A FIFO put in the data file's place after the start: 0 refuses it
# and leaves it; once it is gone, 0 saves.
mkdir -p "$E2E_ROOT/fifo"
if start_and_add "$E2E_ROOT/fifo"; then
  mkfifo "$E2E_ROOT/fifo/DUEMARK.DTA"
  refused_save "a FIFO" "CANNOT SAVE DUEMARK.DTA: it is not a regular file"
  [[ -p $E2E_ROOT/fifo/DUEMARK.DTA ]] || e2e_fail "the FIFO was replaced"
  rm "$E2E_ROOT/fifo/DUEMARK.DTA"
  quit_saving "the FIFO removed"
  grep -qF "$new_bill" "$E2E_ROOT/fifo/DUEMARK.DTA" || e2e_fail "the bill was not saved"
fi

# --- A file shared through its ACL: the save keeps the named user, the
# group's own rights and the mask.
mkdir -p "$E2E_ROOT/acl"
data=$E2E_ROOT/acl/DUEMARK.DTA
write_dta "$old_bill" >"$data"
chmod 640 "$data"
setfacl -m u:nobody:rw "$data"
getfacl -cnp "$data" >"$E2E_META/acl" 2>&1
if start_and_add "$E2E_ROOT/acl"; then
  quit_saving "a file with an ACL"
  e2e_expect "the ACL after the save" "$(getfacl -cnp "$data" 2>&1)" "$(cat "$E2E_META/acl")"
  grep -q "^user:$(id -u nobody):rw-$" "$E2E_META/acl" ||
    e2e_fail "the ACL was not set up: $(cat "$E2E_META/acl")"
  cmp -s "$data" <(write_dta "$old_bill" "$new_bill") ||
    e2e_fail "the file with an ACL was not saved"
fi
e2e_finish
