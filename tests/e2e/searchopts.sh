#!/usr/bin/env bash
# The search options and the count through the real program: "Regular expression" turned on in
# the options pop-up, a search whose count is read off the screen, replace all with groups.
# Skipped (77) where the X tools or the text reader are missing.
set -euo pipefail
binary=$1
command -v tesseract >/dev/null || { echo "tesseract missing: skipped"; exit 77; }
source "$(dirname "$0")/session.sh"
start_editor --lang en

# The count at the end of the search field, as read on screen ("1/3"; spaces dropped).
count_text() {
  import -window "$window" "$home/shot.png"
  convert "$home/shot.png" -crop 62x30+270+14 -colorspace Gray -negate -resize 400% -threshold 60% "$home/count.png"
  tesseract "$home/count.png" - --psm 7 -c tessedit_char_whitelist="0123456789/" 2>/dev/null | tr -d ' \n'
}

xdotool mousemove --window "$window" 200 400 click 1
xdotool type --delay 5 "a1 b22"
xdotool key --window "$window" Return
xdotool type --delay 5 "c333"

# The search field with a pattern, then the options: "Regular expression" on.
xdotool mousemove --window "$window" 310 28 click 1
xdotool type --delay 5 '([a-z])(\d+)'
until_true '[ "$(count_text)" = "0/0" ]' # read literally, the pattern is not in the text
xdotool mousemove --window "$window" 358 28 click 1
xdotool mousemove --window "$window" 205 148 click 1
until_true '[ "$(count_text)" = "0/3" ]'
xdotool key --window "$window" Escape

# Enter from the caret at the end wraps to the first match: "1 / 3", painted in yellow.
xdotool mousemove --window "$window" 250 28 click 1
xdotool key --window "$window" Return
until_true '[ "$(count_text)" = "1/3" ]'
until_true '[ "$(yellow)" -gt 10 ]'
xdotool key --window "$window" Return
until_true '[ "$(count_text)" = "2/3" ]'

# Replace mode: the same pattern, a replacement that swaps the groups, replace all.
menu_row 4
xdotool mousemove --window "$window" 262 28 click 1
xdotool type --delay 5 '([a-z])(\d+)'
xdotool mousemove --window "$window" 310 28 click 1
xdotool type --delay 5 '\2\1'
xdotool mousemove --window "$window" 406 28 click 1
xdotool key --window "$window" Escape
expected=$(printf '1a 22b\n333c')
until_true '[ "$(clipboard_text)" = "$expected" ]'

# Back in the search state, the count is of the new text: nothing left to find.
menu_row 4
xdotool mousemove --window "$window" 310 28 click 1
until_true '[ "$(count_text)" = "0/0" ]'
echo "search options test passed"
