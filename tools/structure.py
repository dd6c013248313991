#!/usr/bin/env python3
"""The structure of the house, from its #include lines.

Prints each folder's floor (the ground floor first), the arrows between
folders, any arrow that runs back up (from a folder to one on a higher
floor than its own), any circle of files that include each other, and any
module that reaches for the game's own code. With --dot FILE it also writes
the folders' drawing in Graphviz's language. With --check it exits 1 when
there is an arrow back up, a circle or a module that reaches too far.

    python3 tools/structure.py [--check] [--dot structure.dot]
"""
import argparse
import os
import re
import sys
from collections import defaultdict

# The floors the house is built on, the ground floor first. A folder may
# include its own floor and those below; modules (loaded at run time) may
# include only what MODULE_MAY_INCLUDE names.
FLOORS = [
    ["engine", "interfaces"],
    ["core", "charts"],
    ["platform", "lab", "network", "classroom"],
    ["settings"],
    ["services"],
    ["ui"],
    ["main.cpp"],
]
MODULES = {"lab", "network", "classroom"}
MODULE_MAY_INCLUDE = {"engine", "interfaces", "charts"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = (".cpp", ".h")


def floor_of(folder):
    for level, folders in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def folder_of(path):
    return path.split("/", 1)[0] if "/" in path else path


def sources(root):
    known = {f for floor in FLOORS for f in floor}
    for folder in sorted(known):
        top = os.path.join(root, folder)
        if os.path.isfile(top):
            yield folder
            continue
        for base, _, names in os.walk(top):
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(base, name), root)


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for target in INCLUDE.findall(text.read()):
            if "/" in target and os.path.exists(os.path.join(root, target)):
                yield target


def file_circles(graph):
    """The strongly connected groups of more than one file (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def header_pair(path):
    """A .cpp and its own .h are one unit."""
    return path[:-4] + ".h" if path.endswith(".cpp") else path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--dot")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    options = parser.parse_args()
    root = os.path.normpath(options.root)

    arrows = defaultdict(int)
    unit_graph = defaultdict(set)
    for path in sources(root):
        source_folder = folder_of(path)
        for target in includes(root, path):
            target_folder = folder_of(target)
            if target_folder != source_folder:
                arrows[(source_folder, target_folder)] += 1
            unit, other = header_pair(path), header_pair(target)
            if unit != other:
                unit_graph[unit].add(other)

    print("Floors, the ground floor first:")
    for level, folders in enumerate(FLOORS):
        present = [f for f in folders if os.path.exists(os.path.join(root, f))]
        if present:
            print(f"  {level}: {', '.join(present)}")
    print("\nArrows (folder -> what it includes, and how many times):")
    for (source, target), count in sorted(arrows.items()):
        print(f"  {source} -> {target} ({count})")

    problems = []
    for (source, target), count in sorted(arrows.items()):
        if floor_of(target) is None or floor_of(source) is None:
            continue
        if floor_of(target) > floor_of(source):
            problems.append(f"arrow back up: {source} -> {target} ({count})")
        if source in MODULES and target not in MODULE_MAY_INCLUDE:
            problems.append(f"a module reaches for the game: {source} -> {target} ({count})")
    for group in file_circles(unit_graph):
        problems.append("circle: " + " -> ".join(group))

    print("\nArrows back up, circles, modules reaching for the game:")
    for problem in problems:
        print("  " + problem)
    if not problems:
        print("  none")

    if options.dot:
        with open(options.dot, "w", encoding="utf-8") as dot:
            dot.write("digraph house {\n  rankdir=BT;\n  node [shape=box, fontname=\"Liberation Sans\"];\n")
            for level, folders in enumerate(FLOORS):
                present = [f for f in folders if os.path.exists(os.path.join(root, f))]
                dot.write("  { rank=same; " + " ".join(f'"{f}"' for f in present) + " }\n")
            for (source, target), count in sorted(arrows.items()):
                dot.write(f'  "{source}" -> "{target}" [label="{count}"];\n')
            dot.write("}\n")
    return 1 if options.check and problems else 0


if __name__ == "__main__":
    sys.exit(main())
