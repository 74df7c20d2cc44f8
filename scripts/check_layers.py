#!/usr/bin/env python3
"""Checks that the libraries of src/ keep to their layers.

Every folder of src/ is one library, declared in a CMakeLists.txt of src/ with the libraries it
uses: tarvelo_library(<folder> [DATOS] LIBS tv_...), or a DATA (data library) or WINDOWS group
of an area's tarvelo_area(<area> DATA <folder> LIBS ... WINDOWS <folder> LIBS ... USES ...).
The executable's folder src/app uses what the program's link line names and every area. A
file belongs to the library of its folder, except a header whose code another folder compiles
(a .cpp of the same name there includes it): that header belongs to the library of its code,
and including it reaches that library. Includes are resolved as the compiler does: a quoted
one beside the including file first ("../sales/invoices/X.h" as well), then from src/ (quoted
or in angle brackets).

The check fails when
  - a file includes a header of another library that its library does not declare (directly
    or through a library it declares), or of a folder that is no library;
  - a data library (DATOS) declares, or reaches through what it declares, a window library or
    Qt Widgets, or one of its files includes a window library's header or a header of Qt Widgets;
  - a library declares or includes a library of a higher layer (LAYERS below);
  - a file of an area includes a window header of another area, other than in the area's
    registration file (Registro*.cpp), which is where an area names the windows it opens. A
    window header is a header of a window library that brings Qt Widgets in (itself or through
    the project's headers it includes): another area's data module header is no window header;
  - a library of an area (tarvelo_area) declares or includes a library of another area that
    its area does not name in USES;
  - the declared libraries, or the libraries' includes, form a cycle.
What the tree still breaks while it is being mended is listed once, with its reason, in
ALLOWED below.

Usage: check_layers.py [ROOT]   (ROOT holds src/; default: the project this script is in)
"""

import os
import re
import sys

# The layers, bottom up. A folder is in the layer of the longest prefix listed here; a folder
# no prefix names is an area (stock, sales/..., tax/..., and every area still to come). A
# library may use its own layer and those below it, never one above.
LAYERS = [
    ("platform", ["platform"]),
    # The start-up settings are read by every data library: a data library of this layer.
    ("data layer", ["core/data", "core/shell/startup"]),
    ("framework and dialogs", ["core/shell", "core/grid", "core/dialogs", "core/web",
                               "core/data/module/ventanas"]),
    ("print", ["print"]),
    # The masters every company shares (contacts, texts, web users, print formats) list and
    # print through print/, and the areas' masters stand on them.
    ("general masters", ["core/dialogs/masters"]),
    ("areas", None),
    ("main window", ["core/shell/mainwindow"]),
    ("program", ["app"]),
]
AREAS = "areas"
# Folders that belong to the named layers only: a new folder under them must be placed above.
_NOT_AN_AREA = ("core", "platform")

# The breaches the tree keeps until the work that removes them is done, as (where, rule, what
# it reaches, why): where is a file under src/ or a library's folder (then it covers every file
# of the library and its declarations); rule is "declared", "layer", "data", "area", "uses" or
# "library" (a header of a folder that is no library); what it reaches is a library's folder
# (or a folder under it) or Qt6::Widgets. Each entry names the exact file or library, so a new
# breach of the same kind is still refused, and an entry the tree no longer needs fails the
# check until it is removed. A data module made a data library while parts of it still reach
# the windows lists them here, e.g.
# ("sales/engine", "data", "core/shell/framework", why).
ALLOWED = []

_QT_INCLUDE_DIRS = ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6",
                    "/usr/include/aarch64-linux-gnu/qt6"]
_WIDGETS_LINK = "Qt6::Widgets"

_CALL = re.compile(r"\b(tarvelo_library|tarvelo_area|target_link_libraries)\(\s*([^()]*?)\)", re.S)
_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
_SOURCE_SUFFIXES = (".h", ".cpp")


def target_name(folder):
    return "tv_" + folder.replace("/", "_").replace("-", "_")


def _without_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


class Library:
    def __init__(self, folder, data=False, libs=()):
        self.folder = folder
        self.data = data
        self.libs = list(libs)  # tv_ targets and other link items, as declared

    @property
    def target(self):
        return target_name(self.folder)


def _cmake_files(src):
    for base, dirs, files in os.walk(src):
        dirs.sort()
        if "CMakeLists.txt" in files:
            yield os.path.join(base, "CMakeLists.txt")


class Area:
    def __init__(self, name, uses, folders):
        self.name = name
        self.uses = uses
        self.folders = folders


_AREA_SECTIONS = ("DATA", "WINDOWS", "TEST", "USES", "TABLES", "REGISTRATION")


