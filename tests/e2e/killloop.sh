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
source "$(dirname "$0")/controls.sh"
# The bound of a second is on the program: the saved state is kept in memory when the machine
# offers it, so that the disk's own flushes, which other work can hold up, do not count.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  XDG_DATA_HOME=$(mktemp -d -p /dev/shm)
  trap 'cleanup; rm -rf "$XDG_DATA_HOME"' EXIT
fi
log=$home/typed
stop=$home/stop
base=("" "" "") # each tab's text as the last restart showed it

now() { date +%s%N; }
# Where the three tabs and the text are, as the reader tells after each start: nothing asks it
# while the typing runs up to the kill. The text is pressed in its upper part, above the code
# keyboard whether that is up or not.
tab_centre=()
text_point=
locate_controls() {
  for k in 0 1 2; do tab_centre[$k]=$(controls centre "*" "check box" $k) || exit 1; done
  local centre box x y height
  centre=$(controls centre Document text) || exit 1
  box=$(controls box Document text) || exit 1
  read -r x y <<< "$centre"
  read -r _ _ _ height <<< "$box"
  text_point="$x $((y - height / 4))"
}
select_tab() { xdotool mousemove ${tab_centre[$1]} click 1; }
# The text of tab k, through the clipboard, into shown. The copy reaches the clipboard a moment
# after the keys: a fresh sentinel tells it has come. An empty text copies nothing and leaves the
# sentinel there: then the reader tells that the tab is selected and its text empty.
read_tab() {
  select_tab "$1"
  sentinel="<none $RANDOM>"
  # Not on the command substitution's output: xclip stays behind to serve the selection.
  echo -n "$sentinel" | xclip -selection clipboard >/dev/null 2>&1
  until_true "tab_copied $1" "the text of tab $(($1 + 1)) through the clipboard"
}
tab_copied() {
  xdotool mousemove $text_point click 1 key ctrl+a ctrl+c
  shown=$(xclip -selection clipboard -o 2>/dev/null || true)
  [ "$shown" != "$sentinel" ] && return
  shown=
  checked "*" "check box" "$1" && [ "$(controls characters Document text)" = 0 ]
}
# Types chunks into random tabs until told to stop; logs each chunk with the time it was sent.
typer() {
  local round=$1 n=0 k
  while [ ! -e "$stop" ]; do
    k=$((RANDOM % 3))
    # The window may be gone at any moment: what fails then is of no interest.
    select_tab $k 2>/dev/null
    # The caret to the end, by the same way as the typing, so that it comes after the press.
    xdotool mousemove $text_point click 1 key ctrl+End 2>/dev/null
    chunk="$((k + 1))r${round}n$n;"
    xdotool type --delay 8 "$chunk" 2>/dev/null
    echo "$k $chunk $(now)" >> "$log"
    n=$((n + 1))
  done
}

start_editor
tap_menu_row New # a second tab
tap_menu_row New # and a third
locate_controls
for round in $(seq "$rounds"); do
  : > "$log"
  rm -f "$stop"
  typer "$round" &
  typing=$!
  # The kill comes at a random moment, 0.2 to 2.2 s into the typing: the moment is what each
  # round varies, not a wait for anything.
  kill_after=$((200 + RANDOM % 2000))
  sleep "$((kill_after / 1000)).$(printf %03d $((kill_after % 1000)))"
  kill -9 $app
  killed=$(now)
  wait $app 2>/dev/null || true
  touch "$stop"
  wait $typing || true

  start_editor
  locate_controls
  for k in 0 1 2; do
    sent=${base[$k]} # everything typed into the tab, up to the kill
    due=${base[$k]}  # what was typed the bound before the kill
    while read -r tab chunk at; do
      [ "$tab" = $k ] || continue
      sent+=$chunk
      [ "$at" -le $((killed - bound_ms * 1000000)) ] && due=$sent
    done < "$log"
    read_tab $k
    [[ "$sent" == "$shown"* && "$shown" == "$due"* ]] || {
      echo "round $round, tab $((k + 1)): shown '$shown', typed '$sent', due '$due'"
      exit 1
    }
    base[$k]=$shown
  done
done
echo "kill loop passed: $rounds rounds, tabs of ${#base[0]}, ${#base[1]} and ${#base[2]} characters"
