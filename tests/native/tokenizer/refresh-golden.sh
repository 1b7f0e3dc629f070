#!/usr/bin/env bash
# Rewrites golden/*.expected from the lexer's current output; review the diff before committing.
# Usage: tests/native/tokenizer/refresh-golden.sh [build dir, default build/test]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build/test}"
cmake --build "$build" --target tst_goldenfiles
KORDANE_REFRESH_GOLDEN=1 "$build/tests/native/tokenizer/tst_goldenfiles"
git -C "$root" diff --stat -- tests/native/tokenizer/golden
