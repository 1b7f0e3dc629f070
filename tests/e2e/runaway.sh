#!/usr/bin/env bash
# A regular expression whose matcher runs away (each start scans the rest of a 2 000 000-character
# line) is typed into the search field; closing the window then ends the program at once rather
# than waiting for the search, so the next start gets a window of its own.
# Skipped (77) where the X tools are missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
head -c 2000000 /dev/zero | tr '\0' a > "$home/long.js"
printf 'let b;\n' > "$home/second.js"
start_editor --lang en "$home/long.js"

# The search field with "Regular expression" on in the options pop-up, then the pattern.
tap Search "push button"
tap "Search options" "push button"
tap "Regular expression" "check box"
xdotool key --window "$window" Escape
tap Search text
xdotool type --delay 5 'a(?=[^z]*+z)'
import -window "$window" "$home/typed.png"
[ -n "${KEEP_SHOT:-}" ] && cp "$home/typed.png" "$KEEP_SHOT"

# Closed as a person closes it: the program ends while its search would still be running.
first=$app
# The keys go through the server's keyboard to the focused window, not to the window by id: the
# window may go on the press, and xdotool stops at a release sent to a window that is gone,
# leaving Alt and F4 held down in the server under the next start's keys.
xdotool windowactivate --sync "$window"
xdotool key alt+F4
until_true '! kill -0 $first 2>/dev/null'
wait $first || true
app=
start_editor --lang en "$home/second.js"
until_true '[ "$(clipboard_text)" = "let b;" ]'
echo "runaway search test passed"
