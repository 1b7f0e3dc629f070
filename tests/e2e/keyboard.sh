#!/usr/bin/env bash
# The code keyboard in the real program: a tap on the text opens it, taps on its keys type
# (letters, code characters, space, Enter, Tab, shift, Backspace), the physical keyboard types
# as well, and Back closes it. Keys are tapped where the reader puts them, by their names.
# Skipped (77) without the X tools.
set -euo pipefail
binary=$1
command -v import >/dev/null || { echo "import missing: skipped"; exit 77; }
source "$(dirname "$0")/controls.sh"

# The colour of one pixel of the window.
pixel() { import -window "$window" -crop 1x1+$1+$2 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
# The reader shows the keyboard, and its dark face is drawn at its bottom-left corner.
keyboard_shown() {
  local box x y width height
  box=$(where Keyboard filler) || return 1
  read -r x y width height <<< "$box"
  [ "$(pixel $((x + 1)) $((y + height - 4)))" = "#1E1E1E" ]
}
press_key() { tap "$1" "push button"; }

start_editor --lang en
keyboard_shown && { echo "the keyboard is up before any tap"; exit 1; }
tap Document text
until_true keyboard_shown

for name in l e t Space x Space = Space "{" "}" ";" Enter Tab Shift A Backspace Backspace b; do
  press_key "$name"
done
xdotool type --window "$window" --delay 10 " ok"
until_true '[ "$(clipboard_text)" = "$(printf "let x = {};\nb ok")" ]'
keyboard_shown || { echo "the keyboard went down while typing"; exit 1; }

# Back closes the keyboard, and a new tap brings it back.
xdotool key --window "$window" Escape
until_true '! keyboard_shown'
tap Document text
until_true keyboard_shown
# The menu takes the focus from the text: the keyboard goes down.
xdotool key --window "$window" F10
until_true '! keyboard_shown'
echo "keyboard test passed"
