#!/usr/bin/env bash
# The editing options as a person meets them: a matched bracket marked on both backgrounds,
# upright at 160 dpi and sideways at 320 dpi; then auto-indent and closing pairs turned on in the
# editing options dialog (from the auto-completion dialog) and typed with the physical keys.
# With SHOTS=folder, the screenshots are kept there.
# Skipped (77) where Xvfb, the window manager, xdotool or xclip is missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
settings=$XDG_CONFIG_HOME/Kordane/memoPositions.ini
stored() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }
shots=${SHOTS:-$home/shots}
mkdir -p "$shots" "$(dirname "$settings")" "$home/docs"
printf 'function f(a) {\n  return g(a[0], "(");\n}\n' > "$home/docs/brackets.js"
stop_editor() { kill $app; wait $app 2>/dev/null || true; app=; }
# Pixels that differ between two shots in a strip along the left edge of the upper screen, where
# the last line's "}" stands and the caret never goes.
left_edge_change() {
  convert "$1" -crop 6%x40%+0+0 +repage "$home/a.png"
  convert "$2" -crop 6%x40%+0+0 +repage "$home/b.png"
  compare -metric AE "$home/a.png" "$home/b.png" null: 2>&1 || true
}

# The caret after "{" at the end of the first line: it and the last line's "}" are marked; off
# the "{" (after ";"), the partner's box on the last line goes. The strip changes only then.
bracket_mark_comes_and_goes() {
  xdotool key --window "$window" ctrl+Home End
  settled_shot "$marked"
  xdotool key --window "$window" Down End
  settled_shot "$plain"
  local changed
  changed=$(left_edge_change "$marked" "$plain")
  [ "${changed%%.*}" -gt 20 ]
}

for profile in "160 default" "320 rotatedLeft"; do
  set -- $profile
  for background in 0 16777215; do
    printf '[General]\ncoloBGC=%s\n' "$background" > "$settings"
    start_editor --lang en --dpi "$1" --orientation "$2" "$home/docs/brackets.js"
    # Read without a tap: the text has the focus, and a tap would bring up the code keyboard.
    until_true '[ "$(focused_text | wc -l)" -ge 3 ]'
    marked=$shots/bracket-$1-$2-$background.png
    plain=$shots/nobracket-$1-$2-$background.png
    until_true bracket_mark_comes_and_goes "the bracket mark, $profile, background $background"
    stop_editor
  done
done

# Auto-indent and closing pairs turned on in the dialog, then typed.
rm -rf "$settings" "$XDG_DATA_HOME" # one tab: no tabs of the runs before
printf 'x\n' > "$home/docs/typed.js"
start_editor --lang en "$home/docs/typed.js"
until_true '[ "$(clipboard_text | wc -l)" -ge 1 ]'
tap_menu_row Autocompletion
tap "Editing options" "push button"
settled_shot "$shots/options.png"
tap Auto-indent "check box"
until_true '[ "$(stored autoIndent)" = true ]'
tap "Close brackets and quotes" "check box"
until_true '[ "$(stored closePairs)" = true ]'
import -window "$window" "$shots/options-on.png"
xdotool key --window "$window" Escape
tap Document text
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" 'if (a) {'
xdotool key --window "$window" Return
xdotool type --window "$window" 'g("'
want=$(printf 'x\nif (a) {\n    g("")\n}')
until_true '[ "$(clipboard_text)" = "$want" ]' "the typed text, indented and with its pairs closed"
settled_shot "$shots/typed.png"
echo "editing: bracket mark, auto-indent and closing pairs work"
