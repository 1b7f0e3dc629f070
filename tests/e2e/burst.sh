#!/usr/bin/env bash
# A burst of open-with requests: 100 starts of "kordane fN.js" at once, while the editor runs
# with typing in its only tab. Every start must hand over and end, and every document must get a
# tab of its own (read back from the tabs saved when the program goes to the background).
# Skipped (77) without the X tools.
set -euo pipefail
binary=$1
saved_tabs=$2
source "$(dirname "$0")/session.sh"
state=$XDG_DATA_HOME/Kordane/viewState.kds
burst=100
mkdir -p "$home/docs"
for i in $(seq $burst); do printf 'const f%d = %d;\n' "$i" "$i" > "$home/docs/f$i.js"; done

start_editor --lang en
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 5 'typed first'

began=$(date +%s%N)
pids=()
for i in $(seq $burst); do "$binary" "$home/docs/f$i.js" 2>>"$home/starts.log" & pids+=($!); done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
echo "$burst concurrent starts ended in $((($(date +%s%N) - began) / 1000000)) ms, $failed of them failing"
[ "$failed" = 0 ] || { cat "$home/starts.log"; exit 1; }

# The documents among the tabs saved by a trip to the background. A request still on its way
# brings the window back to the front: then nothing is saved, and the trip is made again.
saved_documents() {
  rm -f "$state"
  xdotool windowminimize --sync "$window"
  for _ in $(seq 50); do
    [ -s "$state" ] || ! xprop -id "$window" WM_STATE | grep -q Iconic && break
    sleep 0.1
  done
  [ -s "$state" ] && "$saved_tabs" "$state" | grep -c '/docs/f[0-9]*\.js$' || echo 0
  xdotool windowactivate --sync "$window" >&2
}
found=0
for _ in $(seq 20); do
  found=$(saved_documents)
  [ "$found" = $burst ] && break
done
echo "$found of $burst documents in tabs, $((($(date +%s%N) - began) / 1000000)) ms after the burst began"
[ "$found" = $burst ] || exit 1
[ "$("$saved_tabs" "$state" | sort | uniq -d | wc -l)" = 0 ] || { echo "a document opened twice"; exit 1; }
echo "burst test passed"
