#!/usr/bin/env bash
# The colours of the first screen of a 1 MB script through the real program: once its strings
# and comments show in their colours, keys typed at the top never take those colours away.
# Each shot after a key must keep most of the string and comment pixels of the shot before it.
# With SHOTS=folder, the screenshots are kept there. Skipped (77) without the X tools.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
command -v import >/dev/null && command -v convert >/dev/null || { echo "import missing: skipped"; exit 77; }
shots=${SHOTS:-$home/shots}
mkdir -p "$shots" "$home/docs"
for ((i = 0; i < 20000; ++i)); do
  printf 'var s%d = "a string %d"; // a comment %d\n' $i $i $i
done > "$home/docs/big.js"

# Pixels of the window near a colour (text is smoothed).
pixels_of() {
  convert "$1" -fuzz 12% -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
strings_and_comments() { echo "$(pixels_of "$1" '#A82929') $(pixels_of "$1" '#0E9E0F')"; }
coloured() {
  import -window "$window" "$shots/start.png"
  read -r strings comments <<< "$(strings_and_comments "$shots/start.png")"
  [ "$strings" -gt 500 ] && [ "$comments" -gt 500 ]
}

start_editor --lang en "$home/docs/big.js"
until_true coloured "the first screen's strings and comments in their colours"
# The tap, on the fifth character of the fourth line, opens the keyboard over the lower half: the
# screen to compare with is the one above it. Nothing asks the reader from here on.
tap_character $(($(head -3 "$home/docs/big.js" | wc -c) + 4))
settled_shot "$shots/typing.png"
read -r strings comments <<< "$(strings_and_comments "$shots/typing.png")"
for key in x y z BackSpace BackSpace BackSpace q; do
  xdotool key --window "$window" "$key"
  for shot in 1 2 3; do
    file="$shots/after-$key-$shot.png"
    import -window "$window" "$file"
    read -r now_strings now_comments <<< "$(strings_and_comments "$file")"
    if [ "$now_strings" -lt $((strings * 8 / 10)) ] || [ "$now_comments" -lt $((comments * 8 / 10)) ]; then
      echo "after $key: $now_strings string and $now_comments comment pixels, against $strings and $comments before"
      exit 1
    fi
  done
done
echo "colours kept: $strings string and $comments comment pixels at the start"
