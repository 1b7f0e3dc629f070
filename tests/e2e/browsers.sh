#!/usr/bin/env bash
# The save-as browser through the real program: held down, the menu's "Save as..." row opens it;
# a name saves the text there (a name holding "/" names a path below the folder shown), an existing
# file is replaced only after the overwrite prompt, and the folder used is remembered. Skipped (77)
# without the X tools.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"
command -v import >/dev/null || { echo "import missing: skipped"; exit 77; }
mkdir -p "$home/work"
printf 'old\n' > "$home/existing.js"

# The colour of one pixel of the window, as #RRGGBB.
pixel() { import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }
# The browsers show the current folder on a light band under the action bar; the editor is dark there.
browser_shown() { [ "$(pixel 240 70)" = "#EEEEEE" ]; }

start_editor --lang en
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --window "$window" --delay 5 "let a = 1;"
xdotool key --window "$window" Return
xdotool type --window "$window" --delay 5 "let b = 2;"

# Hold the "Save as..." row (row 3) of the menu until the browser shows, then let go.
xdotool key --window "$window" F10
row_y=$((56 + 32 + 48 * 3))
until_true '[[ "$(pixel 350 $row_y)" == \#F* ]]' # the menu is up: light rows over the dark text area
xdotool mousemove --window "$window" 350 $row_y mousedown 1
until_true browser_shown
xdotool mouseup 1

# The file-name field holds the proposed name; a path below the folder shown saves there.
name_field() { xdotool mousemove --window "$window" 300 111 click 1; xdotool key --window "$window" ctrl+a; }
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
until_true '[ "$(pixel 240 70)" != "#EEEEEE" ]' # the prompt's shade darkens the band
[ "$(cat "$home/work/taken.js")" = "old" ] || { echo "replaced before the prompt was answered"; exit 1; }
xdotool key --window "$window" space
until_true '[ "$(cat "$home/work/taken.js")" = "$(printf "let a = 1;\nlet b = 2;")" ]'
[ "$(cat "$home/existing.js")" = "old" ] || { echo "another file changed"; exit 1; }
echo "browsers test passed"
