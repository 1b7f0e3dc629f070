#!/usr/bin/env bash
# Completion and the settings dialogs as a person uses them: an offer chosen with the keys while
# typing, then the performance, background and keyboard dialogs driven from the menu, each
# checked in the settings file it writes. Runs the real program under Xvfb.
# Skipped (77) where Xvfb, the window manager, xdotool or xclip is missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
settings=$XDG_CONFIG_HOME/Kordane/memoPositions.ini
stored() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }

start_editor
tap Document text
xdotool type --delay 20 'var s = fo'
# The offers of "fo": fontcolor, fontsize, ... The second is chosen without leaving the text.
xdotool key --window "$window" Down Down Return
xdotool type --delay 20 '(1)'
until_true '[ "$(clipboard_text)" = "var s = fontsize(1)" ]'

# Performance: the field has the focus when the dialog opens; Enter applies.
tap_menu_row Performance
xdotool key --window "$window" ctrl+a
xdotool type --delay 20 '250'
xdotool key --window "$window" Return
until_true '[ "$(stored loopMax)" = 250 ]'
[ "$(stored loopMaxBool)" = false ] || { echo "loopMaxBool: $(stored loopMaxBool)"; exit 1; }

# Background: the arrow key moves to White, Tab to Apply.
tap_menu_row "Background Color"
xdotool key --window "$window" Down Tab space
until_true '[ "$(stored coloBGC)" = 16777215 ]'

# Keyboard: the native keyboard, kept across a restart.
[ -z "$(stored KB)" ] || { echo "KB written before the dialog"; exit 1; }
tap_menu_row Keyboard
xdotool key --window "$window" Down Tab space
until_true '[ "$(stored KB)" = true ]'
kill $app
wait $app 2>/dev/null || true
app=
start_editor
[ "$(stored KB)" = true ] && [ "$(stored coloBGC)" = 16777215 ] && [ "$(stored loopMax)" = 250 ] \
  || { echo "settings lost on restart"; exit 1; }
echo "tools: completion and settings dialogs work"
