#!/usr/bin/env bash
# Nothing typed is lost to a kill in the foreground: type in three tabs, kill the program with
# SIGKILL at a random moment, start it again and read every tab back; round after round. Each
# restart must show, in every tab, at least what was typed BOUND milliseconds before the kill
# (a second by default), and nothing that was not typed. Runs the real program under Xvfb and
# openbox, or the window manager given.
# Usage: killloop.sh BINARY [ROUNDS] [BOUND_MS] [WINDOW_MANAGER]. Skipped (77) where the X tools
# are missing.
set -euo pipefail
binary=$1
rounds=${2:-50}
bound_ms=${3:-1000}
window_manager=${4:-openbox}
source "$(dirname "$0")/session.sh"
# The bound of a second is on the program: the saved state is kept in memory when the machine
# offers it, so that the disk's own flushes, which other work can hold up, do not count.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  XDG_DATA_HOME=$(mktemp -d -p /dev/shm)
  trap 'cleanup; rm -rf "$XDG_DATA_HOME"' EXIT
fi
log=$home/typed
stop=$home/stop
tab_x=(70 222 370) # the three tab buttons along the tab bar
base=("" "" "")    # each tab's text as the last restart showed it

now() { date +%s%N; }
select_tab() { xdotool mousemove --window "$window" "${tab_x[$1]}" 22 click 1; }
# The text of tab k, through the clipboard. The copy reaches the clipboard a moment after the
# keys: a fresh sentinel tells it has come; an empty text copies nothing, and leaves it there.
tab_text() {
  select_tab "$1"
  local sentinel="<none $RANDOM>" text
  # Not on the command substitution's output: xclip stays behind to serve the selection.
  echo -n "$sentinel" | xclip -selection clipboard >/dev/null 2>&1
  for _ in $(seq 20); do
    xdotool mousemove --window "$window" 200 400 click 1 key ctrl+a ctrl+c
    text=$(xclip -selection clipboard -o 2>/dev/null || true)
    if [ "$text" != "$sentinel" ]; then echo -n "$text"; return; fi
    sleep 0.1
  done
}
# Types chunks into random tabs until told to stop; logs each chunk with the time it was sent.
typer() {
  local round=$1 n=0 k
  while [ ! -e "$stop" ]; do
    k=$((RANDOM % 3))
    # The window may be gone at any moment: what fails then is of no interest.
    select_tab $k 2>/dev/null
    # The caret to the end, by the same way as the typing, so that it comes after the press.
    xdotool mousemove --window "$window" 200 400 click 1 key ctrl+End 2>/dev/null
    chunk="$((k + 1))r${round}n$n;"
    xdotool type --delay 8 "$chunk" 2>/dev/null
    echo "$k $chunk $(now)" >> "$log"
    n=$((n + 1))
  done
}

start_editor
menu_row 0     # New: a second tab
menu_row 0 100 # and a third, the menu now under the tab bar
for round in $(seq "$rounds"); do
  : > "$log"
  rm -f "$stop"
  typer "$round" &
  typing=$!
  # The kill comes at a random moment, 0.2 to 2.2 s into the typing.
  sleep "$(printf '%d.%03d' $((RANDOM % 2)) $((RANDOM % 1000)))"
  sleep 0.2
  kill -9 $app
  killed=$(now)
  wait $app 2>/dev/null || true
  touch "$stop"
  wait $typing || true

  start_editor
  for k in 0 1 2; do
    sent=${base[$k]} # everything typed into the tab, up to the kill
    due=${base[$k]}  # what was typed the bound before the kill
    while read -r tab chunk at; do
      [ "$tab" = $k ] || continue
      sent+=$chunk
      [ "$at" -le $((killed - bound_ms * 1000000)) ] && due=$sent
    done < "$log"
    shown=$(tab_text $k)
    [[ "$sent" == "$shown"* && "$shown" == "$due"* ]] || {
      echo "round $round, tab $((k + 1)): shown '$shown', typed '$sent', due '$due'"
      exit 1
    }
    base[$k]=$shown
  done
done
echo "kill loop passed: $rounds rounds, tabs of ${#base[0]}, ${#base[1]} and ${#base[2]} characters"