def _area_declaration(words):
    """(Area, [Library]) of tarvelo_area(<name> DATA <folder> [LIBS ...] WINDOWS <folder>
    [PCH_PROPIO] [LIBS ...] USES <areas> TEST ... TABLES <file> REGISTRATION ...): each DATA
    group is a data library, each WINDOWS group a window library, with the LIBS it names."""
    libraries, uses = [], []
    section = None
    for word in words[1:]:
        if word in _AREA_SECTIONS:
            section = word
            if word in ("DATA", "WINDOWS"):
                libraries.append(None)
        elif section in ("DATA", "WINDOWS") and libraries[-1] is None:
            libraries[-1] = Library(word, section == "DATA")
        elif section in ("DATA", "WINDOWS") and word not in ("LIBS", "PCH_PROPIO"):
            libraries[-1].libs.append(word)
        elif section == "USES":
            uses.append(word)
    libraries = [library for library in libraries if library is not None]
    return Area(words[0], uses, [library.folder for library in libraries]), libraries


def declared_libraries(src):
    """({folder: Library}, {area: Area}) from the CMakeLists.txt files of src/; the program as
    folder "app", which links what its link line names and every declared area."""
    libraries, extra, areas = {}, [], {}
    program = []
    for path in _cmake_files(src):
        with open(path, encoding="utf-8") as f:
            text = _without_comments(f.read())
        for kind, body in _CALL.findall(text):
            words = body.split()
            if not words:
                continue
            if kind == "tarvelo_library":
                flags = set()
                rest = words[1:]
                while rest and rest[0] in ("DATOS", "PCH_PROPIO"):
                    flags.add(rest.pop(0))
                if rest and rest[0] == "LIBS":
                    rest = rest[1:]
                libraries[words[0]] = Library(words[0], "DATOS" in flags, rest)
            elif kind == "tarvelo_area":
                area, declared = _area_declaration(words)
                areas[area.name] = area
                for library in declared:
                    libraries[library.folder] = library
            elif words[0] == "tarvelo":
                program += [w for w in words[1:] if w not in ("PRIVATE", "PUBLIC", "INTERFACE")]
            elif words[0].startswith("tv_"):
                extra.append((words[0], [w for w in words[1:]
                                         if w not in ("PRIVATE", "PUBLIC", "INTERFACE")]))
    by_target = {library.target: library for library in libraries.values()}
    for target, libs in extra:
        if target in by_target:
            by_target[target].libs += libs
    if program:
        for area in areas.values():
            program += [target_name(folder) for folder in area.folders]
        libraries["app"] = Library("app", False, program)
    return libraries, areas


def library_graph(libraries):
    """{folder: [folders it declares]}: the link items that are libraries of the tree."""
    by_target = {library.target: library.folder for library in libraries.values()}
    graph = {}
    for folder, library in libraries.items():
        graph[folder] = [by_target[t] for t in library.libs if t in by_target]
    return graph


def layer_of(folder):
    """(index, name) of the folder's layer: the longest prefix listed in LAYERS."""
    best = None
    for index, (name, prefixes) in enumerate(LAYERS):
        for prefix in prefixes or []:
            if folder == prefix or folder.startswith(prefix + "/"):
                if best is None or len(prefix) > best[0]:
                    best = (len(prefix), index, name)
    if best:
        return best[1], best[2]
    index = [name for name, _ in LAYERS].index(AREAS)
    return index, AREAS


def area_of(folder):
    """The area a folder of the areas' layer belongs to: its first path component."""
    return folder.split("/", 1)[0]


def widgets_headers():
    """The names of Qt Widgets' headers (QWidget, qmessagebox.h, ...) of the installed Qt,
    without those another Qt module also has (Qt Widgets keeps forwarding headers of classes
    that moved to Qt Gui)."""
    for base in _QT_INCLUDE_DIRS:
        widgets = os.path.join(base, "QtWidgets")
        if os.path.isdir(widgets):
            names = set(os.listdir(widgets))
            for module in os.listdir(base):
                if module != "QtWidgets" and os.path.isdir(os.path.join(base, module)):
                    names -= set(os.listdir(os.path.join(base, module)))
            return names
    return set()


