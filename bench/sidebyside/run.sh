#!/usr/bin/env bash
# Side by side, end to end: Kordane and FeatherPad (and Kate, when it is installed: it is not
# installed for you) open the same generated documents, one program after the other, on a private
# Xvfb display, and one Markdown table compares them.
#
#   bench/sidebyside/run.sh [--no-large] [--bound SECONDS] [--shots FOLDER]
#
# Documents: 1 MB on one line (x), 5 MB of minified script on one line without blanks, 20 MB and
# 200 MB of script on many lines (--no-large leaves out the 200 MB one). Figures, all taken from
# outside by probe.py (python3-xlib, installed here when missing):
# - window: from starting the program with the file as argument to its window being viewable;
# - open: from the start to the program's first answer with the document in it: ctrl+Home,
#   shift+Right and ctrl+c go to its window, and the program, once it holds the clipboard, is asked
#   for the copied text, which must be the file's first three characters. The answer is served by
#   its own event loop, so it only comes once the document is shown and the loop runs. A view
#   that takes no caret keys (read-only) is taken as open once ctrl+a and ctrl+c take the
#   clipboard (tried after three idle answers). Given up after --bound seconds (120 by default,
#   600 for the 200 MB document), or once the program answers with nothing to copy for 30 s while
#   hardly using the processor (it did not open the document);
# - key: median of 9 key presses (after one that warms up) typed after ctrl+End and ten Page Ups,
#   each from sending it to the second of two _NET_WM_PING round trips in a row, i.e. until the
#   event loop is free again after the key and the repaint it asked for; and from sending it to
#   the first drawing on the window (XDamage). At a typing pace: each press a quarter of a second
#   after the last one's answer, once nothing was drawn for 30 ms;
# - settled: from the start until the program is idle (under a twentieth of a core for 1.5 s),
#   the document shown, coloured and checked: the end of its last busy stretch. The key presses
#   come after it;
# - memory: VmRSS once open, in bytes per document byte, and beyond the program's resident size
#   with a tiny document (its base).
# With --shots, a screenshot of each run once typed on (or given up), to see what was open.
# Every start gets a fresh HOME and runtime folder: no saved state, no running instance to join.
# A benchmark run by hand, never part of the tests: its figures depend on the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
large=1 bound=120 shots=
while [ $# -gt 0 ]; do
  case $1 in
    --no-large) large=0 ;;
    --bound) bound=$2; shift ;;
    --shots) shots=$(mkdir -p "$2" && cd "$2" && pwd); shift ;;
    *) echo "usage: $0 [--no-large] [--bound SECONDS] [--shots FOLDER]" >&2; exit 2 ;;
  esac
  shift
done
kordane=${KORDANE_BINARY:-$root/build/test/src/app/kordane}
featherpad=$(command -v featherpad || true)
kate=$(command -v kate || true)
python=/usr/bin/python3 # the system's, where Debian's python3-xlib is
export PYTHONDONTWRITEBYTECODE=1

install=()
for tool in xvfb:Xvfb openbox:openbox xdotool:xdotool xclip:xclip x11-utils:xprop imagemagick:import featherpad:featherpad; do
  command -v "${tool#*:}" >/dev/null || install+=("${tool%%:*}")
