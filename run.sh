#!/usr/bin/env bash
# Sets up, builds in release and starts the editor. Options and files are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset desktop-release >/dev/null
cmake --build --preset desktop-release
exec build/release/src/app/kordane "$@"
