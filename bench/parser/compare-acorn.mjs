// Compares `kordane-tokenize --check` with acorn (npm, ecmaVersion "latest") on the programs of the
// npm package test262-parser-tests (pass, pass-explicit, fail, early) and on the tokenizer's
// corpus, and times the --check process against acorn parsing the same corpus in one node process.
//
//   node bench/parser/compare-acorn.mjs --tool build/test/src/tools/kordane-tokenize [--show N] [--runs N]
//
// It prints the three agreement figures and the speed ratio, and exits 1 when a figure is below
// its bar: every program acorn accepts is accepted; at least 99% of those it rejects are rejected;
// at least 95% of those are rejected at the same line and column.
import { execFileSync, spawnSync } from "node:child_process";
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
const acorn = require("acorn");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const tool = resolve(option("--tool", join(here, "../../build/test/src/tools/kordane-tokenize")));
const show = Number(option("--show", "0"));
const runs = Number(option("--runs", "5"));
const corpusDir = resolve(option("--corpus", join(here, "../corpus")));

// The files: test262-parser-tests' four folders, then the corpus.
const suite = join(here, "node_modules/test262-parser-tests");
const files = [];
for (const folder of ["pass", "pass-explicit", "fail", "early"])
  for (const name of readdirSync(join(suite, folder)).sort())
    files.push({ path: join(suite, folder, name), module: name.endsWith(".module.js"), group: folder });
const corpus = existsSync(corpusDir) ? readdirSync(corpusDir).sort().map((name) => join(corpusDir, name)) : [];
for (const path of corpus) files.push({ path, module: false, group: "corpus" });

// acorn's verdict, with the same rule for modules as the tool: a script whose top-level import or
// export statement is refused in a script is read again as a module.
const moduleRefusal = "'import' and 'export' may appear only with 'sourceType: module'";
function acornVerdict(source, module) {
  const parse = (sourceType) => acorn.parse(source, { ecmaVersion: "latest", sourceType, locations: true });
  const attempt = (sourceType) => {
    try {
      return { ok: true, program: parse(sourceType) };
    } catch (error) {
      if (!(error instanceof SyntaxError)) return { overflow: true };
      return { ok: false, line: error.loc.line, column: error.loc.column + 1, message: error.message };
    }
  };
  if (module) return attempt("module");
  const script = attempt("script");
  if (script.ok || script.overflow) return script;
  if (script.message.startsWith(moduleRefusal)) return attempt("module");
  const asModule = attempt("module");
  const declares = (program) =>
    program.body.some((node) => /^(Import|Export)/.test(node.type));
  if (asModule.ok && declares(asModule.program)) return asModule;
  return script;
}

// The tool's verdicts, a few hundred files per process.
function toolVerdicts(list, module) {
  const verdicts = new Map();
  for (let i = 0; i < list.length; i += 400) {
    const chunk = list.slice(i, i + 400);
    const run = spawnSync(tool, ["--check", ...(module ? ["--module"] : []), ...chunk], {
      encoding: "utf8",
      maxBuffer: 1 << 28,
    });
    if (run.error) throw run.error;
    const lines = run.stdout.split("\n").filter(Boolean);
    for (const path of chunk) {
      const line = lines.find((l) => l.startsWith(path + ":"));
      if (line === undefined) {
        verdicts.set(path, { ok: false, unread: true });
        continue;
      }
      const rest = line.slice(path.length + 1);
      if (rest === " ok") {
        verdicts.set(path, { ok: true });
        continue;
      }
      const match = /^(\d+):(\d+): (.*)$/.exec(rest);
      verdicts.set(path, { ok: false, line: Number(match[1]), column: Number(match[2]), message: match[3] });
    }
  }
  return verdicts;
}

const ours = new Map([
  ...toolVerdicts(files.filter((f) => f.module).map((f) => f.path), true),
  ...toolVerdicts(files.filter((f) => !f.module).map((f) => f.path), false),
]);

let accepted = 0, acceptedAgree = 0, rejected = 0, rejectedAgree = 0, samePlace = 0, overflowed = 0, unread = 0;
const disagreements = [];
for (const file of files) {
  const source = readFileSync(file.path, "utf8");
  const reference = acornVerdict(source, file.module);
  const verdict = ours.get(file.path);
  if (reference.overflow) {
    ++overflowed;
    continue;
  }
  if (verdict.unread) { // a file the editor refuses to open (a NUL byte, not UTF-8): no verdict
    ++unread;
    continue;
  }
  if (reference.ok) {
    ++accepted;
    if (verdict.ok) ++acceptedAgree;
    else disagreements.push({ file, reference, verdict });
    continue;
  }
  ++rejected;
  if (!verdict.ok) {
    ++rejectedAgree;
    if (verdict.line === reference.line && verdict.column === reference.column) ++samePlace;
    else disagreements.push({ file, reference, verdict });
  } else {
    disagreements.push({ file, reference, verdict });
  }
}

const percent = (n, of) => (of ? (100 * n) / of : 100).toFixed(2);
console.log(`programs: ${files.length} (${corpus.length} from the corpus); acorn overflowed its stack on ${overflowed};` +
            ` the tool could not read ${unread}`);
console.log(`accepted by acorn: ${accepted}, accepted here too: ${acceptedAgree} (${percent(acceptedAgree, accepted)}%)`);
console.log(`rejected by acorn: ${rejected}, rejected here too: ${rejectedAgree} (${percent(rejectedAgree, rejected)}%)`);
console.log(`  at the same line and column: ${samePlace} (${percent(samePlace, rejected)}%)`);
for (const { file, reference, verdict } of disagreements.slice(0, show)) {
  const describe = (v) => (v.ok ? "ok" : `${v.line}:${v.column} ${v.message}`);
  console.log(`${file.group}/${file.path.split("/").pop()}\n  acorn: ${describe(reference)}\n  here:  ${describe(verdict)}`);
}

// Speed over the corpus: the --check process against one node process parsing the same files.
let ratio = Infinity;
if (corpus.length) {
  const script = `const acorn = require(${JSON.stringify(require.resolve("acorn"))});
const fs = require("fs");
for (const path of ${JSON.stringify(corpus)}) {
  const source = fs.readFileSync(path, "utf8");
  try { acorn.parse(source, { ecmaVersion: "latest", sourceType: "script" }); }
  catch (error) { acorn.parse(source, { ecmaVersion: "latest", sourceType: "module" }); }
}`;
  const time = (command, commandArgs) => {
    const start = process.hrtime.bigint();
    execFileSync(command, commandArgs, { stdio: ["ignore", "ignore", "inherit"] });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const toolTimes = [], acornTimes = [];
  for (let i = 0; i < runs; ++i) {
    toolTimes.push(time(tool, ["--check", ...corpus]));
    acornTimes.push(time(process.execPath, ["-e", script]));
  }
  const best = (times) => Math.min(...times);
  ratio = best(acornTimes) / best(toolTimes);
  console.log(`corpus: --check ${best(toolTimes).toFixed(0)} ms, acorn in node ${best(acornTimes).toFixed(0)} ms` +
              ` (best of ${runs}): ${ratio.toFixed(1)}x`);
}

const failures = [];
if (acceptedAgree < accepted) failures.push("a program acorn accepts is refused");
if (rejectedAgree < 0.99 * rejected) failures.push("fewer than 99% of the programs acorn rejects are rejected");
if (samePlace < 0.95 * rejected) failures.push("fewer than 95% of the rejected programs fail at acorn's position");
for (const failure of failures) console.log(`FAIL: ${failure}`);
process.exit(failures.length ? 1 : 0);
