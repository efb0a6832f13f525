#!/usr/bin/env python3
"""Checks the include directions of the source tree.

Every folder under platform/, framework/ and game/ is an area (harrowdel_area in its CMakeLists.txt). All areas
share one include root, so a header of an area that is not among the DEPS would still compile, and the whole game
links together: this check is what stops such an include. It fails on
- an include of an area that the including area does not reach through its DEPS;
- a cycle among the areas' DEPS;
- platform/ including framework/ or game/, framework/ including game/, and anything outside server/ including
  server/, or server/ including anything of the game's layers;
- a wrapped library's header (SDL, GL, FreeType, HarfBuzz, ICU, curl, JSON, YAML, OpenSSL, png, Vorbis, SQLite,
  cpp-httplib) in a header file, or in a source file outside platform/ and server/.
tools/ and tests/ may include anything.

Usage: check_includes.py [ROOT]   (prints each finding, exits 1 if there is any)
"""

import os
import re
import sys

LAYERS = ("platform", "framework", "game", "server")
ALLOWED = {
    "platform": {"platform"},
    "framework": {"framework", "platform"},
    "game": {"game", "framework", "platform"},
    "server": {"server"},
}
WRAPPED = re.compile(
    r"^\s*#\s*include\s*<(SDL|GL|GLES|EGL|ft2build|freetype|hb[.-]|harfbuzz|unicode/|curl/|nlohmann/|yaml-cpp/"
    r"|openssl/|png\.h|vorbis/|sqlite3|httplib)",
    re.M,
)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
AREA = re.compile(r"harrowdel_area\(\s*(\S+)(.*?)\)", re.S)


def read_areas(root):
    """The areas: name -> (folder, declared DEPS)."""
    areas = {}
    for layer in ("platform", "framework", "game"):
        for folder, _, files in os.walk(os.path.join(root, layer)):
            if "CMakeLists.txt" not in files:
                continue
            text = re.sub(r"#.*", "", open(os.path.join(folder, "CMakeLists.txt")).read())
            match = AREA.search(text)
            if not match:
                continue
            deps, section = [], None
            for word in match.group(2).split():
                if word in ("DEPS", "LIBS", "PRIVATE"):
                    section = word
                elif section == "DEPS":
                    deps.append(word)
            areas[match.group(1)] = (os.path.relpath(folder, root), deps)
    return areas


def reach(areas, name):
    """Every area that `name` reaches through its DEPS, itself included."""
    seen, stack = {name}, [name]
    while stack:
        for dep in areas.get(stack.pop(), ("", []))[1]:
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    areas = read_areas(root)
    by_folder = {folder: name for name, (folder, _) in areas.items()}
    reached = {name: reach(areas, name) for name in areas}
    findings = []

    for name, (_, deps) in sorted(areas.items()):
        for dep in deps:
            if dep in areas and name in reached[dep]:
                findings.append(f"{name}: DEPS cycle through {dep}")

    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root)
                text = open(os.path.join(root, path), errors="replace").read()
                if WRAPPED.search(text) and (file.endswith(".h") or layer not in ("platform", "server")):
                    findings.append(f"{path}: includes a wrapped library's header outside the platform's sources")
                area = by_folder.get(os.path.dirname(path))
                for included in INCLUDE.findall(text):
                    target = included.split("/")[0]
                    if target not in LAYERS:
                        continue
                    if target not in ALLOWED[layer]:
                        findings.append(f"{path}: {layer}/ may not include {included}")
                        continue
                    other = by_folder.get(os.path.dirname(included))
                    if area and other and other not in reached[area]:
                        findings.append(f"{path}: {area} includes {included}, but its DEPS do not reach {other}")

    for finding in findings:
        print(finding)
    print(f"{len(areas)} areas, {len(findings)} findings")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
