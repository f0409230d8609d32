#!/usr/bin/env bash
# R, a bill repeated, in both modes: monthly from 31 Jan by pointing at it,
# yearly from 29 Feb and monthly past 2079 by typing their name code and
# amount; a repeat abandoned at each prompt and answered N adds nothing;
# the saved file read back byte for byte.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

bills=(
  "RNT, 450 , 1 , 31 , 2026 "
  "INS, 80 , 2 , 29 , 2028 "
  "END, 5 , 9 , 30 , 2079 "
)
data=$E2E_WORK/DUEMARK.DTA
write_dta "${bills[@]}" >"$data"

prompt_row() { e2e_text_at 24 1 79; }
padded() { printf '%-79s' "$1"; }
rule_question=$(padded " REPEAT 'W' weekly, 'F' fortnightly, 'M' monthly, 'Q' quarterly or 'Y' yearly.")
count_question=$(padded " ENTER HOW MANY MORE TIMES (1-120): ")
first_key_prompt="MOVE CURSOR to due date or bill  OR PRESS 'K' for keyboard   OR 'Q' to quit."

# Tuesday 20 January 2026: mode 1 begins the page on it, so 31 January (a
# Saturday) is the second week's fifth day, its RNT line on row 10.
e2e_start --date 2026-01-20
e2e_wait_for "SELECT: 2" || e2e_finish
e2e_type 1
e2e_wait_for "      EDIT MODE       " || e2e_finish
e2e_expect "the RNT line" "$(e2e_text_at 10 47 10)" "RNT\$450.00"

# From the first-key prompt to the RNT line, then R.
repeat_rent() {
  e2e_keys Right
  e2e_keys Down Down Down Down Down
  e2e_keys Right Right Right Right Right Right Right Right
  wait_marker 10 48 || return 1
  e2e_type R
  e2e_wait_for "REPEAT 'W' weekly" || return 1
  e2e_expect "how often" "$(prompt_row)" "$rule_question"
  e2e_expect "status while repeating" "$(e2e_text_at 25 30 22)" "  CURSOR REPEAT MODE  "
}

# Enter at how often, at how many, at the confirmation: back to the
# first-key prompt each time; N: back to the cursor.
repeat_rent || e2e_finish
e2e_keys Enter
e2e_wait_for "$first_key_prompt" || e2e_finish
repeat_rent || e2e_finish
e2e_type m
e2e_wait_for "HOW MANY MORE TIMES" || e2e_finish
e2e_expect "how many" "$(prompt_row)" "$count_question"
e2e_keys Enter
e2e_wait_for "$first_key_prompt" || e2e_finish
# ...then two more months, up to the confirmation.
confirm_rent() {
  repeat_rent || return 1
  e2e_type M2
  e2e_keys Enter
  e2e_wait_for "(Y/N)?"
}
confirm_rent || e2e_finish
e2e_keys Enter
e2e_wait_for "$first_key_prompt" || e2e_finish
confirm_rent || e2e_finish
e2e_type N
e2e_wait_for "   CURSOR EDIT MODE   " || e2e_finish
e2e_expect "totals after the abandons" "$(e2e_text_at 25 2 20)" "TOTAL DUE:   \$535.00"

# Monthly, three more: 28 Feb, 31 Mar, 30 Apr; a refused key beeps.
e2e_keys Left Right
wait_marker 10 48 || e2e_finish
e2e_type R
e2e_wait_for "REPEAT 'W' weekly" || e2e_finish
bells=$(e2e_bells)
e2e_type x
e2e_wait_bells $((bells + 1)) || e2e_fail "no bell for x at how often"
e2e_type M
e2e_wait_for "HOW MANY MORE TIMES" || e2e_finish
e2e_type 3
e2e_keys Enter
e2e_wait_for "(Y/N)?" || e2e_finish
e2e_expect "the monthly confirmation" "$(prompt_row)" \
  "$(padded " IS THIS CORRECT: RNT \$450.00 MONTHLY x3 2/28/2026-4/30/2026 (Y/N)? ")"
