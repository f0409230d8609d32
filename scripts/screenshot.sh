#!/usr/bin/env bash
# Makes docs/calendar.png, the README's picture: the real program in tmux at
# 80x25 on a sample data file, mode 2, the cursor moved onto a bill, then the
# terminal's screen read back and rendered.
# Usage: scripts/screenshot.sh [PROGRAM]   (default build/release/duemark,
# which scripts/run.sh builds). Installs the Debian packages it needs first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
need_packages "${SCREENSHOT_PACKAGES[@]}"
program=${1:-$top/build/release/duemark}
if [[ ! -x $program ]]; then
  echo "No program at $program: build it with ./scripts/run.sh, or name one." >&2
  exit 2
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")  # it runs in $work
work=$(mktemp -d)
socket=duemark-shot-$$
trap 'tmux -L $socket kill-server 2>/dev/null; rm -rf "$work"' EXIT
printf '%s\r\n' "RNT, 450 , 12 , 1 , 2026 " "GAS, 62.4 , 12 , 18 , 2026 " "TEL, 39.99 , 12 , 22 , 2026 " \
  "CAR, 310 , 12 , 28 , 2026 " "INS, 120 , 12 , 28 , 2026 " "TAX, 88 , 12 , 28 , 2026 " \
  "WAT, 25 , 12 , 28 , 2026 " "PAID, -55 , 12 , 15 , 2026 " "CC, 999.99 , 1 , 2 , 2027 " \
  >"$work/DUEMARK.DTA"
preload=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s shot \
  "cd $work && TERM=xterm-256color LANG=C.UTF-8 LD_PRELOAD=$preload FAKETIME='@2026-12-22 12:00:00' $program; sleep 60"
tmux -L "$socket" set -g status off
sleep 1
tmux -L "$socket" send-keys -t shot 2
sleep 0.5
tmux -L "$socket" send-keys -t shot Right Right Down Right Right Right Right Right Right Right Right Right Right Right Right Right Down Down Down Down Down Down Down Down Left
sleep 0.5
# The marker is the terminal's cursor, which the capture leaves out.
IFS=, read -r x y shown < <(tmux -L "$socket" display -p -t shot '#{cursor_x},#{cursor_y},#{cursor_flag}')
cursor=()
[[ $shown == 1 ]] && cursor=($((y + 1)) $((x + 1)))
tmux -L "$socket" capture-pane -p -e -N -t shot |
  /usr/bin/python3 "$top/scripts/render_screen.py" "$top/docs/calendar.png" "${cursor[@]}"
echo "wrote docs/calendar.png"
