#!/usr/bin/env bash
# Both browsers walked up and down for a minute through the real program, their menus opened on
# every view and closed, rows held for the long-press menu, views refreshed and left: the program
# stays alive throughout (views left behind once took their dialogs along only in part, and the
# menus of the next view read rows freed with them). Skipped (77) without the X tools.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
mkdir -p "$home/w/a/b" "$home/w/c" "$home/.config/Kordane"
printf 'one\n' > "$home/w/a/one.js"
printf 'two\n' > "$home/w/two.js"
# The browsers start in w, whose rows are a/, c/ and two.js.
printf '[General]\ndir=%s\n' "$home/w" > "$home/.config/Kordane/memoPositions.ini"

browser_shown() { shown "Folder contents"; }
# The browser's menu, with its Refresh row; the long-press menu of a row, with Cut.
menu_open() { shown Refresh; }
held_menu_open() { shown Cut; }
alive() { kill -0 "$app" 2>/dev/null || { echo "the program ended"; wait "$app" || echo "exit code $?"; exit 1; }; }
open_menu() { tap Menu "push button"; until_true menu_open; }
back() { xdotool key --window "$window" Escape; }

start_editor --lang en
rounds=0
while [ $SECONDS -lt 60 ]; do
  saving=$((rounds % 2))
  xdotool key --window "$window" $([ $saving = 1 ] && echo ctrl+shift+s || echo ctrl+shift+o)
  until_true browser_shown
  # Into a/, its menu opened and closed by Back.
  tap a filler
  open_menu
  back
  until_true '! menu_open'
  # Up again (a new view of w), Refresh from its menu.
  tap "Parent folder" "push button"
  open_menu
  tap Refresh
  until_true '! menu_open'
  if [ $saving = 1 ]; then
    # two.js held down: the long-press menu, Copy, then the menu with Paste enabled.
    hold_until two.js filler held_menu_open
    tap Copy
    until_true '! held_menu_open'
    open_menu
    back
    until_true '! menu_open'
  fi
  # Into c/ (empty), the menu opened there too.
  tap c filler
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
