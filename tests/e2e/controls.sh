# Shared by the end-to-end scripts that use the program's controls: the private X session of
# session.sh, an accessibility bus on a session bus of its own, and the controls found there by
# their accessible names (and roles, where names repeat), as a screen reader finds them. A tap
# goes to the centre of what the reader reports, once it shows: no place on screen is assumed.
# Sourced after `binary` is set. Skipped (77) where the accessibility bus or pyatspi is missing.
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "pyatspi missing: skipped"; exit 77; }
e2e_dir=$(dirname "${BASH_SOURCE[0]}")
source "$e2e_dir/session.sh"

# A session bus of our own, and the accessibility bus on it; both end with the session. The
# program exposes its controls there with no screen reader announced.
DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$home/bus.pid")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
services="$services $! $(cat "$home/bus.pid")"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# controls.py COMMAND NAME [ROLE [INDEX]]: see there. A wait that fails says so on stderr, which
# reaches the log from inside a condition's command substitution too.
controls() {
  local answer
  answer=$(/usr/bin/python3 "$e2e_dir/controls.py" "$@") || { echo "$answer" >&2; exit 1; }
  echo "$answer"
}
# Whether a control NAME [ROLE] is showing now; where it is in its window if it is (X Y WIDTH
# HEIGHT); whether NAME [ROLE [INDEX]] shows checked.
shown() { /usr/bin/python3 "$e2e_dir/controls.py" shown "$@"; }
where() { /usr/bin/python3 "$e2e_dir/controls.py" where "$@"; }
checked() { /usr/bin/python3 "$e2e_dir/controls.py" checked "$@"; }
# Taps the centre of a control NAME [ROLE [INDEX]] once it shows.
tap() { tap_where centre "$@"; }
# Taps the document's text at the character OFFSET (in UTF-16 units).
tap_character() { tap_where character Document text "$1"; }
tap_where() {
  local centre
  centre=$(controls "$@") || exit 1
  xdotool mousemove $centre click 1
}
# Presses a control NAME ROLE down until CONDITION (for until_true) holds, then lets go.
hold_until() {
  local centre
  centre=$(controls centre "$1" "$2") || exit 1
  xdotool mousemove $centre mousedown 1
  until_true "$3"
  xdotool mouseup 1
}

# Opens the menu and taps its row LABEL.
tap_menu_row() {
  xdotool key --window "$window" F10
  tap "$1" "list item"
}

# The text of the selected tab, read through the clipboard (all of it gets selected) once a tap
# has given it the keyboard focus.
clipboard_text() {
  tap Document text
  focused_text
}
# The same where the text has the focus already: no tap brings up the code keyboard, which
# covers the whole text on a small screen held sideways.
focused_text() {
  xdotool key --window "$window" ctrl+a ctrl+c
  xclip -selection clipboard -o 2>/dev/null || true
}
