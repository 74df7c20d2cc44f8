#!/usr/bin/env python3
"""Checks that the libraries of src/ keep to their layers.

Every folder of src/ is one library declared in src/CMakeLists.txt with the libraries it
uses (tarvelo_library(<folder> LIBS tv_...)); the executable's folder src/app uses what the
program target links. The check fails when

  - a file includes a header of another folder that its library does not declare (directly
    or through a library it declares), or of a folder that is no library;
  - the declared libraries, or the folders' includes, form a cycle.

Usage: check_layers.py [ROOT]   (ROOT holds src/; default: the project this script is in)
"""

import os
import re
import sys

_LIBRARY = re.compile(r"tarvelo_library\(\s*([\w/.-]+)(.*?)\)", re.S)
_PROGRAM = re.compile(r"target_link_libraries\(\s*tarvelo\b(.*?)\)", re.S)
_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def target_name(folder):
    return "tv_" + folder.replace("/", "_").replace("-", "_")


def _without_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def declared_libraries(src):
    """{folder: [folders it declares]} from src/CMakeLists.txt."""
    with open(os.path.join(src, "CMakeLists.txt"), encoding="utf-8") as f:
        text = _without_comments(f.read())
    raw = {m.group(1): m.group(2).split() for m in _LIBRARY.finditer(text)}
    program = _PROGRAM.search(text)
    if program:
        raw["app"] = program.group(1).split()
    folders = {target_name(folder): folder for folder in raw}
    return {folder: [folders[t] for t in libs if t in folders] for folder, libs in raw.items()}


def included_folders(src, folder):
    """{folder included: [(file, header)]} for the files directly in src/<folder>."""
    found = {}
    path = os.path.join(src, folder)
    for name in sorted(os.listdir(path)):
        if not name.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(path, name), encoding="utf-8") as f:
            for header in _INCLUDE.findall(f.read()):
                other = os.path.dirname(header)
                if other and other != folder and os.path.isdir(os.path.join(src, other)):
                    found.setdefault(other, []).append((f"src/{folder}/{name}", header))
    return found


def reachable(graph, start):
    seen, stack = set(), list(graph.get(start, []))
    while stack:
        node = stack.pop()
        if node not in seen:
            seen.add(node)
            stack.extend(graph.get(node, []))
    return seen


def find_cycle(graph):
    """One cycle of the graph as a list of nodes (first == last), or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(graph.get(node, [])):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt, path)
                if cycle:
                    return cycle
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node, [])
            if cycle:
                return cycle
    return None


def check(root):
    src = os.path.join(root, "src")
    declared = declared_libraries(src)
    errors = []
    includes = {}
    for folder in sorted(declared):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        used = included_folders(src, folder)
        includes[folder] = sorted(used)
        allowed = reachable(declared, folder)
        for other, where in sorted(used.items()):
            if other not in declared:
                errors.append(f"{where[0][0]} includes {where[0][1]}: src/{other} is no library")
            elif other not in allowed:
                errors.append(f"{where[0][0]} includes {where[0][1]}, but {target_name(folder)} "
                              f"does not declare {target_name(other)}")
    for graph, kind in ((declared, "declared libraries"), (includes, "includes")):
        cycle = find_cycle(graph)
        if cycle:
            errors.append(f"cycle of {kind}: " + " -> ".join(cycle))
    return errors


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    errors = check(root)
    for error in errors:
        print(error)
    if not errors:
        print("layers: no undeclared include, no cycle")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
