#!/usr/bin/env python3
"""Fails on an #include that runs down the layers of src/, or on a Qt module kordane_core must not use.

The layers, bottom first: a folder of src/ includes only its own layer and those below it.
The native halves sit behind their bridges: above the colouring engine only the program itself
(app, tools) includes them. kordane_core links Qt Core alone, so its sources include QtCore's
headers and other kordane_core sources only.

Usage: check_includes.py SRC_DIR CORE_SOURCES_FILE QTCORE_INCLUDE_DIR
CORE_SOURCES_FILE lists kordane_core's sources, one a line or separated by ';', absolute or
relative to SRC_DIR.
"""
import os
import re
import sys

LAYERS = ["platform", "extensions", "threadTF", "native", "text", "components", "skins", "views", "app", "tools"]
NATIVE_OPEN_TO = {"native", "text", "app", "tools"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".in")
# Generated into the build tree from src/BuildSettings.h.in, which kordane_core owns.
GENERATED = {"BuildSettings.h": "BuildSettings.h.in"}
# Headers of other libraries that kordane_core may include, and why.
CORE_MAY_INCLUDE = {
    # Its bannerSize is inline and Qt Core only, so that layout code sizes the band without the bridge.
    "extensions/ads/BannerPlacement.h",
}


def layer_of(relative_path):
    top = relative_path.split("/", 1)[0]
    return top if top in LAYERS else None


def resolve(src_dir, including_file, quote, target):
    """The path under src_dir that an include names, or None when it is not ours."""
    candidates = [target]
    if quote == '"':
        candidates.insert(0, os.path.join(os.path.dirname(including_file), target))
    for candidate in candidates:
        normal = os.path.normpath(candidate).replace(os.sep, "/")
        if not normal.startswith("../") and os.path.isfile(os.path.join(src_dir, normal)):
            return normal
    if target in GENERATED:
        return GENERATED[target]
    return None


def qt_module(target, qtcore_dir):
    """'Core' for QtCore's headers, another module's name for the others, None for what is not Qt."""
    if target.startswith("Qt") and "/" in target:
        return target.split("/", 1)[0][2:]
    if re.fullmatch(r"Q[A-Za-z0-9]+|q[a-z0-9_]+\.h", target):
        return "Core" if os.path.isfile(os.path.join(qtcore_dir, target)) else "another"
    return None


def read_core_sources(listing, src_dir):
    core = set()
    with open(listing, encoding="utf-8") as f:
        for entry in re.split(r"[;\n]", f.read()):
            entry = entry.strip()
            if not entry:
                continue
            path = os.path.relpath(entry if os.path.isabs(entry) else os.path.join(src_dir, entry), src_dir)
            if not path.startswith(".."):
                core.add(path.replace(os.sep, "/"))
    return core


def problems_in(src_dir, core_sources, qtcore_dir):
    problems = []
    core_sources = core_sources | set(GENERATED.values())
    for root, _, files in os.walk(src_dir):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.relpath(os.path.join(root, name), src_dir).replace(os.sep, "/")
            with open(os.path.join(src_dir, path), encoding="utf-8") as f:
                text = f.read()
            own_layer = layer_of(path)
            in_core = path in core_sources
            for match in INCLUDE.finditer(text):
                quote, target = match.groups()
                line = text.count("\n", 0, match.start()) + 1
                where = f"src/{path}:{line}: {target}"
                included = resolve(src_dir, path, quote, target)
                if included is not None:
                    included_layer = layer_of(included)
                    if own_layer and included_layer:
                        if LAYERS.index(included_layer) > LAYERS.index(own_layer):
                            problems.append(f"{where}: {own_layer} may not include {included_layer}, a layer above it")
                        elif included_layer == "native" and own_layer not in NATIVE_OPEN_TO:
                            problems.append(f"{where}: {own_layer} reaches a native half; go through its bridge")
                    if in_core and included not in core_sources and included not in CORE_MAY_INCLUDE:
                        problems.append(f"{where}: kordane_core includes a header of a library above it")
                    continue
                module = qt_module(target, qtcore_dir) if in_core else None
                if module not in (None, "Core"):
                    problems.append(f"{where}: kordane_core links Qt Core only")
    return problems


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    src_dir, listing, qtcore_dir = argv[1:]
    if not os.path.isfile(os.path.join(qtcore_dir, "QString")):
        print(f"{qtcore_dir} holds no QtCore headers", file=sys.stderr)
        return 2
    problems = problems_in(src_dir, read_core_sources(listing, src_dir), qtcore_dir)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
