#!/usr/bin/env bash
# Nothing typed is lost: type in two tabs, send the program to the background (minimise), kill
# it with SIGKILL, start it again, and check that the tabs, the selection, the text and the undo
# history came back. Runs the real program under Xvfb with a window manager (for minimising).
# Skipped (77) where Xvfb, openbox, xdotool or xclip is missing.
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
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
state=$XDG_DATA_HOME/Kordane/viewState.kds

# Waits (up to 20 s) until a condition holds; a condition, never a fixed delay.
until_true() { for _ in $(seq 200); do if eval "$1"; then return 0; fi; sleep 0.1; done; echo "timed out: $1"; exit 1; }
start() {
  "$binary" &
  app=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kordane$' | head -1)
  xdotool windowmove --sync "$window" 0 0
  xdotool windowactivate --sync "$window"
}
# The text of the selected tab, read through the clipboard.
text_of_tab() {
  xdotool mousemove --window "$window" 200 400 click 1
  xdotool key --window "$window" ctrl+a ctrl+c
  until_true '[ -n "$(xclip -selection clipboard -o 2>/dev/null)" ] || [ "$1" = "" ]'
  xclip -selection clipboard -o 2>/dev/null || true
}

start
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 10 'first tab'
xdotool key --window "$window" F10
# The menu's first row, "New", just under the action bar.
xdotool mousemove --window "$window" 350 88 click 1
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 10 'second tab'
xdotool windowminimize --sync "$window"
until_true "[ -s '$state' ]"
kill -9 $app
wait $app 2>/dev/null || true

start
got=$(text_of_tab "second tab")
[ "$got" = "second tab" ] || { echo "selected tab after restart: '$got'"; exit 1; }
# Undo, in the action bar under the tab bar: the text before the last typing comes back. An
# empty text copies nothing, so the clipboard then keeps what was put there before.
echo -n sentinel | xclip -selection clipboard
xdotool mousemove --window "$window" 358 72 click 1
got=$(text_of_tab "")
[ "$got" = "" ] || [ "$got" = "sentinel" ] || { echo "after undo: '$got'"; exit 1; }
# The first tab, on the left of the tab bar, kept its text.
xdotool mousemove --window "$window" 70 22 click 1
got=$(text_of_tab "first tab")
[ "$got" = "first tab" ] || { echo "first tab after restart: '$got'"; exit 1; }
echo "persistence test passed"