done
"$python" -c 'import Xlib.ext.xtest' 2>/dev/null || install+=(python3-xlib)
if [ ${#install[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${install[@]}"
  featherpad=$(command -v featherpad)
fi
[ -x "$kordane" ] || { echo "no Kordane binary at $kordane (build it, or set KORDANE_BINARY)" >&2; exit 1; }

binary=$kordane
screen_size=1280x1024
source "$root/tests/e2e/session.sh"
# No session bus: each FeatherPad stays on its own instead of handing the file to another one.
unset DBUS_SESSION_BUS_ADDRESS

docs=$home/docs
mkdir -p "$docs"
"$python" - "$docs" "$large" <<'EOF'
# The documents the C++ benchmarks make (bench/support/HugeDocuments.h), as files.
import random, sys
folder, large = sys.argv[1], sys.argv[2] == "1"
def write(name, text):
    with open(f"{folder}/{name}", "w", encoding="ascii", newline="") as file:
        file.write(text)
def many_lines(size):
    lines, total, i = [], 0, 0
    while total < size:
        line = f"  var count{i} = rows[{i}].value * {i % 97}; // line {i}\n"
        lines.append(line)
        total += len(line)
        i += 1
    return "".join(lines)[:size]
alphabet = "abcdefghijklmnopqrstuvwxyz0123456789(){}[];,.=+-*/<>!&|?:'\"_$"
random.seed(11)
write("base.js", "let base = 1;\n")
write("line-1mb.js", "x" * 1_000_000)
write("minified-5mb.js", "".join(random.choices(alphabet, k=5_000_000)))
write("lines-20mb.js", many_lines(20_000_000))
if large:
    write("lines-200mb.js", many_lines(200_000_000))
EOF

# probe NAME FILE BOUND [PROBE OPTIONS]: one start of one program on one file, as JSON.
probe() {
  local name=$1 file=$2 limit=$3
  shift 3
  local run
  run=$(mktemp -d "$home/run.XXXXXX")
  mkdir -p "$run/runtime" && chmod 700 "$run/runtime"
  local command=("$featherpad")
  [ "$name" = kordane ] && command=("$kordane" --lang en)
  [ "$name" = kate ] && command=("$kate")
  HOME=$run XDG_CONFIG_HOME=$run/.config XDG_DATA_HOME=$run/.local/share XDG_CACHE_HOME=$run/.cache \
    XDG_RUNTIME_DIR=$run/runtime timeout -k 5 $((limit + 60)) \
    "$python" "$here/probe.py" --expect "$(head -c 3 "$file")" --bound "$limit" --settle 1.5 "$@" -- "${command[@]}" "$file" ||
    true
  rm -rf "$run"
}

documents=(line-1mb.js minified-5mb.js lines-20mb.js)
[ $large = 1 ] && documents+=(lines-200mb.js)
results=$home/results
: > "$results"
peers=(featherpad)
[ -n "$kate" ] && peers+=(kate)
for name in kordane "${peers[@]}"; do
  echo "$name base $(probe $name "$docs/base.js" "$bound" --presses 0)" | tee -a "$results" >&2
  for document in "${documents[@]}"; do
    limit=$bound
    [ "$document" = lines-200mb.js ] && [ "$bound" -lt 600 ] && limit=600
    shot=()
    [ -n "$shots" ] && shot=(--shot "$shots/$name-${document%.js}.png")
    echo "$name $document $(probe $name "$docs/$document" "$limit" "${shot[@]}")" | tee -a "$results" >&2
  done
done

"$python" - "$results" "$docs" "${peers[@]}" <<'EOF'
import json, os, statistics, sys
results, folder, peers = sys.argv[1], sys.argv[2], sys.argv[3:]
names = {"kordane": "Kordane", "featherpad": "FeatherPad", "kate": "Kate"}
figures = {}
for line in open(results):
    name, document, answer = line.split(" ", 2)
    try:
        figures[name, document] = json.loads(answer)
    except ValueError:
        figures[name, document] = {"error": "no figures (the probe was stopped)"}
titles = {"line-1mb.js": "1 MB, one line", "minified-5mb.js": "5 MB minified, one line",
          "lines-20mb.js": "20 MB, many lines", "lines-200mb.js": "200 MB, many lines"}
def value(name, document, what):
    f = figures.get((name, document), {})
    size = os.path.getsize(f"{folder}/{document}")
    base = figures.get((name, "base"), {}).get("rss")
    if what == "key":
        return statistics.median(f["presses"]) if len(f.get("presses", [])) >= 9 and not f.get("error") else None
    if what == "paint":
        paints = [p for p in f.get("paints", []) if p is not None]
        return statistics.median(paints) if len(paints) >= 9 and not f.get("error") else None
    if what == "memory":
        return f["rss"] / size if f.get("rss") else None
    if what == "beyond":
        return (f["rss"] - base) / size if f.get("rss") and base else None
    return f.get(what)
def shown(name, document, what, v):
    if v is None:
        f = figures.get((name, document), {})
        if f.get("cpu") is not None:
            return f"{f['error']} ({f['cpu']:.0f} s of processor)"
        return f.get("error") or "-"
    if what == "open" and figures[name, document].get("view") == "read-only":
        return f"{v:.2f} s (read-only view)"
    if what in ("mapped", "open", "settled"):
        return f"{v:.2f} s"
    if what in ("key", "paint"):
        return f"{v * 1000:.1f} ms"
    return f"{v:.1f} B/B"
rows = [("mapped", "window shown"), ("open", "open to first answer"),
        ("settled", "start to settled (idle, coloured and checked)"), ("key", "key press to answer, median of 9"),
        ("paint", "key press to first paint, median of 9"),
        ("memory", "resident, per document byte"), ("beyond", "resident beyond base, per document byte")]
print("| document | figure | Kordane | " + " | ".join(f"{names[p]} | {names[p]} / Kordane" for p in peers) + " |")
print("|---|---|---:|" + "---:|---:|" * len(peers))
for document in titles:
    if ("kordane", document) not in figures:
        continue
    for what, title in rows:
        k = value("kordane", document, what)
        cells = [shown("kordane", document, what, k)]
        for peer in peers:
            f = value(peer, document, what)
            cells += [shown(peer, document, what, f), f"{f / k:.2f}" if k and f else "-"]
        print(f"| {titles[document]} | {title} | " + " | ".join(cells) + " |")
for (name, document), f in sorted(figures.items()):
    if f.get("error") and f.get("open") is not None:
        print(f"\n{name}, {titles.get(document, document)}: {f['error']}", end="")
for name in ["kordane"] + peers:
    base = figures.get((name, "base"), {})
    if base.get("rss"):
        print(f"\n{name}: {base['rss'] / 1e6:.0f} MB resident with a tiny document, open in {base['open']:.2f} s", end="")
print()
EOF
