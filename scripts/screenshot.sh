#!/usr/bin/env bash
# Starts the editor under Xvfb with a device profile and saves a screenshot of its window.
#   scripts/screenshot.sh OUT.png [--menu] [--type TEXT] [kordane options...]
# e.g. scripts/screenshot.sh shot.png --menu --dpi 320 --orientation rotatedLeft --lang fr
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1"); shift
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
binary=$(realpath "$binary")
source tests/e2e/session.sh
start_editor "$@"
if [ -n "$text" ]; then
  xdotool mousemove --window "$window" 100 200 click 1
  xdotool type --delay 20 "$text"
fi
[ "$menu" = 1 ] && xdotool key --window "$window" F10
settled_shot "$out"
echo "saved $out"
