#!/usr/bin/env bash
# Sets up, builds in release and starts the editor. Options and files are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target kordane
exec build/release/src/app/kordane "$@"
