#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# The configuration, the build and the tests' environment are the presets' (CMakePresets.json).
cmake --preset desktop-test >/dev/null
cmake --build --preset desktop-test
ctest --preset desktop-test -j "$(nproc)" "$@"
# The syntax check against its reference parser (pinned npm packages, fetched from the npm registry
# only) on the conformance programs and the corpus: fails below the agreement bars; the speed ratio
# is printed, never judged, since a loaded machine would make it flake.
bench/tokenizer/fetch-corpus.sh >/dev/null
(cd bench/parser && npm install --silent --no-audit --no-fund)
node bench/parser/compare-acorn.mjs --tool build/test/src/tools/kordane-tokenize
# Fuzz the lexer for a minute, the syntax check and the saved-state decoder for half a minute each
# under sanitizers: their own small project, built with clang. A decoder taking more memory than the limit fails.
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/corpus
if ! build/fuzz/fuzz_lexer build/fuzz/corpus fuzz/corpus -max_total_time=60 -rss_limit_mb=2048 \
       -artifact_prefix=build/fuzz/ >build/fuzz/fuzz.log 2>&1; then
  tail -n 60 build/fuzz/fuzz.log
  echo "fuzz_lexer found a crash: see build/fuzz/" >&2
  exit 1
fi
mkdir -p build/fuzz/corpus-parser
if ! build/fuzz/fuzz_parser build/fuzz/corpus-parser fuzz/corpus -max_total_time=30 -rss_limit_mb=2048 \
       -artifact_prefix=build/fuzz/ >build/fuzz/fuzz-parser.log 2>&1; then
  tail -n 60 build/fuzz/fuzz-parser.log
  echo "fuzz_parser found a crash: see build/fuzz/" >&2
  exit 1
fi
mkdir -p build/fuzz/corpus-state
if ! build/fuzz/fuzz_state build/fuzz/corpus-state fuzz/corpus-state -max_total_time=30 -rss_limit_mb=2048 \
       -artifact_prefix=build/fuzz/ >build/fuzz/fuzz-state.log 2>&1; then
  tail -n 60 build/fuzz/fuzz-state.log
  echo "fuzz_state found a crash or a memory blow-up: see build/fuzz/" >&2
  exit 1
fi
