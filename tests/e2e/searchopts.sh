#!/usr/bin/env bash
# The search options and the count through the real program: "Regular expression" turned on in
# the options pop-up, a search whose count is read off the screen, replace all with groups.
# Skipped (77) where the X tools or the text reader are missing.
set -euo pipefail
binary=$1
command -v tesseract >/dev/null || { echo "tesseract missing: skipped"; exit 77; }
source "$(dirname "$0")/controls.sh"
start_editor --lang en

# The count at the end of the search field, as read on screen ("1/3"; spaces dropped).
count_text() {
  local x y width height
  read -r x y width height <<< "$(controls box Search text)"
  import -window "$window" "$home/shot.png"
  convert "$home/shot.png" -crop 62x$((height - 6))+$((x + width - 62))+$((y + 4)) \
    -colorspace Gray -negate -resize 400% -threshold 60% "$home/count.png"
  tesseract "$home/count.png" - --psm 7 -c tessedit_char_whitelist="0123456789/" 2>/dev/null | tr -d ' \n'
}

tap Document text
xdotool type --delay 5 "a1 b22"
xdotool key --window "$window" Return
xdotool type --delay 5 "c333"

# The search field with a pattern, then the options: "Regular expression" on.
tap Search "push button"
xdotool type --delay 5 '([a-z])(\d+)'
until_true '[ "$(count_text)" = "0/0" ]' # read literally, the pattern is not in the text
tap "Search options" "push button"
tap "Regular expression" "check box"
until_true '[ "$(count_text)" = "0/3" ]'
xdotool key --window "$window" Escape

# Enter from the caret at the end wraps to the first match: "1 / 3", painted in yellow.
tap Search text
xdotool key --window "$window" Return
until_true '[ "$(count_text)" = "1/3" ]'
until_true '[ "$(yellow)" -gt 10 ]'
xdotool key --window "$window" Return
until_true '[ "$(count_text)" = "2/3" ]'

# Replace mode: the same pattern, a replacement that swaps the groups, replace all.
tap_menu_row Replace
tap "Search field" "push button"
xdotool type --delay 5 '([a-z])(\d+)'
tap "Replacement field" "push button"
xdotool type --delay 5 '\2\1'
tap "Replace all" "push button"
xdotool key --window "$window" Escape
expected=$(printf '1a 22b\n333c')
until_true '[ "$(clipboard_text)" = "$expected" ]'

# Back in the search state, the count is of the new text: nothing left to find.
tap_menu_row "Exit replace"
tap Search "push button"
until_true '[ "$(count_text)" = "0/0" ]'
echo "search options test passed"
