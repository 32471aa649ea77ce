#!/usr/bin/env python3
"""Checks that the libraries under src/ keep their layers, from the include lines.

- A core library (src/<subsystem>/, outside ui/ and platform/qt/) includes no
  Qt header, no ui header and nothing of the Qt platform layer.
- A ui library (src/<subsystem>/ui/) includes no other subsystem's ui headers:
  windows meet only through the frame contract (src/frame/).
- Every library includes only itself and the libraries it links (its
  DEPENDS in CMakeLists.txt, followed through), so the graph stays one-way.

Prints one line per fault and exits 1 when there is any.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
LIBRARY_CALL = re.compile(r"vanto_(?:core|ui)_library\(\s*(\w+)(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def library_of_folder(folder):
    """vanto_plot for src/plot, vanto_plot_ui for src/plot/ui."""
    return "vanto_" + "_".join(folder.relative_to(SRC).parts)


def read_graph():
    graph = {}
    for cmake in SRC.rglob("CMakeLists.txt"):
        for name, rest in LIBRARY_CALL.findall(cmake.read_text()):
            words = rest.split()
            depends = words[words.index("DEPENDS") + 1:] if "DEPENDS" in words else []
            graph[name] = {word for word in depends if word.startswith("vanto_")}
    return graph


def reachable(graph, start):
    seen, todo = set(), [start]
    while todo:
        for dependency in graph.get(todo.pop(), ()):
            if dependency not in seen:
                seen.add(dependency)
                todo.append(dependency)
    return seen


def library_of_header(header):
    """The library a quoted include "a/b/File.h" belongs to, or None."""
    parts = pathlib.PurePosixPath(header).parts[:-1]
    for length in (2, 1):
        if len(parts) >= length and (SRC.joinpath(*parts[:length]) / "CMakeLists.txt").exists():
            return "vanto_" + "_".join(parts[:length])
    return None


def main():
    graph = read_graph()
    faults = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.parent
        library = library_of_folder(folder)
        if library not in graph:
            faults.append(f"{path.relative_to(ROOT)}: folder has no library of its own")
            continue
        is_ui = folder.name == "ui" or library == "vanto_platform_qt"
        subsystem = folder.relative_to(SRC).parts[0]
        allowed = reachable(graph, library) | {library}
        for kind, header in INCLUDE.findall(path.read_text()):
            where = f"{path.relative_to(ROOT)}: includes {header}"
            if kind == "<":
                if not is_ui and re.match(r"Q[A-Za-z/]*$", header):
                    faults.append(f"{where}: a core library includes Qt")
                continue
            target = library_of_header(header)
            if target is None:
                continue  # a header beside the file
            if target.endswith("_ui") and not target.startswith(f"vanto_{subsystem}_"):
                faults.append(f"{where}: a window library includes another subsystem's windows")
            elif not is_ui and (target.endswith("_ui") or target == "vanto_platform_qt"):
                faults.append(f"{where}: a core library includes a Qt layer")
            elif target not in allowed:
                faults.append(f"{where}: {library} does not depend on {target}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