e2e_type Y
e2e_wait_for "TOTAL DUE:  \$1885.00" || e2e_finish
e2e_wait_for "   CURSOR EDIT MODE   " || e2e_finish
e2e_type Q
e2e_wait_for "SELECT: 1" || e2e_finish

# Keyboard mode: Enter at the name code abandons; then INS yearly, five
# more, 28 Feb but 29 Feb in 2032.
e2e_type 1
e2e_wait_for "      EDIT MODE       " || e2e_finish
e2e_type K
e2e_wait_for "KEYBOARD EDIT MODE" || e2e_finish
e2e_type R
e2e_wait_for "NAME CODE:" || e2e_finish
e2e_expect "keyboard status" "$(e2e_text_at 25 30 22)" "   KBRD REPEAT MODE   "
e2e_keys Enter
e2e_wait_for "$first_key_prompt" || e2e_finish
e2e_type K
e2e_wait_for "KEYBOARD EDIT MODE" || e2e_finish
e2e_type RINS80
e2e_keys Enter
e2e_wait_for "REPEAT 'W' weekly" || e2e_finish
e2e_type y5
e2e_keys Enter
e2e_wait_for "(Y/N)?" || e2e_finish
e2e_expect "the yearly confirmation" "$(prompt_row)" \
  "$(padded " IS THIS CORRECT: INS  \$80.00 YEARLY x5 2/28/2029-2/28/2033 (Y/N)? ")"
e2e_type Y
e2e_wait_for "TOTAL DUE:  \$2285.00" || e2e_finish

# 120 more months from 30 Sep 2079: the three that fit.
e2e_wait_for "KEYBOARD EDIT MODE" || e2e_finish
e2e_type REND5
e2e_keys Enter
e2e_wait_for "REPEAT 'W' weekly" || e2e_finish
e2e_type M120
e2e_keys Enter
e2e_wait_for "(Y/N)?" || e2e_finish
e2e_expect "the confirmation past 2079" "$(prompt_row)" \
  "$(padded " IS THIS CORRECT: END   \$5.00 MONTHLY x3 10/30/2079-12/30/2079 (Y/N)? ")"
e2e_type Y
e2e_wait_for "TOTAL DUE:  \$2300.00" || e2e_finish
e2e_wait_for "KEYBOARD EDIT MODE" || e2e_finish
e2e_expect "the keyboard prompt as it was" "$(e2e_text_at 24 1 75)" \
  " PRESS'A' to add a bill, 'D' to delete a bill, or 'C' to change an amount. "
e2e_type QQ
e2e_wait_for "SELECT: 1" || e2e_finish
e2e_type 0
e2e_wait_for ">END DUEMARK"
e2e_wait_exit
e2e_expect "exit status" "$E2E_STATUS" 0

write_dta "${bills[@]}" \
  "RNT, 450 , 2 , 28 , 2026 " "RNT, 450 , 3 , 31 , 2026 " "RNT, 450 , 4 , 30 , 2026 " \
  "INS, 80 , 2 , 28 , 2029 " "INS, 80 , 2 , 28 , 2030 " "INS, 80 , 2 , 28 , 2031 " \
  "INS, 80 , 2 , 29 , 2032 " "INS, 80 , 2 , 28 , 2033 " \
  "END, 5 , 10 , 30 , 2079 " "END, 5 , 11 , 30 , 2079 " "END, 5 , 12 , 30 , 2079 " \
  >"$E2E_META/data.expected"
cmp "$data" "$E2E_META/data.expected" >&2 || e2e_fail "data file: $(od -c "$data" | head -30)"
e2e_expect "files in the directory" "$(ls -A "$E2E_WORK")" "DUEMARK.DTA"
e2e_finish
