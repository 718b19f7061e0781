#!/usr/bin/env python3
"""The include graph between the source folders, written out as layers.

  folder_layers.py [ROOT]          print the graph, its cycles and its layers
  folder_layers.py --check [ROOT]  also hold it against the library order in
                                   CMakeLists.txt; exit 1 on a cycle, an include
                                   of a folder listed later, or a missing DEPS

Only quoted includes naming another folder ("ui/widget.h") count.
"""
import os
import re
import sys

# Folders that hold no library code of their own.
SKIP = {"tests", "bench", "fuzz", "packaging", "scripts", "docs", "examples"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def folder_graph(root, leave_out=()):
    """{folder: folders it includes}, counting no file named in leave_out."""
    graph = {}
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if name in SKIP or name.startswith((".", "build")) or not os.path.isdir(path):
            continue
        edges = set()
        found = False
        for dirpath, _, files in os.walk(path):
            for f in files:
                rel = os.path.relpath(os.path.join(dirpath, f), root)
                if not f.endswith((".cpp", ".h")) or rel in leave_out:
                    continue
                found = True
                with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as src:
                    for target in INCLUDE.findall(src.read()):
                        if target != name:
                            edges.add(target)
        if found:
            graph[name] = edges
    for edges in graph.values():
        edges &= graph.keys()
    return graph


def cycles(graph):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def layers(graph):
    """Each folder's layer is one above the highest folder it includes; a
    cycle is treated as one node so the layers can still be written out."""
    comp_of = {v: v for v in graph}
    for comp in cycles(graph):
        label = "{" + " ".join(comp) + "}"
        for v in comp:
            comp_of[v] = label
    nodes = {}
    for v, edges in graph.items():
        nodes.setdefault(comp_of[v], set()).update(comp_of[w] for w in edges if comp_of[w] != comp_of[v])
    level = {}

    def depth(n):
        if n not in level:
            level[n] = 0
            level[n] = 1 + max((depth(m) for m in nodes[n]), default=-1)
        return level[n]

    rows = {}
    for n in nodes:
        rows.setdefault(depth(n), []).append(n)
    return [sorted(rows[k]) for k in sorted(rows)], nodes


def cmake_libraries(root):
    """[(folder, library, deps, excluded files)] in the order CMakeLists.txt lists them."""
    with open(os.path.join(root, "CMakeLists.txt")) as f:
        text = f.read()
    libs = []
    for m in re.finditer(r"^kadro_library\(([^)]*)\)", text, re.M):
        words = m.group(1).split()
        name, folder, lists, key = words[0], words[1], {"DEPS": [], "EXCLUDE": []}, None
        for w in words[2:]:
            if w in lists:
                key = w
            elif key:
                lists[key].append(w)
        libs.append((folder, name, lists["DEPS"], [f"{folder}/{x}" for x in lists["EXCLUDE"]]))
    return libs


def check(root, graph):
    problems = [f"cycle: {' <-> '.join(c)}" for c in cycles(graph)]
    libs = cmake_libraries(root)
    order = {folder: i for i, (folder, *_) in enumerate(libs)}
    lib_of = {folder: name for folder, name, *_ in libs}
    deps_of = {name: set(deps) for _, name, deps, _ in libs}
    # Files left out of their folder's library (main, the composition root) sit on top.
    graph = folder_graph(root, {f for *_, excluded in libs for f in excluded})

    def reaches(lib, target):
        seen, todo = set(), [lib]
        while todo:
            cur = todo.pop()
            if cur == target:
                return True
            if cur not in seen:
                seen.add(cur)
                todo.extend(deps_of.get(cur, ()))
        return False

    for src in sorted(graph):
        if src not in order:
            continue  # the top (the composition root and main) may use everything
        for dst in sorted(graph[src]):
            if dst not in order:
                problems.append(f"{src} includes {dst}, which is no library listed in CMakeLists.txt")
            elif order[dst] >= order[src]:
                problems.append(f"{src} includes {dst}, which CMakeLists.txt lists after it")
            elif dst not in deps_of[lib_of[src]] and not reaches(lib_of[src], lib_of[dst]):
                problems.append(f"{src} includes {dst}, but {lib_of[src]} does not list {lib_of[dst]} in DEPS")
    return problems


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graph = folder_graph(root)
    rows, nodes = layers(graph)
    print("includes:")
    for src in sorted(graph):
        print(f"  {src:<10} -> {' '.join(sorted(graph[src]))}")
    print("layers, top first (each uses only folders on rows below it):")
    for i, row in reversed(list(enumerate(rows))):
        for n in row:
            uses = " ".join(sorted(nodes[n]))
            print(f"  {i}  {n:<12} -> {uses}")
    for c in cycles(graph):
        print("cycle:", " ".join(c))
    if "--check" in argv:
        problems = check(root, graph)
        for p in problems:
            print("FAIL:", p)
        return 1 if problems else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
