#!/usr/bin/env python3
"""The tree's layout rules, checked.

  include_rules.py ROOT          check the tree at ROOT
  include_rules.py --self-test   check that each kind of fault is caught

The allowed arrows between folders are the table under "## Include rules"
in ROOT/docs/architecture.md, one row per folder:

    | `lib/items` | `lib/base`, `lib/bytes`, `include` |

A folder is lib/X, ptpcam/X or tools/X (a file directly in tools/ is in
`tools`), sim/include, or any other top-level folder. Every #include "..."
of the scanned folders is resolved as the compilers do (beside the file,
then from the root, include/, sim/include/ and lib/) and must name a file of
the tree, in the same folder or in one its row allows. Two folders that
include each other, directly or round a longer circle, fail too, even where
the table would allow both arrows. Every folder scanned needs a row, and
every row a folder. No two C, C++ or Python sources anywhere in the tree
share a file name.

Each failure is one line naming the file and line (or the table's row) and
the rule; the exit status is 1 when there is any.
"""

import os
import re
import sys
import tempfile

SCANNED = ("include", "lib", "ptpcam", "tools", "sim", "python", "bench", "fuzz")
SPLIT = ("lib", "ptpcam", "tools")
SEARCH = ("", "include", "sim/include", "lib")
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".py")
SKIPPED_DIRS = ("__pycache__", ".pytest_cache", ".git")
MAP = "docs/architecture.md"
HEADING = "## Include rules"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|(.*)\|\s*$")


def folder_of(path):
    parts = path.split("/")
    if parts[0] in SPLIT and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    if parts[:2] == ["sim", "include"]:
        return "sim/include"
    return parts[0]


def skipped(name):
    return name in SKIPPED_DIRS or name.startswith("build") or name.endswith(".egg-info")


def tree_files(root):
    """Every file of the tree, as paths relative to root with '/'."""
    found = []
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not skipped(d))
        rel = os.path.relpath(top, root).replace(os.sep, "/")
        for name in sorted(files):
            found.append(name if rel == "." else rel + "/" + name)
    return found


def read_rules(root, failures):
    """{folder: (line, [patterns])} from the map's table."""
    path = os.path.join(root, MAP)
    rules = {}
    try:
        with open(path, encoding="utf-8") as text:
            lines = text.read().split("\n")
    except OSError as error:
        failures.append(f"{MAP}: cannot be read ({error.strerror})")
        return rules
    inside = False
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            inside = line.strip() == HEADING
            continue
        row = ROW.match(line) if inside else None
        if row is None:
            continue
        allowed = re.findall(r"`([^`]+)`", row.group(2))
        if row.group(1) in rules:
            failures.append(f"{MAP}:{number}: a second row for {row.group(1)}")
        rules[row.group(1)] = (number, allowed)
    if not rules:
        failures.append(f"{MAP}: no table of include rules under \"{HEADING}\"")
    return rules


def allows(patterns, target):
    for pattern in patterns:
        if pattern == target or (pattern.endswith("/*") and target.startswith(pattern[:-1])):
            return True
    return False


def resolve(name, including, known):
    candidates = [os.path.dirname(including)] + list(SEARCH)
    for base in candidates:
        path = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if path in known:
            return path
    return None


def find_circles(edges):
    """The strongly connected parts of more than one folder, each as a
    circle of folders (the first repeated at the end)."""
    index, low, stack, on_stack, parts = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, {})):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                parts.append(set(part))

    for node in sorted(edges):
        if node not in index:
            visit(node)

    circles = []
    for part in parts:
        start = min(part)
        # A shortest way back to the start inside the part.
        previous = {start: None}
        queue = [start]
        found = None
        while queue and found is None:
            node = queue.pop(0)
            for target in sorted(edges.get(node, {})):
                if target not in part:
                    continue
                if target == start:
                    found = node
                    break
                if target not in previous:
                    previous[target] = node
                    queue.append(target)
        way = [start]
        node = found
        while node is not None and node != start:
            way.insert(1, node)
            node = previous[node]
        circles.append(way + [start])
    return circles


