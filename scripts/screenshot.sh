#!/usr/bin/env bash
# Starts the editor under Xvfb with a device profile and saves a screenshot of its window.
#   scripts/screenshot.sh OUT.png [--menu] [--type TEXT] [kordane options...]
# e.g. scripts/screenshot.sh shot.png --menu --dpi 320 --orientation rotatedLeft --lang fr
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1; shift
menu=0; text=""
while [ $# -gt 0 ]; do
  case "$1" in
    --menu) menu=1; shift ;;
    --type) text=$2; shift 2 ;;
    *) break ;;
  esac
done
binary=${KORDANE_BINARY:-build/release/src/app/kordane}
[ -x "$binary" ] || { cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null; cmake --build build/release --target kordane; }

home=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 2000x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share "$binary" "$@" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kordane$' | head -1)
sleep 1
if [ -n "$text" ]; then
  xdotool mousemove --window "$window" 100 200 click 1
  xdotool type --delay 20 "$text"
fi
if [ "$menu" = 1 ]; then xdotool key --window "$window" F10; sleep 0.5; fi
import -window "$window" "$out"
echo "saved $out"
