#!/usr/bin/env bash
# A burst of open-with requests: 100 starts of "kordane fN.js" at once, while the editor runs
# with typing in its only tab. Every start must hand over and end, and every document must get a
# tab of its own (read back from the tabs a start would bring back, once the program has gone to
# the background). Then 2, 5 and 8 starts at once with no editor running: one becomes the editor,
# with every document.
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

# The document of each tab a start would bring back now (the saved state and its edit log), into
# saved.txt. Read from a copy: loading a log may cut it back, and the program goes on writing it.
# A compaction between the two copies pairs a state with a log not its own: read again later.
read_saved_tabs() {
  rm -rf "$home/copy" && mkdir "$home/copy"
  cp "$state" "$state.log" "$home/copy/" 2>/dev/null || true
  : >"$home/saved.txt"
  [ -s "$home/copy/viewState.kds" ] && "$saved_tabs" "$home/copy/viewState.kds" >"$home/saved.txt" || true
}
# Every one of count documents among those tabs (found: how many of them). While the program is
# busy opening tabs, a round trip of its window can come and go before it looks: it then sees no
# trip to the background and rewrites no state, its tabs going to the log meanwhile. So the saved
# tabs are awaited, not a rewrite of the state at each trip.
all_documents_saved() {
  read_saved_tabs
  found=$(grep '/docs/f[0-9]*\.js$' "$home/saved.txt" | sort -u | wc -l)
  [ "$found" = "$1" ]
}
# To the background and back: every document in a saved tab, whatever the program saw of it.
count_saved_documents() {
  xdotool windowminimize --sync "$window"
  until_true "all_documents_saved $1" "all $1 documents among the saved tabs"
  xdotool windowactivate --sync "$window"
}
count_saved_documents $burst
echo "$found of $burst documents in tabs, $((($(date +%s%N) - began) / 1000000)) ms after the burst began"
[ "$(sort "$home/saved.txt" | uniq -d | wc -l)" = 0 ] || { echo "a document opened twice"; exit 1; }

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
  count_saved_documents $starts
  echo "$found of $starts documents in tabs after $starts starts at once"
done
echo "burst test passed"
