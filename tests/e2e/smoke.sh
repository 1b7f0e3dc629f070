#!/usr/bin/env bash
# Starts the real program under Xvfb, waits for its window, closes it, and checks a clean exit;
# also checks the command-line errors. Skipped (77) where the X tools are missing.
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

source "$(dirname "$0")/session.sh"
start_editor --lang fr
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "$geometry" | grep -q '480x854' || { echo "unexpected window size: $geometry"; exit 1; }
# A termination signal closes the window as a user would; the program ends cleanly.
kill -TERM $app
until_true '! kill -0 $app 2>/dev/null' "the editor to end after SIGTERM"
wait $app || { echo "exit status $?"; exit 1; }
app=
# A termination signal taken while the start is still under way (the splash waiting for the
# window, before the event loop runs) ends the program as well: it takes the signal from the
# moment its handler is in place.
term_caught() {
  local mask
  mask=$(awk '/^SigCgt/ {print $2}' /proc/$app/status 2>/dev/null) && [ -n "$mask" ] && (((16#$mask >> 14) & 1))
}
for attempt in 1 2 3 4 5; do
  "$binary" --lang fr &
  app=$!
  until_true term_caught "the editor to handle SIGTERM (start $attempt)"
  kill -TERM $app
  until_true '! kill -0 $app 2>/dev/null' "the editor to end after SIGTERM during its start ($attempt)"
  wait $app || { echo "exit status $? after SIGTERM during the start ($attempt)"; exit 1; }
  app=
done
# The first start wrote the colour defaults once the editor view was complete.
grep -q 'colo1=6059976' "$home/.config/Kordane/memoPositions.ini" || { echo "defaults not written"; exit 1; }
echo "smoke test passed"
