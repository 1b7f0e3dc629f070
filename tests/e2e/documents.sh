#!/usr/bin/env bash
# Documents through the real program and its file dialog: open a file, edit it, save it (written
# at once), open a second file with "kordane FILE" while the editor runs, close that tab through
# the prompt without saving, and check what reached the disk. Skipped (77) without the X tools.
set -euo pipefail
binary=$1
for tool in Xvfb openbox xdotool xclip; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
home=$(mktemp -d)
mkfifo "$home/display"
Xvfb -displayfd 5 -screen 0 1280x1280x24 -nolisten tcp 5>"$home/display" 2>/dev/null &
xvfb=$!
app=
cleanup() {
  kill $app 2>/dev/null && wait $app 2>/dev/null
  kill $wm $xvfb 2>/dev/null
  rm -rf "$home" || true
}
trap cleanup EXIT
read -r number < "$home/display"
export DISPLAY=:$number
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
wm=$!
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" "$home/docs" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'let a = 1;\r\nlet b = 2;\r\n' > "$home/docs/one file.js"
printf 'const two = 2;\n' > "$home/docs/two.js"

until_true() { for _ in $(seq 200); do if eval "$1"; then return 0; fi; sleep 0.1; done; echo "timed out: $1"; exit 1; }
menu_row() { # taps a row of the menu, counted from 0, while the tab bar is hidden
  xdotool key --window "$window" F10
  until_true '[ -n "$(xdotool search --onlyvisible --name "^Kordane$")" ]'
  xdotool mousemove --window "$window" 350 $((88 + 48 * $1)) click 1
}
clipboard_text() {
  xdotool mousemove --window "$window" 200 400 click 1
  xdotool key --window "$window" ctrl+a ctrl+c
  xclip -selection clipboard -o 2>/dev/null || true
}

"$binary" --lang en &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kordane$' | head -1)
xdotool windowmove --sync "$window" 0 0
xdotool windowactivate --sync "$window"

# Open: the file dialog comes up; its name field has the focus.
menu_row 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -1)
xdotool windowactivate --sync "$dialog"
xdotool type --delay 5 "$home/docs/one file.js"
xdotool key Return
until_true '[ "$(clipboard_text)" = "$(printf "let a = 1;\nlet b = 2;\n")" ]'

# Edit at the end and save: the document was opened from a writable file, so it is written at once.
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" --delay 5 "// edited"
menu_row 2
until_true 'grep -q "edited" "$home/docs/one file.js"'
expected=$(printf 'let a = 1;\rlet b = 2;\r// edited')
[ "$(cat "$home/docs/one file.js")" = "$expected" ] || { echo "saved bytes differ"; od -c "$home/docs/one file.js" | head; exit 1; }

# A second start hands its document to the running editor and ends.
"$binary" "$home/docs/two.js"
until_true '[ "$(clipboard_text)" = "const two = 2;" ]'

# Change it, then Close (row 11) asks first; No (centred prompt, embedded fonts: a fixed place)
# closes the tab without saving.
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" --delay 5 " // not kept"
xdotool key --window "$window" F10
xdotool mousemove --window "$window" 350 $((44 + 88 + 48 * 11)) click 1
xdotool mousemove --window "$window" 229 482 click 1
until_true '[ "$(clipboard_text)" = "$(printf "let a = 1;\nlet b = 2;\n// edited")" ]'
grep -q "not kept" "$home/docs/two.js" && { echo "an unsaved change reached the disk"; exit 1; }
[ "$(cat "$home/docs/two.js")" = "const two = 2;" ] || { echo "two.js changed"; exit 1; }
echo "documents test passed"
