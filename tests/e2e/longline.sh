#!/usr/bin/env bash
# A 1 MB line through the real program: it opens, takes typing at once and saves it whole; then
# the key press benchmark on such a line must stay within ten times its goal of 16 ms, so that
# only a regression to the old freezes (seconds per key) fails. Skipped (77) without the X tools.
set -euo pipefail
binary=$1
bench=$2
source "$(dirname "$0")/controls.sh"
mkdir -p "$home/docs"
head -c 1000000 /dev/zero | tr '\0' 'x' > "$home/docs/long.js"

start_editor --lang en "$home/docs/long.js"
until_true '[ "$(clipboard_text | wc -c)" = 1000000 ]'
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" --delay 5 "end"
tap_menu_row Save
until_true '[ "$(wc -c < "$home/docs/long.js")" = 1000003 ]'
[ "$(tail -c 4 "$home/docs/long.js")" = "xend" ] || { echo "saved text differs"; exit 1; }

"$bench" --check-keystroke-ms 160
