#!/usr/bin/env python3
"""Checks that moc writes the same for every class when it does not read the Qt headers.

The build runs moc through cmake/moc.sh.in, which passes it the project's include folders only
(a cold build's moc time falls from about 300 to about 15 CPU-seconds). Run against a configured
build folder: for every header or source with a Q_OBJECT, Q_GADGET or Q_NAMESPACE of every
target, moc runs with all its include folders and through the wrapper. The check fails when the
two outputs differ in anything but an #include line that moc adds for a type, or when such a
line names a header the class's own header does not already include (the generated source would
then see the type incomplete where it used to see it whole).

    scripts/check_moc.py [build folder]     (default: build)
"""
import glob
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

QT_CLASS = re.compile(r"\bQ_(OBJECT|GADGET|NAMESPACE)\b")
ADDED_INCLUDE = re.compile(r"^#include <([^>]+)>$")


def real_moc(wrapper):
    if not wrapper.endswith("moc.sh"):
        sys.exit("the build folder runs moc as it comes (-DTARVELO_MOC_ALL_INCLUDES=ON)")
    with open(wrapper) as f:
        return re.search(r'^exec "([^"]+)"', f.read(), re.M).group(1)


def jobs_of(build):
    for info in glob.glob(os.path.join(build, "**", "*_autogen.dir", "AutogenInfo.json"),
                          recursive=True):
        with open(info) as f:
            d = json.load(f)
        wrapper = d["QT_MOC_EXECUTABLE"]
        defs = ["-D" + x for x in d["MOC_DEFINITIONS"]]
        incs = ["-I" + i for i in d["MOC_INCLUDES"]]
        predefs = ["--include", d["MOC_PREDEFS_FILE"]] if d.get("MOC_PREDEFS_FILE") else []
        for path in [h[0] for h in d["HEADERS"]] + [s[0] for s in d["SOURCES"]]:
            with open(path, errors="ignore") as f:
                if QT_CLASS.search(f.read()):
                    yield path, wrapper, defs, incs, predefs


def included_by(path, defs, incs):
    """The files the header includes, directly or not, as the compiler finds them."""
    r = subprocess.run(["c++", "-std=c++20", "-fPIC", "-fsyntax-only", "-H", "-x", "c++"]
                       + defs + incs + [path], capture_output=True, text=True)
    return r.stderr


def forms(header):
    """<QtGui/QTextCursor> is a forwarding header of <QtGui/qtextcursor.h>."""
    folder, _, name = header.rpartition("/")
    return ["/" + header, "/%s/%s.h" % (folder, name.lower()) if folder else "/" + name.lower()]


def check(job):
    path, wrapper, defs, incs, predefs = job
    args = defs + incs + predefs + [path]
    full = subprocess.run([real_moc(wrapper)] + args, capture_output=True, text=True).stdout
    own = subprocess.run([wrapper] + args, capture_output=True, text=True).stdout
    if full == own:
        return None
    own_lines = set(own.splitlines())
    extra = [l for l in full.splitlines() if l not in own_lines]
    if len(own.splitlines()) + len(extra) != len(full.splitlines()):
        return "%s: the outputs differ beyond added lines" % path
    tree = None
    for line in extra:
        m = ADDED_INCLUDE.match(line)
        if not m:
            return "%s: moc wrote without the Qt headers no %r" % (path, line)
        tree = tree if tree is not None else included_by(path, defs, incs)
        if not any(form in tree for form in forms(m.group(1))):
            return "%s: <%s> is not among the header's own includes" % (path, m.group(1))
    return None


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    jobs = list(jobs_of(build))
    if not jobs:
        sys.exit("no AUTOMOC targets under %s (configure it first)" % build)
    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        faults = [f for f in pool.map(check, jobs) if f]
    for fault in faults:
        print(fault)
    print("%d classes' headers checked, %d faults" % (len(jobs), len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
