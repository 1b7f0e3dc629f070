#!/usr/bin/env bash
# Documents through the real program and its file dialog: open a file, edit it, save it (written
# at once), open a second file with "kordane FILE" while the editor runs, close that tab through
# the prompt without saving, and check what reached the disk. Skipped (77) without the X tools.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
mkdir -p "$home/docs"
printf 'let a = 1;\r\nlet b = 2;\r\n' > "$home/docs/one file.js"
printf 'const two = 2;\n' > "$home/docs/two.js"

start_editor --lang en

# Open: the file dialog comes up; its name field has the focus.
tap_menu_row Open
find_window --name '^Open$'
xdotool windowactivate --sync "$found_window"
xdotool type --delay 5 "$home/docs/one file.js"
xdotool key Return
until_true '[ "$(clipboard_text)" = "$(printf "let a = 1;\nlet b = 2;\n")" ]'

# Edit at the end and save: the document was opened from a writable file, so it is written at once.
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" --delay 5 "// edited"
tap_menu_row Save
until_true 'grep -q "edited" "$home/docs/one file.js"'
# Its lines keep the breaks the file had.
expected=$(printf 'let a = 1;\r\nlet b = 2;\r\n// edited')
[ "$(cat "$home/docs/one file.js")" = "$expected" ] || { echo "saved bytes differ"; od -c "$home/docs/one file.js" | head; exit 1; }

# A second start hands its document to the running editor and ends, saying that the device
# option it was given does not reach that editor.
"$binary" --dpi 320 "$home/docs/two.js" 2>"$home/second.err"
grep -q -- "--dpi 320 applies to a new editor only" "$home/second.err" || { echo "no word on the dropped option:"; cat "$home/second.err"; exit 1; }
until_true '[ "$(clipboard_text)" = "const two = 2;" ]' "the handed-over document in its tab"

# Change it, then Close asks first; No closes the tab without saving.
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" --delay 5 " // not kept"
tap_menu_row Close
tap No "push button"
until_true '[ "$(clipboard_text)" = "$(printf "let a = 1;\nlet b = 2;\n// edited")" ]'
grep -q "not kept" "$home/docs/two.js" && { echo "an unsaved change reached the disk"; exit 1; }
[ "$(cat "$home/docs/two.js")" = "const two = 2;" ] || { echo "two.js changed"; exit 1; }

# The keyboard's shortcuts on the tab left: Ctrl+Z undoes the typing, Ctrl+Y brings it back, and
# Ctrl+S writes the file at once, as the Save row does.
edited=$(printf 'let a = 1;\nlet b = 2;\n// edited')
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" --delay 5 " again"
xdotool key --window "$window" ctrl+z
until_true '[ "$(clipboard_text)" = "$edited" ]' "the typing undone by Ctrl+Z"
xdotool key --window "$window" ctrl+y
until_true '[ "$(clipboard_text)" = "$edited again" ]' "the typing brought back by Ctrl+Y"
xdotool key --window "$window" ctrl+s
until_true 'grep -q "edited again" "$home/docs/one file.js"' "the file written by Ctrl+S"
echo "documents test passed"
