#!/usr/bin/env bash
# The code keyboard in the real program: a tap on the text opens it, taps on its keys type
# (letters, code characters, space, Enter, Tab, shift, Backspace), the physical keyboard types
# as well, and Back closes it. Key places follow from the layout at 480 x 854 and 160 dpi: faces
# 45 px high, 6 px apart, six rows from y 542; letter keys 47.4 px wide from x 3.
# Skipped (77) without the X tools.
set -euo pipefail
binary=$1
command -v import >/dev/null || { echo "import missing: skipped"; exit 77; }
source "$(dirname "$0")/session.sh"

# The colour of one pixel of the window.
pixel() { import -window "$window" -crop 1x1+$1+$2 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
keyboard_shown() { [ "$(pixel 1 850)" = "#1E1E1E" ]; }
tap() { xdotool mousemove --window "$window" $1 $2 click 1; }
row() { echo $((570 + 51 * $1)); }
letter() { awk "BEGIN { print int(3 + 47.4 * ($2 + $1 + 0.5)) }"; } # key index, row offset in keys
code() { awk "BEGIN { print int(3 + 39.5 * ($1 + 0.5)) }"; }
space=292; enter=441; tab=102; shift=38; backspace=441

start_editor --lang en
keyboard_shown && { echo "the keyboard is up before any tap"; exit 1; }
tap 100 150
until_true keyboard_shown

tap $(letter 8 0.5) $(row 3)   # l
tap $(letter 2 0) $(row 2)     # e
tap $(letter 4 0) $(row 2)     # t
tap $space $(row 5)
tap $(letter 1 1.5) $(row 4)   # x
tap $space $(row 5)
tap $(code 7) $(row 0)         # =
tap $space $(row 5)
tap $(code 0) $(row 0)         # {
tap $(code 1) $(row 0)         # }
tap $(code 6) $(row 0)         # ;
tap $enter $(row 5)
tap $tab $(row 5)
tap $shift $(row 4)
tap $(letter 0 0.5) $(row 3)   # A
tap $backspace $(row 4)
tap $backspace $(row 4)
tap $(letter 4 1.5) $(row 4)   # b
xdotool type --window "$window" --delay 10 " ok"
until_true '[ "$(clipboard_text)" = "$(printf "let x = {};\nb ok")" ]'
keyboard_shown || { echo "the keyboard went down while typing"; exit 1; }

# Back closes the keyboard, and a new tap brings it back.
xdotool key --window "$window" Escape
until_true '! keyboard_shown'
tap 100 150
until_true keyboard_shown
# The menu takes the focus from the text: the keyboard goes down.
xdotool key --window "$window" F10
until_true '! keyboard_shown'
echo "keyboard test passed"
