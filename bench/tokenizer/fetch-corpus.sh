#!/usr/bin/env bash
# Fetches a corpus of real-world JavaScript from the npm registry into bench/corpus/ (not kept in
# git) and installs acorn, the reference tokenizer, under bench/tokenizer/node_modules.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
corpus="$here/../corpus"
mkdir -p "$corpus"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# package@version  file inside the package  name in the corpus
files=(
  "typescript@5.4.5 package/lib/typescript.js typescript.js"
  "lodash@4.17.21 package/lodash.js lodash.js"
  "jquery@3.7.1 package/dist/jquery.js jquery.js"
  "jquery@3.7.1 package/dist/jquery.min.js jquery.min.js"
  "three@0.160.0 package/build/three.module.js three.module.js"
  "react-dom@18.2.0 package/cjs/react-dom.development.js react-dom.development.js"
  "d3@7.8.5 package/dist/d3.js d3.js"
  "echarts@5.5.0 package/dist/echarts.js echarts.js"
  "moment@2.30.1 package/moment.js moment.js"
  "vue@3.4.21 package/dist/vue.global.js vue.global.js"
  "pdfjs-dist@4.0.379 package/build/pdf.mjs pdf.mjs"
)

for entry in "${files[@]}"; do
  read -r package inner name <<<"$entry"
  [ -s "$corpus/$name" ] && continue
  tarball="$work/$(echo "$package" | tr '@/' '__').tgz"
  if [ ! -f "$tarball" ]; then
    (cd "$work" && npm pack --silent "$package" >"$work/packed.txt")
    mv "$work/$(tail -n1 "$work/packed.txt")" "$tarball"
  fi
  tar -xzf "$tarball" -C "$work" "$inner"
  mv "$work/$inner" "$corpus/$name"
  echo "fetched $name ($package)"
done

(cd "$here" && npm install --silent --no-audit --no-fund)
ls -l "$corpus"
