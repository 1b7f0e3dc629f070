#!/usr/bin/env bash
# Nothing typed is lost: type in two tabs, send the program to the background (minimise), kill
# it with SIGKILL, start it again, and check that the tabs, the selection, the text and the undo
# history came back; then the same with the focus lost to another program. Runs the real
# program under Xvfb with the window manager given second (openbox by default).
# Skipped (77) where Xvfb, the window manager, xdotool, xclip or xmessage is missing.
set -euo pipefail
binary=$1
window_manager=${2:-openbox}
command -v xmessage >/dev/null || { echo "xmessage missing: skipped"; exit 77; }
source "$(dirname "$0")/controls.sh"
state=$XDG_DATA_HOME/Kordane/viewState.kds
settings=$XDG_CONFIG_HOME/Kordane/memoPositions.ini
# The selected tab reaches the settings only when the program goes to the background, once
# the tabs are written.
selected_index() { sed -n 's/^selectedIndex=//p' "$settings" 2>/dev/null; }

start_editor
tap Document text
xdotool type --delay 10 'first tab'
until_true '[ "$(clipboard_text)" = "first tab" ]' "the typing in the first tab"
tap_menu_row New
tap Document text
xdotool type --delay 10 'second tab'
until_true '[ "$(clipboard_text)" = "second tab" ]' "the typing in the second tab"
[ -z "$(selected_index)" ] || { echo "went to the background too early"; exit 1; }
xdotool windowminimize --sync "$window"
# The settings are written after the tabs.
until_true '[ "$(selected_index)" = 1 ]'
kill -9 $app
wait $app 2>/dev/null || true

start_editor
# The second tab is selected again, with its text.
until_true '[ "$(clipboard_text)" = "second tab" ]'
# Undo: the text before the last typing comes back. An
# empty text copies nothing, so the clipboard then keeps what was put there before.
echo -n sentinel | xclip -selection clipboard
tap Undo "push button"
until_true '[ "$(clipboard_text)" = "sentinel" ]'
# The first tab, on the left of the tab bar, kept its text.
tap "*" "check box" 0
until_true '[ "$(clipboard_text)" = "first tab" ]'

# Another program takes the focus: the program is in the background, with the first tab selected.
xmessage -name other -geometry 200x100+600+600 other &
other=$!
find_window --classname '^other$'
xdotool windowactivate "$found_window"
until_true '[ "$(selected_index)" = 0 ]'
kill -9 $app
wait $app 2>/dev/null || true
kill $other

start_editor
until_true '[ "$(clipboard_text)" = "first tab" ]'
echo "persistence test passed under $window_manager"
