#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
# Fuzz the lexer for a minute under sanitizers: its own small project, built with clang.
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/corpus
if ! build/fuzz/fuzz_lexer build/fuzz/corpus fuzz/corpus -max_total_time=60 -rss_limit_mb=2048 \
       -artifact_prefix=build/fuzz/ >build/fuzz/fuzz.log 2>&1; then
  tail -n 60 build/fuzz/fuzz.log
  echo "fuzz_lexer found a crash: see build/fuzz/" >&2
  exit 1
fi
