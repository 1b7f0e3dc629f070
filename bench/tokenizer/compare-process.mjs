// Whole processes side by side over the corpus: kordane-tokenize (start, read, decode, tokenize,
// print every answer) against one node process that reads the same files and runs acorn's
// tokenizer over each (and prints a count). Runs alternate; the best of each is kept, and the
// median shown, as the machines here are noisy.
//
//   node bench/tokenizer/compare-process.mjs [--build DIR] [--runs N] [corpus dir or files…]
//
// Run without arguments by this script, it is the acorn side itself (--acorn FILE…).
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import * as acorn from "acorn";
import { corpusArgs } from "./corpus-args.mjs";

const args = process.argv.slice(2);

if (args[0] === "--acorn") {
  let tokens = 0;
  for (const file of args.slice(1)) {
    const source = readFileSync(file, "utf8");
    const comments = [];
    for (const _ of acorn.tokenizer(source, { ecmaVersion: "latest", onComment: comments })) ++tokens;
    tokens += comments.length;
  }
  process.stdout.write(`${tokens}\n`);
  process.exit(0);
}

const { build, runs = 7, files } = corpusArgs(args, { runs: Number });

const timed = (command, commandArgs) => {
  const start = performance.now();
  // Standard output goes to /dev/null on both sides, so that neither pays for a reader.
  const result = spawnSync(command, commandArgs, { stdio: ["ignore", "ignore", "inherit"] });
  if (result.status !== 0) throw new Error(`${command} failed`);
  return performance.now() - start;
};
const ours = [], theirs = [];
for (let i = 0; i < runs; ++i) {
  ours.push(timed(join(build, "src/tools/kordane-tokenize"), files));
  theirs.push(timed(process.execPath, [fileURLToPath(import.meta.url), "--acorn", ...files]));
}
const best = (times) => Math.min(...times);
const median = (times) => [...times].sort((a, b) => a - b)[times.length >> 1];
console.log(`${files.length} files, best of ${runs} (median):`);
console.log(`kordane-tokenize ${best(ours).toFixed(0)} ms (${median(ours).toFixed(0)})`);
console.log(`node + acorn     ${best(theirs).toFixed(0)} ms (${median(theirs).toFixed(0)})`);
console.log(`ratio            ${(best(ours) / best(theirs)).toFixed(3)} (${(median(ours) / median(theirs)).toFixed(3)})`);
