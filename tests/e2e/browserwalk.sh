#!/usr/bin/env bash
# Both browsers walked up and down for a minute through the real program, their menus opened on
# every view and closed, rows held for the long-press menu, views refreshed and left: the program
# stays alive throughout (views left behind once took their dialogs along only in part, and the
# menus of the next view read rows freed with them). Skipped (77) without the X tools.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"
command -v import >/dev/null || { echo "import missing: skipped"; exit 77; }
mkdir -p "$home/w/a/b" "$home/w/c" "$home/.config/Kordane"
printf 'one\n' > "$home/w/a/one.js"
printf 'two\n' > "$home/w/two.js"
# The browsers start in w: a/, c/ and two.js are its rows 0, 1 and 2.
printf '[General]\ndir=%s\n' "$home/w" > "$home/.config/Kordane/memoPositions.ini"

pixel() { import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }
# The light band of the current folder under the action bar: the editor is dark there.
browser_shown() { [ "$(pixel 240 70)" = "#EEEEEE" ]; }
# Lighter than the band: a menu's row.
light() { [[ "$(pixel "$1" "$2")" == \#F?F?F? ]]; }
# The menu's first row over the band at the right; the long-press menu, centred over the row held.
menu_open() { light 300 81; }
held_menu_open() { light 160 $((held + 10)); }
alive() { kill -0 "$app" 2>/dev/null || { echo "the program ended"; wait "$app" || echo "exit code $?"; exit 1; }; }
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
open_menu() { tap 454 28; until_true menu_open; }
back() { xdotool key --window "$window" Escape; }

start_editor --lang en
rounds=0
while [ $SECONDS -lt 60 ]; do
  saving=$((rounds % 2))
  if [ $saving = 1 ]; then first_row=156; refresh=4; else first_row=115; refresh=1; fi
  xdotool key --window "$window" $([ $saving = 1 ] && echo ctrl+shift+s || echo ctrl+shift+o)
  until_true browser_shown
  # Into a/, its menu opened and closed by Back.
  tap 200 $first_row
  open_menu
  back
  until_true '! menu_open'
  # Up again (a new view of w), Refresh from its menu.
  tap 406 28
  open_menu
  tap 350 $((56 + 25 + 48 * refresh))
  until_true '! menu_open'
  if [ $saving = 1 ]; then
    # two.js held down: the long-press menu, Copy, then the menu with Paste enabled.
    held=$((first_row + 96))
    xdotool mousemove --window "$window" 200 $held mousedown 1
    until_true held_menu_open
    xdotool mouseup 1
    tap 200 $((held - 24)) # its second row: Copy
    until_true '! held_menu_open'
    open_menu
    back
    until_true '! menu_open'
  fi
  # Into c/ (empty), the menu opened there too.
  tap 200 $((first_row + 48))
  open_menu
  back
  until_true '! menu_open'
  alive
  # Back through c, w (refreshed), a and w to the editor.
  for _ in 1 2 3 4; do back; done
  until_true '! browser_shown'
  alive
  rounds=$((rounds + 1))
done
[ $rounds -ge 2 ] || { echo "only $rounds rounds"; exit 1; }
alive
echo "browser walk: $rounds rounds, the program stayed alive"
