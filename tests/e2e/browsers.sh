#!/usr/bin/env bash
# The save-as browser through the real program: held down, the menu's "Save as..." row opens it;
# a name saves the text there (a name holding "/" names a path below the folder shown), an existing
# file is replaced only after the overwrite prompt, and the folder used is remembered. Skipped (77)
# without the X tools.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
mkdir -p "$home/work"
printf 'old\n' > "$home/existing.js"

browser_shown() { shown "Folder contents"; }

start_editor --lang en
tap Document text
xdotool type --window "$window" --delay 5 "let a = 1;"
xdotool key --window "$window" Return
xdotool type --window "$window" --delay 5 "let b = 2;"

# Hold the "Save as..." row of the menu until the browser shows, then let go.
xdotool key --window "$window" F10
hold_until "Save as..." "list item" browser_shown

# The file-name field holds the proposed name; a path below the folder shown saves there.
name_field() { tap Filename text; xdotool key --window "$window" ctrl+a; }
name_field
xdotool type --window "$window" --delay 5 "work/first.js"
xdotool key --window "$window" Return
until_true '[ -f "$home/work/first.js" ]'
[ "$(cat "$home/work/first.js")" = "$(printf 'let a = 1;\nlet b = 2;')" ] || { echo "saved bytes differ"; od -c "$home/work/first.js"; exit 1; }
until_true '! browser_shown'
until_true 'grep -q "^dir=.*work" "$home/.config/Kordane/memoPositions.ini"'

# Ctrl+Shift+S opens it again, in the folder used last; a name taken there asks first.
printf 'old\n' > "$home/work/taken.js"
xdotool key --window "$window" ctrl+shift+s
until_true browser_shown
name_field
xdotool type --window "$window" --delay 5 "taken.js"
xdotool key --window "$window" Return
# The prompt's first button (confirm) has the focus.
until_true 'shown OK "push button"' "the overwrite prompt"
[ "$(cat "$home/work/taken.js")" = "old" ] || { echo "replaced before the prompt was answered"; exit 1; }
xdotool key --window "$window" space
until_true '[ "$(cat "$home/work/taken.js")" = "$(printf "let a = 1;\nlet b = 2;")" ]'
[ "$(cat "$home/existing.js")" = "old" ] || { echo "another file changed"; exit 1; }
echo "browsers test passed"
