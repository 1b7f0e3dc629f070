// The command line both comparisons take: --build DIR, options of their own (name → value
// parser), then corpus folders or files (the corpus folder when none).
import { readdirSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

export function corpusArgs(args, options) {
  const result = { build: resolve(here, "../../build/test"), files: [] };
  const inputs = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--build") result.build = resolve(args[++i]);
    else if (args[i].startsWith("--") && args[i].slice(2) in options) result[args[i].slice(2)] = options[args[i].slice(2)](args[++i]);
    else inputs.push(resolve(args[i]));
  }
  if (inputs.length === 0) inputs.push(join(here, "../corpus"));
  result.files = inputs.flatMap((p) =>
    statSync(p).isDirectory()
      ? readdirSync(p).filter((n) => /\.m?js$/.test(n)).sort().map((n) => join(p, n))
      : [p]);
  return result;
}
