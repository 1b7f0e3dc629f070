# Shared by the end-to-end scripts: a private X session (Xvfb and a window manager, for
# minimising), a private home for the program, and waits on conditions.
# Sourced after `binary` is set, and `window_manager` when another one than openbox is wanted
# (matchbox-window-manager: a phone-style one); defines home, window, app and the helpers below.
# Other processes of the session go into `services`: they end with it, after the program.
window_manager=${window_manager:-openbox}
# A phone-style window manager makes every window fill the screen: the screen is then the
# phone's, the window 480 x 854 inside its frame. Any other one gets room for dense profiles.
if [ "$window_manager" = matchbox-window-manager ]; then screen_size=${screen_size:-488x878}; fi
for tool in Xvfb "$window_manager" xdotool xclip xprop; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
home=$(mktemp -d)
app=
wm=
xvfb=
services=
cleanup() {
  if [ -n "$app" ]; then kill $app 2>/dev/null && wait $app 2>/dev/null; fi
  # Waited for: a server still going down when the next session takes its display number
  # removes that session's lock file and sockets.
  local session="$services $wm $xvfb"
  if [ -n "${session// }" ]; then kill $session 2>/dev/null; wait $session 2>/dev/null; fi
  rm -rf "$home" || true
}
trap cleanup EXIT

# Waits until a condition holds: a condition, never a fixed delay. The bound only keeps a broken
# session from hanging; a loaded machine may take many seconds for any step. The second argument
# says what is awaited, for the message when it never comes.
patience=${E2E_PATIENCE:-90}
until_true() {
  local deadline=$((SECONDS + patience))
  until eval "$1"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "timed out after ${patience} s waiting for ${2:-a condition}: $1"
      exit 1
    fi
    sleep 0.1
  done
}

mkfifo "$home/display"
# No reset when the last client leaves: a client that only looks (xprop) would otherwise make
# the server start over under the window manager connecting at that moment.
Xvfb -displayfd 5 -noreset -screen 0 ${screen_size:=2000x2000}x24 -nolisten tcp 5>"$home/display" 2>"$home/xvfb.log" &
xvfb=$!
read -r number < "$home/display" || true # Xvfb writes its display number once it accepts clients
[ -n "${number:-}" ] || { echo "Xvfb did not start:"; cat "$home/xvfb.log"; exit 1; }
export DISPLAY=:$number
unset QT_QPA_PLATFORM
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
until_true 'xprop -root >/dev/null 2>&1' "the X server on $DISPLAY to answer"

# The window manager has taken the screen: windows can be activated and minimised. One that
# could not reach the server at its start (which happens on a loaded machine with many sessions
# coming and going) exits at once: it is started again.
wm_ready() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
wm_ready_or_gone() { wm_ready || ! kill -0 $wm 2>/dev/null; }
for attempt in 1 2 3; do
  # In the private home too: window managers of sessions run side by side share nothing.
  "$window_manager" >"$home/wm.log" 2>&1 &
  wm=$!
  until_true wm_ready_or_gone "$window_manager to take the screen of $DISPLAY"
  wm_ready && break
  wait $wm 2>/dev/null || true
  echo "$window_manager exited at its start (attempt $attempt): $(cat "$home/wm.log")"
  wm=
done
[ -n "$wm" ] || { echo "$window_manager never came up on $DISPLAY"; exit 1; }

# Starts the program and waits for its window, placed at the top-left corner.
start_editor() {
  "$binary" "$@" &
  app=$!
  window=
  until_true editor_window_lasts "a lasting editor window"
}
# The search fails when a window goes while it looks (the splash screen closing), and a window
# found may be gone a moment later: true once one is found that can be moved and activated.
editor_window_lasts() {
  kill -0 $app 2>/dev/null || { echo "the editor exited before its window came"; exit 1; }
  window=$(xdotool search --onlyvisible --name '^Kordane$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && xdotool windowmove --sync "$window" 0 0 2>/dev/null &&
    xdotool windowactivate --sync "$window" 2>/dev/null
}

# Waits for a window of another program, found by xdotool search's options (e.g. --name
# '^Open$'); found_window then holds its id.
find_window() {
  local search
  printf -v search '%q ' "$@"
  until_true "window_found $search" "a window $*"
}
window_found() { found_window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1); [ -n "$found_window" ]; }

# A screenshot of the editor's window once the screen has settled: two shots in a row alike.
settled_shot() {
  import -window "$window" "$1"
  until_true "settled_again '$1'" "the screen to settle for $1"
}
settled_again() {
  import -window "$window" "$home/again.png"
  if cmp -s "$1" "$home/again.png"; then return 0; fi
  mv "$home/again.png" "$1"
  return 1
}

# Yellow pixels on screen (text drawn in 0xFFFF00, smoothed): the search highlight is the only
# thing painted in that colour.
yellow() {
  import -window "$window" "$home/shot.png"
  convert "$home/shot.png" -format %c histogram:info:- |
    awk -F'[(),:]+' '$3 > 200 && $4 > 200 && $5 < 100 { n += $1 } END { print n + 0 }'
}
