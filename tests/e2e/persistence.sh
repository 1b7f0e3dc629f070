#!/usr/bin/env bash
# Nothing typed is lost: type in two tabs, send the program to the background (minimise), kill
# it with SIGKILL, start it again, and check that the tabs, the selection, the text and the undo
# history came back. Runs the real program under Xvfb with a window manager (for minimising).
# Skipped (77) where Xvfb, openbox, xdotool or xclip is missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"
state=$XDG_DATA_HOME/Kordane/viewState.kds

start_editor
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 10 'first tab'
menu_row 0 # New
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 10 'second tab'
xdotool windowminimize --sync "$window"
until_true "[ -s '$state' ]"
kill -9 $app
wait $app 2>/dev/null || true

start_editor
# The second tab is selected again, with its text.
until_true '[ "$(clipboard_text)" = "second tab" ]'
# Undo, in the action bar under the tab bar: the text before the last typing comes back. An
# empty text copies nothing, so the clipboard then keeps what was put there before.
echo -n sentinel | xclip -selection clipboard
xdotool mousemove --window "$window" 358 72 click 1
until_true '[ "$(clipboard_text)" = "sentinel" ]'
# The first tab, on the left of the tab bar, kept its text.
xdotool mousemove --window "$window" 70 22 click 1
until_true '[ "$(clipboard_text)" = "first tab" ]'

echo "persistence test passed"
