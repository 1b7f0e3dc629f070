#!/usr/bin/env bash
# Search, replace all and go to line through the real program, as a person uses them: the menu,
# the action bar's buttons and fields, the keyboard. Skipped (77) where the X tools are missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
start_editor --lang en

copied() {
  xdotool key --window "$window" ctrl+c
  xclip -selection clipboard -o 2>/dev/null || true
}

tap Document text
for line in "var a = 1;" "var b = a + 1;" "// var in a comment"; do
  xdotool type --delay 5 "$line"
  xdotool key --window "$window" Return
done
[ "$(yellow)" = 0 ] || { echo "yellow before any search"; exit 1; }

# Go to line 2: the whole line is selected once the dialog has closed.
tap_menu_row "Get lines"
xdotool type --delay 5 "2"
xdotool key --window "$window" Return
until_true '[ "$(copied)" = "var b = a + 1;" ]'

# The search field: Enter highlights the next "var" in yellow. The first one from the caret is
# the selected line's, drawn as selected; the second is in the comment.
tap Search "push button"
xdotool type --delay 5 "var"
xdotool key --window "$window" Return Return
until_true '[ "$(yellow)" -gt 20 ]'

# Replace mode: the term and the replacement in their pop-ups, then replace all.
tap_menu_row Replace
tap "Search field" "push button"
xdotool type --delay 5 "var"
tap "Replacement field" "push button"
xdotool type --delay 5 "let"
tap "Replace all" "push button"
xdotool key --window "$window" Escape
expected=$(printf 'let a = 1;\nlet b = a + 1;\n// let in a comment\n')
until_true '[ "$(clipboard_text)" = "$expected" ]'
echo "search test passed"
