// Compares the lexer with acorn's tokenizer over the corpus: throughput (acorn here, ours from
// bench_tokenizer in the same run) and agreement on the coloured spans.
//
//   node bench/tokenizer/compare-acorn.mjs [--build DIR] [--show N] [corpus dir or files…]
//
// DIR is a build directory of the project (default build/test); --show prints N disagreements
// per file with their text. Agreement counts spans as (category, begin, end): those both sides
// report, over those either side reports. From acorn's tokens: numbers; strings, regexes and
// template chunks (a chunk takes in the backtick next to it, as the lexer colours it);
// comments; and the words of the vocabulary lists, where a word after '.' or '?.' counts only
// if it is a built-in, as the lexer colours them.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join, basename } from "node:path";
import * as acorn from "acorn";
import { corpusArgs } from "./corpus-args.mjs";

const { build, show = 0, files } = corpusArgs(process.argv.slice(2), { show: Number });

const lists = [
  ["public", "private", "protected", "internal"],
  ["class", "const", "extends", "final", "function", "get", "dynamic", "implements", "interface", "native", "new", "set", "static"],
  ["break", "case", "continue", "default", "do", "else", "for", "if", "is", "label", "typeof", "return", "switch", "while", "in"],
  ["catch", "finally", "throw", "try"],
  ["import", "package"],
  ["super", "this", "var"],
  ["void"],
  ["namespace"],
  ["null", "true", "false"],
  ["Boolean", "int", "Number", "String", "uint"],
  ("getDate getDay getFullYear getHours getMilliSeconds getMinutes getMonth getSeconds getTime getTimeZoneOffset " +
   "getUTCDate getUTCDay getUTCFullYear getUTCHours getUTCMilliseconds getUTCMinutes getUTCMonth getUTCSeconds " +
   "getYear parse setDate setFullYear setHours setMilliSeconds setMinutes setMonth setSeconds setTime setUTCDate " +
   "setUTCFullYear setUTCHours setUTCMilliSeconds setUTCMinutes setUTCMonth setUTCSeconds setYear toGMTString " +
   "toLocaleString toSource toString toUTCString UTC value E LN10 LN2 LOG10E LOG2E PI SQRT1_2 SQRT2 abs acos asin " +
   "atan atan2 ceil cos exp floor log max min pow random round sin sqrt tan length anchor big blink bold charAt " +
   "charCodeAt concat fixed fontcolor fontsize fromCharCode indexOf italics lastIndexOf link match replace search " +
   "slice small split strike sub substr substring sup toLowerCase toUpperCase valueOf Math document window " +
   "location href open write print alert confirm prompt focus setTimeout setInterval clearTimeout clearInterval " +
   "getElementById getElementsByName name URL parent eval Array pop push join splice shift sort reverse unshift " +
   "altcomplete fileSize height id src width isNaN exec test compile").split(" "),
];
const wordCategory = new Map(lists.flatMap((words, category) => words.map((w) => [w, category])));
const BUILTIN = 10, NUMBER = 11, STRING = 12, COMMENT = 13;
const kindOf = (category) => category < 10 ? "keyword" : ["built-in", "number", "string", "comment"][category - 10];

function acornTokens(source, sourceType) {
  const comments = [];
  const tokens = [];
  for (const token of acorn.tokenizer(source, { ecmaVersion: "latest", sourceType, allowHashBang: true, onComment: comments }))
    tokens.push(token);
  return { tokens, comments };
}

function acornSpans(source, { tokens, comments }) {
  const spans = [];
  const add = (category, begin, end) => { if (end > begin) spans.push(`${category},${begin},${end}`); };
  tokens.forEach((token, i) => {
    const label = token.type.label;
    const previous = tokens[i - 1];
    if (label === "num") add(NUMBER, token.start, token.end);
    else if (label === "string" || label === "regexp") add(STRING, token.start, token.end);
    else if (label === "template" || label === "invalidTemplate") {
      const begin = previous && previous.type.label === "`" ? previous.start : token.start;
      const next = tokens[i + 1];
      add(STRING, begin, next && next.type.label === "`" ? next.end : token.end);
    } else if (label === "name" || token.type.keyword) {
      const category = wordCategory.get(token.value);
      if (category === undefined) return;
      const property = previous && (previous.type.label === "." || previous.type.label === "?.");
      const escaped = source.slice(token.start, token.end) !== token.value;
      if (category === BUILTIN || (!property && !escaped)) add(category, token.start, token.end);
    }
  });
  for (const c of comments) add(COMMENT, c.start, c.end);
  return spans;
}

