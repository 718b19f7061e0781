#!/usr/bin/env python3
"""How the program is wired, counted from its sources (not tests, benchmarks or fuzzers).

  structure_counts.py [ROOT]

Prints the files that set a hook, the places that register widget classes and where those
are called from, the modules that define a screen row, the mutable globals other folders
reach, the Model pointers kept in module state, the ten longest functions and the folders'
layers.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SKIP = {"tests", "bench", "fuzz", "build", "packaging", "scripts", "docs", "examples", "cmake"}


def sources():
    for folder in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, folder)
        if folder in SKIP or folder.startswith((".", "build")) or not os.path.isdir(path):
            continue
        for dirpath, _, files in os.walk(path):
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    full = os.path.join(dirpath, f)
                    with open(full, encoding="utf-8", errors="replace") as src:
                        yield os.path.relpath(full, ROOT), src.read()


def code_lines(text):
    for n, line in enumerate(text.splitlines(), 1):
        stripped = line.split("//", 1)[0]
        if stripped.strip():
            yield n, stripped


FILES = list(sources())
# A call of a setter, not its declaration or definition.
HOOK_CALL = re.compile(r"\b(set_[a-z_]*hook|set_hooks|set_context_source)\s*\((?!\s*(void|bool|int|[A-Za-z_:]+Hook|const|ContextSource)\b)")
CLASS_SET = re.compile(r"\bset_widget_class\s*\(\s*WidgetKind")
CLASS_CALL = re.compile(r"\b(register_[a-z_]*class[a-z_]*)\s*\(\s*\)\s*;")
DEFINE = re.compile(r"\bscreens::define\s*\(")
MODEL_PTR = re.compile(r"^\s*(const\s+)?(model::)?Model\s*\*\s*[a-z_]+\s*(=\s*nullptr\s*)?;")
EXTERN = re.compile(r"^\s*extern\s+(?!const\b)([A-Za-z_:<>]+)\s+([a-z_]+)")


def report(title, rows):
    print(f"{title}: {len(rows)}")
    for r in rows:
        print(f"  {r}")


hook_files = sorted({p for p, t in FILES for _, l in code_lines(t) if HOOK_CALL.search(l)})
report("files that set a hook", [
    f"{p}: " + ", ".join(sorted({m.group(1) for _, l in code_lines(t) for m in HOOK_CALL.finditer(l)}))
    for p, t in FILES if p in hook_files])

# Moments: the calls of register functions from outside any register function.
callers = []
for p, t in FILES:
    current = None
    for n, l in code_lines(t):
        d = re.match(r"^(?:void|static void)\s+([a-z_]+)\s*\(", l)
        if d:
            current = d.group(1)
        for m in CLASS_CALL.finditer(l):
            if not l.lstrip().startswith("void"):
                callers.append((p, current, m.group(1)))
outer = sorted({f"{p} ({fn})" for p, fn, _ in callers if not (fn or "").startswith("register_")})
report("moments at which widget classes are registered (callers outside a register function)", outer)
print("  set_widget_class in: " + ", ".join(sorted({p for p, t in FILES if p.endswith(".cpp") and CLASS_SET.search(t)})))

report("modules that define a screen row", sorted({p for p, t in FILES if p.endswith(".cpp") and DEFINE.search(t)}))

# Mutable globals reached from other folders: extern, non-const, in a header that a file of
# another folder includes.
globals_ = []
for p, t in FILES:
    if not p.endswith(".h"):
        continue
    for _, l in code_lines(t):
        m = EXTERN.match(l)
        if m:
            folder = p.split("/")[0]
            users = sorted({q.split("/")[0] for q, u in FILES
                            if q.split("/")[0] != folder and f'#include "{p}"' in u})
            if users:
                globals_.append(f"{p}: {m.group(2)} ({m.group(1)}), from {' '.join(users)}")
report("mutable globals reached from other folders", globals_)

ptrs = [f"{p}:{n}: {l.strip()}" for p, t in FILES for n, l in code_lines(t) if MODEL_PTR.match(l)]
report("Model pointers kept in a record or module state", ptrs)

print("the 10 longest functions:")
sys.stdout.flush()
subprocess.run(["sh", os.path.join(ROOT, "scripts/longest_functions.sh"), "10"], check=False)
print("the folders as layers:")
sys.stdout.flush()
out = subprocess.run([sys.executable, os.path.join(ROOT, "scripts/folder_layers.py"), ROOT],
                     capture_output=True, text=True).stdout
print(out[out.find("layers, top first"):], end="")
