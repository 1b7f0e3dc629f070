#!/usr/bin/env bash
# What a screen reader gets of the real program, through AT-SPI on a private session bus: the
# menu's rows where they are drawn (a tap where the reader puts "All close" closes all), and the
# document read, its caret set, edited and typed into, with the events of each.
# Skipped (77) where the X tools, the accessibility bus or pyatspi are missing.
set -euo pipefail
binary=$1
reader="/usr/bin/python3 $(dirname "$0")/accessibility.py"
source "$(dirname "$0")/controls.sh"
printf 'function f(a) {\n  return a + 1;\n}\nlet b = "\xf0\x9f\x98\x80";\n' > "$home/doc.js"
printf 'x\n' > "$home/two.js"

# The reader reads the menu of one tab; a second document comes, and the first tab's menu
# gains "All close" as its 13th row: where the reader puts it, a tap closes all.
start_editor --lang en "$home/doc.js"
until_true '[ "$(clipboard_text)" = "$(cat "$home/doc.js")" ]'
xdotool key --window "$window" F10
$reader menu 13 "Close" >/dev/null
xdotool key --window "$window" Escape
"$binary" "$home/two.js"
until_true '[ "$(clipboard_text)" = x ]'
tap doc.js "check box" # back to the first tab
until_true '[ "$(clipboard_text)" = "$(cat "$home/doc.js")" ]'
xdotool key --window "$window" F10
centre=$($reader menu 14 "All close") || { echo "$centre"; exit 1; }
xdotool mousemove $centre click 1
until_true '! kill -0 $app 2>/dev/null' "the program to end from the tap where the reader puts All close"
app=

start_editor --lang en "$home/doc.js"
tap Document text # the text area takes the keys
$reader text "$home/doc.js"
until_true '[ "$(clipboard_text | head -1)" = "q// hi" ]'
echo "accessibility test passed"