def check(root):
    failures = []
    rules = read_rules(root, failures)
    files = tree_files(root)
    known = set(files)

    # No two sources share a name.
    by_name = {}
    for path in files:
        if path.endswith(SOURCE_SUFFIXES):
            by_name.setdefault(path.rsplit("/", 1)[-1], []).append(path)
    for name, paths in sorted(by_name.items()):
        if len(paths) > 1:
            failures.append(f"{paths[1]}: shares its name with {', '.join([paths[0]] + paths[2:])}"
                            " (file names are unique in the tree)")

    scanned = [p for p in files if p.split("/")[0] in SCANNED and
               p.endswith(SOURCE_SUFFIXES) and not p.endswith(".py")]
    folders = set(folder_of(p) for p in scanned)
    for folder in sorted(folders - set(rules)):
        failures.append(f"{folder}: no row in the include rules ({MAP}, \"{HEADING}\")")
    for folder, (number, _) in sorted(rules.items()):
        if folder not in folders:
            failures.append(f"{MAP}:{number}: a row for {folder}, which holds no C or C++ source")

    edges = {}  # folder -> {folder: "file:line includes target"}
    for path in scanned:
        source = folder_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if match is None:
                    continue
                where = f"{path}:{number}"
                target = resolve(match.group(1), path, known)
                if target is None:
                    failures.append(f"{where}: #include \"{match.group(1)}\" names no file of "
                                    "the tree")
                    continue
                destination = folder_of(target)
                if destination == source:
                    continue
                edges.setdefault(source, {}).setdefault(destination,
                                                        f"{where} includes {target}")
                if source in rules and not allows(rules[source][1], destination):
                    row, allowed = rules[source]
                    failures.append(
                        f"{where}: includes {target}, but {source} may include only "
                        f"{', '.join(allowed) or 'its own files'} ({MAP}:{row})")

    for circle in find_circles(edges):
        failures.append("include circle: " + " -> ".join(circle))
        for source, destination in zip(circle, circle[1:]):
            failures.append(f"  {edges[source][destination]}")

    # The table itself allows no two folders to include each other.
    for source, (number, allowed) in sorted(rules.items()):
        for destination in sorted(folders | set(rules)):
            if destination <= source or destination not in rules:
                continue
            if allows(allowed, destination) and allows(rules[destination][1], source):
                failures.append(f"{MAP}:{number} and {MAP}:{rules[destination][0]}: "
                                f"{source} and {destination} may include each other")
    return failures


# ---- --self-test: small trees, each with one fault ---------------------------

GOOD = {
    MAP: "# Map\n\n## Include rules\n\n| Folder | May include |\n|---|---|\n"
         "| `lib/base` | `include` |\n| `lib/data` | `lib/base` |\n"
         "| `include` | |\n| `tools` | `include` |\n\n## After\n\n| `lib/x` | `lib/y` |\n",
    "include/camdata/camdata.h": "// the header\n",
    "lib/base/record.h": '#include "camdata/camdata.h"\n',
    "lib/data/table.cpp": '#include "base/record.h"\n#include "lib/data/table.h"\n',
    "lib/data/table.h": "\n",
    "tools/main.cpp": '#include "camdata/camdata.h"\n',
}

CASES = [
    # name, files changed (None: removed), a failure that must be reported
    ("a clean tree", {}, None),
    ("a back-include", {"lib/base/record.h": '#include "camdata/camdata.h"\n\n'
                                             '#include "data/table.h"\n'},
     "lib/base/record.h:3: includes lib/data/table.h, but lib/base may include only include "
     "(docs/architecture.md:7)"),
    ("a circle", {"lib/base/record.h": '#include "data/table.h"\n',
                  MAP: GOOD[MAP].replace("| `lib/base` | `include` |",
                                         "| `lib/base` | `include`, `lib/*` |")},
     "  lib/base/record.h:1 includes lib/data/table.h"),
    ("the library reached from a tool", {"tools/main.cpp": '#include "lib/base/record.h"\n'},
     "tools/main.cpp:1: includes lib/base/record.h, but tools may include only include "
     "(docs/architecture.md:10)"),
    ("an include of no file", {"tools/main.cpp": '#include "camdata/gone.h"\n'},
     "tools/main.cpp:1: #include \"camdata/gone.h\" names no file of the tree"),
    ("a folder without a row", {"lib/items/item.cpp": "\n"},
     "lib/items: no row in the include rules"),
    ("a row without a folder", {"lib/data/table.cpp": None, "lib/data/table.h": None},
     "docs/architecture.md:8: a row for lib/data, which holds no C or C++ source"),
    ("two sources of one name", {"tools/table.h": "\n"},
     "tools/table.h: shares its name with lib/data/table.h"),
    ("a table that allows a circle",
     {MAP: GOOD[MAP].replace("| `lib/base` | `include` |", "| `lib/base` | `lib/data` |")},
     "docs/architecture.md:7 and docs/architecture.md:8: lib/base and lib/data may include "
     "each other"),
]


def self_test():
    failed = 0
    for name, changes, expected in CASES:
        files = dict(GOOD)
        files.update(changes)
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                if text is None:
                    continue
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            failures = check(root)
        if expected is None and failures:
            print(f"FAIL {name}: reported {failures}")
            failed += 1
        elif expected is not None and not any(f.startswith(expected) for f in failures):
            print(f"FAIL {name}: wanted {expected!r}, reported {failures}")
            failed += 1
        else:
            print(f"ok   {name}")
    return 1 if failed else 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    if len(arguments) != 1:
        print(__doc__.strip().split("\n\n")[0], file=sys.stderr)
        return 2
    failures = check(arguments[0])
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len([f for f in failures if not f.startswith('  ')])} layout rule(s) broken; "
              f"the rules: {MAP}, \"{HEADING}\"")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
