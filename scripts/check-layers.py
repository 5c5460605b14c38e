#!/usr/bin/env python3
"""Checks that no two files of a gauge folder call into each other, at include or at link level.

  scripts/check-layers.py gauges/traffic [OBJECT_DIR ...]

Include level: a file pair (x.h with x.cpp) is one unit; unit A depends on unit B when a file of A
includes a header of B. Link level (when object folders of a cross build are given): the object
of A depends on the object of B when A uses a symbol that B defines. Any cycle in either graph is
printed and the exit status is 1.
"""
import os
import re
import subprocess
import sys


def cycles(graph):
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def include_graph(folder):
    graph = {}
    for name in os.listdir(folder):
        unit, ext = os.path.splitext(name)
        if ext not in ('.h', '.cpp'):
            continue
        with open(os.path.join(folder, name)) as f:
            for line in f:
                m = re.match(r'\s*#include\s+"([^"]+)\.h"', line)
                if m and os.path.exists(os.path.join(folder, m.group(1) + '.h')) and m.group(1) != unit:
                    graph.setdefault(unit, set()).add(m.group(1))
    return graph


def symbols(obj):
    out = subprocess.run(['i686-w64-mingw32-nm', obj], capture_output=True, text=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == 'U':
            used.add(parts[1])
        elif len(parts) == 3 and parts[1] in 'TDBR':
            defined.add(parts[2])
    return defined, used


def link_graph(folders):
    objects = [os.path.join(d, n) for d in folders for n in os.listdir(d) if n.endswith(('.obj', '.o'))]
    table = {o: symbols(o) for o in objects}
    owner = {s: o for o, (defined, _) in table.items() for s in defined}
    graph = {}
    for o, (_, used) in table.items():
        for s in used:
            if s in owner and owner[s] != o:
                graph.setdefault(os.path.basename(o), set()).add(os.path.basename(owner[s]))
    return graph


def main():
    folder, objects = sys.argv[1], sys.argv[2:]
    bad = False
    for kind, graph in (('include', include_graph(folder)),) + (
            (('link', link_graph(objects)),) if objects else ()):
        for cycle in cycles(graph):
            bad = True
            print(f'{kind} cycle: ' + ' -> '.join(cycle))
        print(f'{kind} level: {len(graph)} units with dependencies, '
              f'{"cycles found" if bad else "no cycle"}')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
