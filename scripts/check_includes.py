#!/usr/bin/env python3
"""Checks that includes run one way, and that a check's box is named by its two rows alone.

Each source folder (src/<folder>/ and standin/) has a file DEPS listing, one per line, what its files may
include besides the folder's own headers and the system's: a folder ("host") or one header
("link/link_state.h"). The folders' rules must form no cycle, and each rule must be one the folder's
files use. A test folder (tests/<folder>/) may include the source folders, tests/support and its own
files, and nothing of another test folder. No file of src/ but the control table
(window/controls.def) and the checks' table (report/checks.def) names a check box (CSCBox, CSFBox,
PSFBox): the program finds them from the checks' box column. Prints every include and every name that
breaks a rule and exits with 1; exits with 2 when a folder has no DEPS file.

--self-test runs the check on small trees of its own, one that keeps the rules and one that breaks
each of them, and exits with 1 unless it passes the first and flags the second.
"""
import pathlib
import re
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent  # the checkout
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CHECK_BOX = re.compile(r"\b(CSCBox|CSFBox|PSFBox)\b")
# The two tables a check box's name belongs in: its control's row and its check's row.
BOX_TABLES = ("window/controls.def", "report/checks.def")


def folders(root):
    found = {p.name: p for p in sorted((root / "src").iterdir()) if p.is_dir()}
    found["standin"] = root / "standin"
    return found


def box_names(root):
    """Every line of src/ outside the two tables that names a check box."""
    problems = []
    src = root / "src"
    for source in sorted(src.rglob("*")):
        if not source.is_file() or source.relative_to(src).as_posix() in BOX_TABLES:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            match = CHECK_BOX.search(line)
            if match:
                problems.append(f"{source.relative_to(root)}:{number}: names the check box {match.group(1)}, "
                                "which only window/controls.def and report/checks.def may")
    return problems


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


def includes_of(folder):
    """Each include of the folder's sources: the file, its line and what it includes."""
    for source in sorted(folder.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        text = source.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            yield source, text.count("\n", 0, match.start()) + 1, match.group(1)


def used(rule, includes):
    """Whether one of `includes` is what `rule` allows."""
    return any(include == rule or include.startswith(rule.rstrip("/") + "/") for include in includes)


def test_includes(root):
    """Every include of tests/ that reaches into another test folder."""
    problems = []
    tests = root / "tests"
    if not tests.is_dir():
        return problems
    for folder in sorted(p for p in tests.iterdir() if p.is_dir()):
        for source, line, include in includes_of(folder):
            top = include.split("/", 1)[0]
            if (root / "src" / include).is_file() or top == "standin" and (root / include).is_file():
                continue  # a source folder's
            if (folder / include).is_file() or top == "support" and (tests / include).is_file():
                continue  # the folder's own, or the tests' support
            others = [p for p in tests.iterdir() if p.is_dir() and p != folder and p.name != "support"]
            if (tests / include).is_file() and top != "support" or any((p / include).is_file() for p in others):
                problems.append(f"{source.relative_to(root)}:{line}: tests/{folder.name}/ may not include "
                                f"\"{include}\", another test folder's")
    return problems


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


def check(root):
    """The problems of the tree at `root`, or None when a folder has no DEPS file."""
    problems = []
    graph = {}
    all_folders = folders(root)
    for name, folder in all_folders.items():
        rules = read_rules(folder)
        if rules is None:
            print(f"{folder.relative_to(root)}/DEPS is missing: every source folder says what it may include")
            return None
        graph[name] = {rule.split("/", 1)[0] for rule in rules if rule.split("/", 1)[0] in all_folders}
        includes = set()
        for source, line, include in includes_of(folder):
            includes.add(include)
            if not allowed(include, name, rules):
                problems.append(f"{source.relative_to(root)}:{line}: {name}/ may not include \"{include}\"")
        for rule in rules:
            if not used(rule, includes):
                problems.append(f"{folder.relative_to(root)}/DEPS: allows \"{rule}\", which no file of {name}/ includes")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("the DEPS rules form a cycle: " + " -> ".join(cycle))
    return problems + test_includes(root) + box_names(root)


def self_test():
    def tree(base, files):
        for path, text in files.items():
            (base / path).parent.mkdir(parents=True, exist_ok=True)
            (base / path).write_text(text)

    kept = {
        "standin/DEPS": "",
        "src/report/DEPS": "",
        "src/report/checks.def": "QUORVIL_CHECK(convex_sector, CSCBox)\n",
        "src/window/DEPS": "report\n",
        "src/window/controls.def": "QUORVIL_CONTROL(CSCBox)\nQUORVIL_CONTROL(PSFBox)\n",
        "src/window/form.cpp": '#include "report/checks.h"\n// the boxes of the checks\nCSCBoxes PSFBox_ x;\n',
        "src/report/checks.h": "",
        "tests/support/fake.h": "",
        "tests/core/own.h": "",
        "tests/core/a_test.cpp": '#include "report/checks.h"\n#include "support/fake.h"\n#include "own.h"\n',
    }
    broken = dict(kept)
    broken["src/report/DEPS"] = "window\n"  # a cycle
    broken["src/report/text.cpp"] = '#include "link/link.h"\n#include "window/form.h"\n'  # one report/ may not make
    broken["src/window/DEPS"] = "report\nselection\n"  # a rule nothing uses
    broken["tests/bench/b_bench.cpp"] = '#include "core/own.h"\n'  # another test folder's
    broken["src/window/form.h"] = "const Control& CSFBox;\n"
    broken["src/window/controls.h"] = "// CSCBox ticks the convex-sector check\n"
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        good, bad = pathlib.Path(folder, "good"), pathlib.Path(folder, "bad")
        tree(good, kept)
        tree(bad, broken)
        found = check(good)
        if found != []:
            failures.append(f"a tree that keeps the rules was flagged: {found}")
        found = check(bad) or []
        for expected in ("form a cycle", 'may not include "link/link.h"', "form.h:1: names the check box CSFBox",
                         "controls.h:1: names the check box CSCBox",
                         'allows "selection", which no file of window/ includes',
                         'tests/bench/ may not include "core/own.h"'):
            if not any(expected in problem for problem in found):
                failures.append(f"not flagged: {expected} (found {found})")
        if len(found) != 6:
            failures.append(f"expected 6 problems, found {found}")
    for failure in failures:
        print(failure)
    print("self-test " + ("failed" if failures else "passed"))
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    problems = check(ROOT)
    if problems is None:
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or name(s) break the rules")
        return 1
    print(f"includes run one way ({len(folders(ROOT))} folders and the tests checked), each DEPS rule used, "
          "and only the tables name a check box")
    return 0


if __name__ == "__main__":
    sys.exit(main())
