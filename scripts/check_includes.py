#!/usr/bin/env python3
"""Checks the project's include graph; exits 1 and names each fault.

    scripts/check_includes.py SOURCE_ROOT [INCLUDE_DIRS ...]

- The engine's floors: a file in engine/math includes only engine/math; a
  file in engine/base only engine/base and engine/math. Everything else in
  the engine, and the host (manual/, auto/, app/), stands above them.
- No include circle among the headers of engine/, manual/, auto/ and app/.

A quoted include is looked up as the compiler does: next to the including
file first, then in the include directories given (the targets' own; by
default engine/, manual/, auto/ and app/; an argument may hold several,
separated by ';'). Includes that resolve outside the
project (system and library headers) are not followed.
"""

import os
import re
import sys

CHECKED_FOLDERS = ("engine", "manual", "auto", "app")
SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp")
HEADER_SUFFIXES = (".h", ".hpp", ".inc")
# Lowest first: each floor may include itself and the floors below it.
FLOORS = (("engine/math",), ("engine/base",))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def project_files(root):
    for folder in CHECKED_FOLDERS:
        for parent, dirs, names in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(parent, name)


def include_graph(root, include_dirs):
    """Each project file's includes that resolve to project files, in order."""
    files = list(project_files(root))
    known = set(files)
    graph = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        targets = []
        for name in INCLUDE.findall(text):
            for folder in [os.path.dirname(path)] + include_dirs:
                candidate = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(candidate):
                    if candidate in known:
                        targets.append(candidate)
                    break
        graph[path] = targets
    return graph


def floor_of(relative):
    for level, folders in enumerate(FLOORS):
        if any(relative.startswith(folder + "/") for folder in folders):
            return level
    return len(FLOORS)


def floor_faults(root, graph):
    faults = []
    for path, targets in graph.items():
        relative = os.path.relpath(path, root)
        level = floor_of(relative)
        for target in targets:
            included = os.path.relpath(target, root)
            if floor_of(included) > level:
                faults.append(f"{relative} includes {included}, from a higher floor")
    return faults


def header_circles(graph):
    """The strongly connected sets of headers that include one another
    (Tarjan's algorithm, without recursion), each as one circle's path."""
    headers = {p: [t for t in ts if t.endswith(HEADER_SUFFIXES)] for p, ts in graph.items()
               if p.endswith(HEADER_SUFFIXES)}
    index, low, on_stack, stack, circles = {}, {}, set(), [], []
    counter = 0
    for start in headers:
        if start in index:
            continue
        work = [(start, iter(headers[start]))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(headers[child])))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                if len(members) > 1 or node in headers[node]:
                    circles.append(circle_path(headers, set(members)))
    return circles


def circle_path(headers, members):
    """One circle through the set, as the chain of includes that closes it."""
    first = min(members)
    previous = {first: None}
    queue = [first]
    while queue:
        node = queue.pop(0)
        for child in headers[node]:
            if child == first:
                chain = [node]
                while previous[chain[-1]] is not None:
                    chain.append(previous[chain[-1]])
                return list(reversed(chain)) + [first]
            if child in members and child not in previous:
                previous[child] = node
                queue.append(child)
    return sorted(members)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    # CMake hands a target's directories over as one ';'-separated list.
    given = [d for arg in argv[2:] for d in arg.split(";") if d]
    include_dirs = [os.path.abspath(d) for d in given] or [os.path.join(root, f) for f in CHECKED_FOLDERS]
    graph = include_graph(root, include_dirs)
    faults = floor_faults(root, graph)
    for circle in header_circles(graph):
        faults.append("include circle: " + " -> ".join(os.path.relpath(p, root) for p in circle))
    for fault in faults:
        print(fault)
    print(f"{len(graph)} files checked, {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