function lexerSpans(file) {
  const payload = execFileSync(join(build, "src/tools/kordane-tokenize"), [file], { maxBuffer: 1 << 30 }).toString().trim();
  const json = JSON.parse(new URLSearchParams(payload).get("json"));
  return json.flatMap((ranges, category) => ranges.map(([b, e]) => `${category},${b},${e}`));
}

function medianMs(work) {
  work();
  const runs = [];
  const start = performance.now();
  while (runs.length < 5 || performance.now() - start < 300) {
    const t = performance.now();
    work();
    runs.push(performance.now() - t);
  }
  runs.sort((a, b) => a - b);
  return runs[runs.length >> 1];
}

const ours = JSON.parse(execFileSync(join(build, "bench/tokenizer/bench_tokenizer"), ["--json", ...files]).toString());
const oursByFile = new Map(ours.files.map((f) => [f.file, f]));

let totalBytes = 0, totalAcornMs = 0, totalOursMs = 0, totalBoth = 0, totalEither = 0;
const disagreements = {};
console.log(`${"file".padEnd(28)} ${"MB".padStart(6)} ${"acorn MB/s".padStart(11)} ${"ours MB/s".padStart(10)} ${"ratio".padStart(6)} ${"agreement".padStart(10)}`);
for (const file of files) {
  const source = readFileSync(file, "utf8");
  const bytes = Buffer.byteLength(source, "utf8");
  const sourceType = file.endsWith(".mjs") ? "module" : "script";
  let result;
  try {
    result = acornTokens(source, sourceType);
  } catch (error) {
    console.log(`${basename(file)}: acorn gives up (${error.message}); skipped`);
    continue;
  }
  const acornMs = medianMs(() => acornTokens(source, sourceType));
  const expected = new Set(acornSpans(source, result));
  const got = new Set(lexerSpans(file));
  let both = 0;
  const missing = [], extra = [];
  for (const s of expected) got.has(s) ? ++both : missing.push(s);
  for (const s of got) if (!expected.has(s)) extra.push(s);
  const either = both + missing.length + extra.length;
  for (const [list, side] of [[missing, "acorn only"], [extra, "lexer only"]])
    for (const s of list) {
      const key = `${kindOf(Number(s.split(",")[0]))} (${side})`;
      disagreements[key] = (disagreements[key] || 0) + 1;
    }
  const oursMBps = oursByFile.get(basename(file)).payloadMBps;
  totalBytes += bytes;
  totalAcornMs += acornMs;
  totalOursMs += bytes / 1e3 / oursMBps;
  totalBoth += both;
  totalEither += either;
  const acornMBps = bytes / 1e3 / acornMs;
  console.log(`${basename(file).padEnd(28)} ${(bytes / 1e6).toFixed(2).padStart(6)} ${acornMBps.toFixed(1).padStart(11)} ` +
              `${oursMBps.toFixed(1).padStart(10)} ${(oursMBps / acornMBps).toFixed(1).padStart(6)} ` +
              `${(100 * both / either).toFixed(3).padStart(9)}%`);
  const sample = (s, side) => {
    const [c, b, e] = s.split(",").map(Number);
    console.log(`    ${side} ${kindOf(c)} ${c} [${b},${e}) ${JSON.stringify(source.slice(Math.max(0, b - 20), Math.min(e, b + 60)))}`);
  };
  missing.slice(0, show).forEach((s) => sample(s, "acorn only"));
  extra.slice(0, show).forEach((s) => sample(s, "lexer only"));
}
const acornTotal = totalBytes / 1e3 / totalAcornMs, oursTotal = totalBytes / 1e3 / totalOursMs;
console.log(`${"total".padEnd(28)} ${(totalBytes / 1e6).toFixed(2).padStart(6)} ${acornTotal.toFixed(1).padStart(11)} ` +
            `${oursTotal.toFixed(1).padStart(10)} ${(oursTotal / acornTotal).toFixed(1).padStart(6)} ` +
            `${(100 * totalBoth / totalEither).toFixed(3).padStart(9)}%`);
console.log(`spans: ${totalBoth} agree of ${totalEither}; disagreements by kind:`, disagreements);
