#!/usr/bin/env python3
"""Checks that includes run one way.

Each source folder (src/<folder>/ and standin/) has a file DEPS listing, one per line, what its files may
include besides the folder's own headers and the system's: a folder ("host") or one header
("link/link_state.h"). The folders' rules must form no cycle. Prints every include that breaks a rule
and exits with 1; exits with 2 when a folder has no DEPS file.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent  # the checkout
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folders():
    found = {p.name: p for p in sorted((ROOT / "src").iterdir()) if p.is_dir()}
    found["standin"] = ROOT / "standin"
    return found


def read_rules(folder):
    deps = folder / "DEPS"
    if not deps.is_file():
        return None
    rules = []
    for line in deps.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            rules.append(line)
    return rules


def allowed(include, own, rules):
    top = include.split("/", 1)[0]
    if top == own or "/" not in include and include in rules:
        return True
    return any(include == rule or include.startswith(rule.rstrip("/") + "/") for rule in rules)


def find_cycle(graph):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in graph.get(node, ()):
            if state.get(nxt) == "open":
                return path + [node, nxt]
            if nxt not in state:
                cycle = visit(nxt, path + [node])
                if cycle:
                    return cycle
        state[node] = "done"
        return None

    for node in graph:
        if node not in state:
            cycle = visit(node, [])
            if cycle:
                return cycle
    return None


def main():
    problems = []
    graph = {}
    all_folders = folders()
    for name, folder in all_folders.items():
        rules = read_rules(folder)
        if rules is None:
            print(f"{folder.relative_to(ROOT)}/DEPS is missing: every source folder says what it may include")
            return 2
        graph[name] = {rule.split("/", 1)[0] for rule in rules if rule.split("/", 1)[0] in all_folders}
        for source in sorted(folder.rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            text = source.read_text(errors="replace")
            for match in INCLUDE.finditer(text):
                include = match.group(1)
                if not allowed(include, name, rules):
                    line = text.count("\n", 0, match.start()) + 1
                    problems.append(f"{source.relative_to(ROOT)}:{line}: {name}/ may not include \"{include}\"")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("the DEPS rules form a cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the rules in the DEPS files")
        return 1
    print(f"includes run one way ({len(all_folders)} folders checked)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
