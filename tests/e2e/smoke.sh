#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window, closes it, and checks a clean exit;
# also checks the command-line errors. Skipped (77) where Xvfb is missing.
set -euo pipefail
binary=$1
set +e; "$binary" --no-such-option >/dev/null 2>&1; code=$?; set -e
[ "$code" = 2 ] || { echo "unknown option: exit $code, expected 2"; exit 1; }
set +e; "$binary" --size 12 >/dev/null 2>&1; code=$?; set -e
[ "$code" = 2 ] || { echo "malformed --size: exit $code, expected 2"; exit 1; }
set +e; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$binary" 2>/tmp/kordane-nodisplay.$$; code=$?; set -e
grep -q "no display" /tmp/kordane-nodisplay.$$ || { echo "no display: no clear message"; exit 1; }
rm -f /tmp/kordane-nodisplay.$$
[ "$code" = 1 ] || { echo "no display: exit $code, expected 1"; exit 1; }

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 77; }
home=$(mktemp -d)
mkfifo "$home/display"
Xvfb -displayfd 5 -screen 0 1280x1280x24 -nolisten tcp 5>"$home/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
read -r number < "$home/display" # Xvfb writes its display number once it accepts clients
export DISPLAY=:$number
unset QT_QPA_PLATFORM
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share "$binary" --lang fr &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kordane$' | head -1)
[ -n "$window" ] || { echo "no window"; kill $app; exit 1; }
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "$geometry" | grep -q '480x854' || { echo "unexpected window size: $geometry"; kill $app; exit 1; }
# A termination signal closes the window as a user would; the program ends cleanly.
kill -TERM $app
timeout 20 tail --pid=$app -f /dev/null || { echo "did not exit"; kill -9 $app; exit 1; }
wait $app || { echo "exit status $?"; exit 1; }
# The first start wrote the colour defaults once the editor view was complete.
grep -q 'colo1=6059976' "$home/.config/Kordane/memoPositions.ini" || { echo "defaults not written"; exit 1; }
echo "smoke test passed"
