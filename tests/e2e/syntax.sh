#!/usr/bin/env bash
# A syntax error as a person meets it: a missing bracket typed, its red underline on screen and its
# message read through the accessibility tree (AT-SPI, as a screen reader reads it), then the
# bracket typed and the mark gone. With SHOTS=folder, the screenshots are kept there.
# Skipped (77) where Xvfb, the window manager, xdotool, xclip or the AT-SPI tools are missing.
set -euo pipefail
binary=$1
python=/usr/bin/python3
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done
$python -c 'import pyatspi' 2>/dev/null || { echo "pyatspi missing: skipped"; exit 77; }
source "$(dirname "$0")/session.sh"
shots=${SHOTS:-$home/shots}
mkdir -p "$shots" "$home/docs"

# A session bus of its own, and the accessibility bus on it; the program exposes its tree there.
read -r DBUS_SESSION_BUS_ADDRESS dbus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -d' ' - -)
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
atspi=$!
trap 'kill $atspi $dbus 2>/dev/null || true; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Whether an object named $1 is showing in the program's accessibility tree.
shown_in_tree() {
  $python - "$1" <<'PY'
import sys, pyatspi
want = sys.argv[1]
def found(node, depth=0):
    try:
        if node.name == want and node.getState().contains(pyatspi.STATE_SHOWING):
            return True
        return depth < 40 and any(found(node.getChildAtIndex(i), depth + 1) for i in range(node.childCount))
    except Exception:
        return False
sys.exit(0 if any(found(app) for app in pyatspi.Registry.getDesktop(0) if app) else 1)
PY
}
# Pixels in the underline's red, smoothed on the dark background.
red() {
  import -window "$window" "$home/shot.png"
  convert "$home/shot.png" -format %c histogram:info:- |
    awk -F'[(),:]+' '$3 > 110 && $3 > 2 * $4 && $3 > 2 * $5 { n += $1 } END { print n + 0 }'
}

printf 'let x = 1;\n' > "$home/docs/typed.js"
start_editor --lang en "$home/docs/typed.js"
until_true '[ "$(clipboard_text | wc -l)" -ge 1 ]'
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" 'f(1;'
# Typing pauses: the caret stands at the error, the bubble says what is wrong.
until_true 'shown_in_tree "Unexpected token"'
until_true '[ "$(red)" -gt 5 ]' || { cp "$home/shot.png" "$shots/no-red.png"; exit 1; }
cp "$home/shot.png" "$shots/syntax-error.png"
xdotool key --window "$window" BackSpace
xdotool type --window "$window" ');'
until_true '! shown_in_tree "Unexpected token"'
until_true '[ "$(red)" -eq 0 ]'
cp "$home/shot.png" "$shots/syntax-fixed.png"
want=$(printf 'let x = 1;\nf(1);')
until_true '[ "$(clipboard_text)" = "$want" ]'
echo "syntax: the missing bracket marked and read out, then the mark gone"
