#!/usr/bin/env bash
# Line numbers and zoom as a person meets them: the numbers' column on both backgrounds, upright
# at 160 dpi and sideways at 320 dpi; the numbers turned on in the editing options dialog; then
# Ctrl++, Ctrl+- and Ctrl+0 checked in the settings file and kept across a restart. With SHOTS=folder, the screenshots are kept there.
# Skipped (77) where Xvfb, the window manager, xdotool or xclip is missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
settings=$XDG_CONFIG_HOME/Kordane/memoPositions.ini
stored() { sed -n "s/^$1=//p" "$settings" 2>/dev/null; }
shots=${SHOTS:-$home/shots}
mkdir -p "$shots" "$(dirname "$settings")" "$home/docs"
# Twelve lines, the fifth longer than any screen is wide: it wraps and keeps one number.
{ for i in $(seq 1 12); do
    if [ "$i" = 5 ]; then printf 'var wrapped = "%s";\n' "$(printf 'word %.0s' $(seq 1 60))"
    else printf 'var line%s = %s;\n' "$i" "$i"; fi
  done; } > "$home/docs/lines.js"
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# The colour in a screenshot of the window at the text's left edge, half-way down.
left_edge_colour() {
  local x y width height
  read -r x y width height <<< "$(controls box Document text)"
  import -window "$window" "$1"
  pixel "$1" $((x + 2)) $((y + height / 2))
}
stop_editor() { kill $app; wait $app 2>/dev/null || true; app=; }

for profile in "160 default" "320 rotatedLeft"; do
  set -- $profile
  for background in 0 16777215; do
    printf '[General]\ncoloBGC=%s\nlineNumbers=true\n' "$background" > "$settings"
    start_editor --lang en --dpi "$1" --orientation "$2" "$home/docs/lines.js"
    # Read without a tap: the text has the focus, and a tap would bring up the code keyboard.
    until_true '[ "$(focused_text | wc -l)" -ge 11 ]'
    xdotool key --window "$window" ctrl+Home Down Down
    shot=$shots/gutter-$1-$2-$background.png
    # The column's colour.
    if [ "$background" = 0 ]; then want=363636; else want=F0F0F0; fi
    until_true '[ "$(left_edge_colour "$shot")" = "$want" ]' \
      "the line-number column in $want, $profile, background $background"
    stop_editor
  done
done

# The numbers turned on in the editing options dialog (from the auto-completion dialog), then
# the zoom: two steps larger, one back, to the standard size; kept across a restart.
rm "$settings"
start_editor --lang en "$home/docs/lines.js"
until_true '[ "$(clipboard_text | wc -l)" -ge 11 ]'
tap_menu_row Autocompletion
tap "Editing options" "push button"
tap "Line numbers" "check box"
until_true '[ "$(stored lineNumbers)" = true ]'
xdotool key --window "$window" Escape
until_true '[ "$(left_edge_colour "$shots/numbers-on.png")" = 363636 ]' \
  "the line numbers after the dialog"
tap Document text
xdotool key --window "$window" ctrl+plus ctrl+plus
until_true '[ "$(stored zoom)" = 1.21 ]'
settled_shot "$shots/zoom-121.png"
xdotool key --window "$window" ctrl+minus
until_true '[ "$(stored zoom)" = 1.1 ]'
stop_editor
start_editor --lang en "$home/docs/lines.js"
until_true '[ "$(clipboard_text | wc -l)" -ge 11 ]'
xdotool key --window "$window" ctrl+plus
until_true '[ "$(stored zoom)" = 1.21 ]'
xdotool key --window "$window" ctrl+0
until_true '[ "$(stored zoom)" = 1 ]'
echo "gutter: line numbers and zoom work"