def _read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class Tree:
    """The files of src/: which library each belongs to, and what each includes."""

    def __init__(self, src, folders):
        self.src = src
        self.files = {}  # path under src -> text
        for folder in folders:
            path = os.path.join(src, folder)
            if not os.path.isdir(path):
                continue
            for name in sorted(os.listdir(path)):
                if name.endswith(_SOURCE_SUFFIXES) and os.path.isfile(os.path.join(path, name)):
                    self.files[f"{folder}/{name}" if folder else name] = _read(
                        os.path.join(path, name))
        self.owner = {path: os.path.dirname(path) for path in self.files}
        self._attach_headers_to_their_code()

    def resolve(self, path, quoted, header):
        """The header as a path under src/, or None when it is no file of src/."""
        candidates = []
        if quoted:
            candidates.append(os.path.normpath(os.path.join(os.path.dirname(path), header)))
        candidates.append(os.path.normpath(header))
        candidates = [c.replace(os.sep, "/") for c in candidates if not c.startswith("..")]
        for candidate in candidates:
            if os.path.isfile(os.path.join(self.src, candidate)):
                return candidate
        # A header not there (yet) still names its folder, when that is a folder of src/.
        for candidate in candidates:
            folder = os.path.join(self.src, os.path.dirname(candidate))
            if "/" in candidate and os.path.isdir(folder):
                return candidate
        return None

    def owner_of(self, path):
        """The library folder a file belongs to (a header not there: its folder's)."""
        return self.owner.get(path, os.path.dirname(path))

    def includes(self, path):
        """[(as written, resolved path under src/ or None, quoted)] of one file."""
        return [(header, self.resolve(path, mark == '"', header), mark == '"')
                for mark, header in _INCLUDE.findall(self.files[path])]

    def _attach_headers_to_their_code(self):
        by_stem = {}
        for path in self.files:
            if path.endswith(".cpp"):
                by_stem.setdefault(os.path.basename(path)[:-4], []).append(path)
        for path in self.files:
            if not path.endswith(".h"):
                continue
            stem = os.path.basename(path)[:-2]
            for code in by_stem.get(stem, []):
                if os.path.dirname(code) == os.path.dirname(path):
                    break
                if any(resolved == path for _, resolved, _ in self.includes(code)):
                    self.owner[path] = os.path.dirname(code)
                    break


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


