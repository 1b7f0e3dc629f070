# Shared by the end-to-end scripts: a private X session (Xvfb and a window manager, for
# minimising), a private home for the program, and waits on conditions.
# Sourced after `binary` is set, and `window_manager` when another one than openbox is wanted
# (matchbox-window-manager: a phone-style one); defines home, window, app and the helpers below.
window_manager=${window_manager:-openbox}
# A phone-style window manager makes every window fill the screen: the screen is then the
# phone's, the window 480 x 854 inside its frame. Any other one gets room for dense profiles.
if [ "$window_manager" = matchbox-window-manager ]; then screen_size=${screen_size:-488x878}; fi
for tool in Xvfb "$window_manager" xdotool xclip xprop; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
home=$(mktemp -d)
app=
cleanup() {
  if [ -n "$app" ]; then kill $app 2>/dev/null && wait $app 2>/dev/null; fi
  kill $wm $xvfb 2>/dev/null
  rm -rf "$home" || true
}
trap cleanup EXIT
mkfifo "$home/display"
Xvfb -displayfd 5 -screen 0 ${screen_size:=2000x2000}x24 -nolisten tcp 5>"$home/display" 2>/dev/null &
xvfb=$!
read -r number < "$home/display" # Xvfb writes its display number once it accepts clients
export DISPLAY=:$number
unset QT_QPA_PLATFORM
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# In the private home too: window managers of sessions run side by side share nothing.
"$window_manager" >/dev/null 2>&1 &
wm=$!

# Waits until a condition holds: a condition, never a fixed delay. The bound (60 s) only keeps a
# broken session from hanging; a loaded machine may take many seconds to start a window manager.
until_true() { for _ in $(seq 600); do if eval "$1"; then return 0; fi; sleep 0.1; done; echo "timed out: $1"; exit 1; }

# The window manager has taken the screen: windows can be activated and minimised.
until_true 'xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW'

# Starts the program and waits for its window, placed at the top-left corner.
start_editor() {
  "$binary" "$@" &
  app=$!
  # The search fails when a window goes while it looks (the splash screen closing), and a window
  # found may be gone a moment later: look again until one stays, for up to a minute.
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Kordane$' 2>/dev/null | head -1 || true)
    if [ -n "$window" ] && xdotool windowmove --sync "$window" 0 0 2>/dev/null &&
      xdotool windowactivate --sync "$window" 2>/dev/null; then
      return 0
    fi
    sleep 0.3
  done
  echo "no lasting editor window"
  exit 1
}

# The text of the selected tab, read through the clipboard (all of it gets selected).
clipboard_text() {
  xdotool mousemove --window "$window" 200 400 click 1
  xdotool key --window "$window" ctrl+a ctrl+c
  xclip -selection clipboard -o 2>/dev/null || true
}

# Taps a row of the menu, counted from 0; top: where the action bar ends (56 without tab bar).
menu_row() {
  xdotool key --window "$window" F10
  xdotool mousemove --window "$window" 350 $((${2:-56} + 32 + 48 * $1)) click 1
}

# Yellow pixels on screen (text drawn in 0xFFFF00, smoothed): the search highlight is the only
# thing painted in that colour.
yellow() {
  import -window "$window" "$home/shot.png"
  convert "$home/shot.png" -format %c histogram:info:- |
    awk -F'[(),:]+' '$3 > 200 && $4 > 200 && $5 < 100 { n += $1 } END { print n + 0 }'
}
