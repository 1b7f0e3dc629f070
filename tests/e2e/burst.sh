#!/usr/bin/env bash
# A burst of open-with requests: 100 starts of "kordane fN.js" at once, while the editor runs
# with typing in its only tab. Every start must hand over and end, and every document must get a
# tab of its own (read back from the tabs saved when the program goes to the background). Then
# 2, 5 and 8 starts at once with no editor running: one becomes the editor, with every document.
# Skipped (77) without the X tools.
set -euo pipefail
binary=$1
saved_tabs=$2
source "$(dirname "$0")/controls.sh"
state=$XDG_DATA_HOME/Kordane/viewState.kds
burst=100
mkdir -p "$home/docs"
for i in $(seq $burst); do printf 'const f%d = %d;\n' "$i" "$i" > "$home/docs/f$i.js"; done

start_editor --lang en
tap Document text
xdotool type --delay 5 'typed first'
until_true '[ "$(clipboard_text)" = "typed first" ]' "the typing in the only tab"

began=$(date +%s%N)
pids=()
for i in $(seq $burst); do "$binary" "$home/docs/f$i.js" 2>>"$home/starts.log" & pids+=($!); done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
echo "$burst concurrent starts ended in $((($(date +%s%N) - began) / 1000000)) ms, $failed of them failing"
[ "$failed" = 0 ] || { cat "$home/starts.log"; exit 1; }

# The documents among the tabs saved by a trip to the background, into found. A request still
# on its way brings the window back to the front: then nothing is saved, and the trip is made again.
count_saved_documents() {
  rm -f "$state"
  xdotool windowminimize --sync "$window"
  until_true '[ -s "$state" ] || ! xprop -id "$window" WM_STATE | grep -q Iconic' \
    "the tabs saved in the background, or the window back at the front"
  found=$([ -s "$state" ] && "$saved_tabs" "$state" | grep -c '/docs/f[0-9]*\.js$' || echo 0)
  xdotool windowactivate --sync "$window"
}
found=0
for _ in $(seq 20); do
  count_saved_documents
  [ "$found" = $burst ] && break
done
echo "$found of $burst documents in tabs, $((($(date +%s%N) - began) / 1000000)) ms after the burst began"
[ "$found" = $burst ] || exit 1
[ "$("$saved_tabs" "$state" | sort | uniq -d | wc -l)" = 0 ] || { echo "a document opened twice"; exit 1; }

# Starts at the same moment with no editor running: the first to decide becomes the editor and
# takes the documents of all the others, which hand over while it is still starting.
# The one start still running once the others have ended: the editor.
one_start_left() {
  local alive=()
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
  [ ${#alive[@]} = 1 ] && app=${alive[0]}
}
for starts in 2 5 8; do
  kill $app
  wait $app 2>/dev/null || true
  app=
  rm -rf "$XDG_DATA_HOME/Kordane" # no tabs of the part before
  pids=()
  for i in $(seq $starts); do "$binary" "$home/docs/f$i.js" 2>>"$home/starts.log" & pids+=($!); done
  until_true one_start_left "every start but the editor's to hand over and end, of $starts at once"
  until_true editor_window_lasts "the window of the editor of $starts starts at once"
  for _ in $(seq 20); do
    count_saved_documents
    [ "$found" = $starts ] && break
  done
  echo "$found of $starts documents in tabs after $starts starts at once"
  [ "$found" = $starts ] || { cat "$home/starts.log"; exit 1; }
done
echo "burst test passed"