class Checker:
    def __init__(self, root, widgets=None, allowed=None):
        self.src = os.path.join(root, "src")
        self.libraries, self.areas = declared_libraries(self.src)
        self.area_of_library = {folder: area for area in self.areas.values()
                                for folder in area.folders}
        self.graph = library_graph(self.libraries)
        self.widgets = widgets_headers() if widgets is None else widgets
        self.tree = Tree(self.src, [f for f in self.libraries if f != "app"] + ["app"])
        self._widgets_memo = {}
        self.allowed = ALLOWED if allowed is None else allowed
        self.errors = []
        self.allowed_used = set()

    def refuse(self, where, rule, reached, message):
        places = {where, self.tree.owner_of(where)}
        for index, (a_where, a_rule, a_reached, _why) in enumerate(self.allowed):
            if (a_where in places and a_rule == rule
                    and (reached == a_reached or reached.startswith(a_reached + "/"))):
                self.allowed_used.add(index)
                return
        self.errors.append(message)

    def area_name(self, folder):
        """The area of a library: the tarvelo_area that declares it, else its first folder."""
        area = self.area_of_library.get(folder)
        return area.name if area else area_of(folder)

    def check_uses(self, where, folder, other, message):
        """An area reaches another area's library only when it names that area in USES."""
        area, used = self.area_of_library.get(folder), self.area_of_library.get(other)
        if area and used and area is not used and used.name not in area.uses:
            self.refuse(where, "uses", other,
                        f"{message}: the area {area.name} uses the area {used.name} without "
                        f"naming it in USES of its tarvelo_area")

    def is_window_library(self, folder):
        library = self.libraries.get(folder)
        return library is not None and not library.data

    def reaches_widgets(self, folder):
        """The library (this one or one it reaches) that links Qt Widgets, or None."""
        for other in [folder] + sorted(reachable(self.graph, folder)):
            if _WIDGETS_LINK in self.libraries[other].libs:
                return other
        return None

    def check_declarations(self):
        for folder, library in sorted(self.libraries.items()):
            rank, layer = layer_of(folder)
            if folder.split("/", 1)[0] in _NOT_AN_AREA and layer == AREAS:
                self.errors.append(f"src/{folder}: a folder of {folder.split('/', 1)[0]} in no "
                                   f"layer (name it in LAYERS of scripts/check_layers.py)")
            for other in self.graph[folder]:
                self.check_uses(folder, folder, other,
                                f"{library.target} declares {target_name(other)}")
                other_rank, other_layer = layer_of(other)
                if other_rank > rank:
                    self.refuse(folder, "layer", other,
                                f"{library.target} declares {target_name(other)}: {layer} "
                                f"({folder}) may not use {other_layer} ({other}) above it")
            if not library.data:
                continue
            for other in sorted(reachable(self.graph, folder)):
                if self.is_window_library(other):
                    how = ("declares" if other in self.graph[folder] else "reaches through "
                           "what it declares")
                    self.refuse(folder, "data", other,
                                f"{library.target} is a data library and {how} the window "
                                f"library {target_name(other)}")
            widgets = self.reaches_widgets(folder)
            if widgets:
                how = "links" if widgets == folder else f"reaches through {target_name(widgets)}"
                self.refuse(folder, "data", _WIDGETS_LINK,
                            f"{library.target} is a data library and {how} {_WIDGETS_LINK}")

    def check_includes(self):
        """Returns {library: {library it includes}} for the cycle check."""
        included = {}
        for path in sorted(self.tree.files):
            folder = self.tree.owner_of(path)
            if folder not in self.libraries:
                folder = os.path.dirname(path)
            if folder not in self.libraries:
                continue  # src/app of a tree whose program is not declared
            library = self.libraries[folder]
            rank, layer = layer_of(folder)
            allowed = reachable(self.graph, folder)
            for header, resolved, quoted in self.tree.includes(path):
                where = f"src/{path} includes {header}"
                if resolved is None:
                    self.check_qt_include(path, folder, header, where)
                    continue
                other = self.tree.owner_of(resolved)
                if other == folder:
                    continue
                included.setdefault(folder, set()).add(other)
                shown = resolved if resolved == header else f"{header} (src/{resolved})"
                if other != os.path.dirname(resolved):
                    shown += f", whose code {target_name(other)} compiles"
                where = f"src/{path} includes {shown}"
                if other not in self.libraries:
                    self.refuse(path, "library", other, f"{where}: src/{other} is no library")
                    continue
                self.check_uses(path, folder, other, where)
                other_rank, other_layer = layer_of(other)
                if other_rank > rank:
                    self.refuse(path, "layer", other,
                                f"{where}: {layer} ({folder}) may not use {other_layer} "
                                f"({other}) above it")
                elif other not in allowed:
                    self.refuse(path, "declared", other,
                                f"{where}, but {library.target} does not declare "
                                f"{target_name(other)}")
                if library.data and self.is_window_library(other):
                    self.refuse(path, "data", other,
                                f"{where}: {library.target} is a data library and "
                                f"{target_name(other)} a window library")
                if (layer == AREAS and layer_of(other)[1] == AREAS
                        and self.area_name(other) != self.area_name(folder)
                        and self.is_window_header(resolved) and not self.is_registration(path)):
                    self.refuse(path, "area", other,
                                f"{where}: a window header of the area {self.area_name(other)} is "
                                f"included only by the registration file (Registro*.cpp) of "
                                f"another area")
        return included

    def check_qt_include(self, path, folder, header, where):
        library = self.libraries[folder]
        if not library.data:
            return
        if header.startswith("QtWidgets/") or header == "QtWidgets" or header in self.widgets:
            self.refuse(path, "data", _WIDGETS_LINK,
                        f"{where}: {library.target} is a data library and {header} is a header "
                        f"of Qt Widgets")

    def is_window_header(self, path):
        folder = self.tree.owner_of(path)
        if not self.is_window_library(folder):
            return False
        return self.brings_widgets(path, set())

    def brings_widgets(self, path, seen):
        if path not in self.tree.files:
            return False
        if path in self._widgets_memo:
            return self._widgets_memo[path]
        seen.add(path)
        found = False
        for header, resolved, _ in self.tree.includes(path):
            if resolved is None:
                found = header.startswith("QtWidgets/") or header in self.widgets
            elif resolved not in seen and resolved in self.tree.files:
                found = self.brings_widgets(resolved, seen)
            if found:
                break
        self._widgets_memo[path] = found
        return found

    @staticmethod
    def is_registration(path):
        name = os.path.basename(path)
        return name.startswith("Registro") and name.endswith(".cpp")

    def run(self):
        self.check_declarations()
        included = self.check_includes()
        for graph, kind in ((self.graph, "declared libraries"),
                            ({k: sorted(v) for k, v in included.items()}, "includes")):
            cycle = find_cycle(graph)
            if cycle:
                self.errors.append(f"cycle of {kind}: " + " -> ".join(cycle))
        return self.errors

    def unused_allowances(self):
        return [entry for index, entry in enumerate(self.allowed)
                if index not in self.allowed_used]


def check(root, widgets=None, allowed=()):
    """The errors of the tree under root; allowed: the breaches it may keep (none by default,
    ALLOWED for the project's own tree)."""
    return Checker(root, widgets, list(allowed)).run()


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    checker = Checker(root, allowed=ALLOWED)
    errors = checker.run()
    for error in errors:
        print(error)
    stale = checker.unused_allowances()
    for where, rule, reached, _why in stale:
        print(f"ALLOWED holds ({where}, {rule}, {reached}), which the tree no longer needs: "
              f"remove it")
    if not errors and not stale:
        print(f"layers: no undeclared include, no layer crossed, no window in a data library, "
              f"no cycle ({len(ALLOWED)} allowed breaches left)")
    return 1 if errors or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
