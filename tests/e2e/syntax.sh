#!/usr/bin/env bash
# A syntax error as a person meets it: a missing bracket typed, its red underline on screen and its
# message read through the accessibility tree (AT-SPI, as a screen reader reads it), then the
# bracket typed and the mark gone. With SHOTS=folder, the screenshots are kept there.
# Skipped (77) where Xvfb, the window manager, xdotool, xclip or the AT-SPI tools are missing.
set -euo pipefail
binary=$1
source "$(dirname "$0")/controls.sh"
shots=${SHOTS:-$home/shots}
mkdir -p "$shots" "$home/docs"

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
until_true 'shown "Unexpected token"'
until_true '[ "$(red)" -gt 5 ]' || { cp "$home/shot.png" "$shots/no-red.png"; exit 1; }
cp "$home/shot.png" "$shots/syntax-error.png"
xdotool key --window "$window" BackSpace
xdotool type --window "$window" ');'
until_true '! shown "Unexpected token"'
until_true '[ "$(red)" -eq 0 ]'
cp "$home/shot.png" "$shots/syntax-fixed.png"
want=$(printf 'let x = 1;\nf(1);')
until_true '[ "$(clipboard_text)" = "$want" ]'
echo "syntax: the missing bracket marked and read out, then the mark gone"
