#!/usr/bin/env python3
"""Runs every example of the documentation as it is printed.

In the given Markdown files:
- a ```qvs block is a script: it runs through the sandbox host (with the
  arguments of a first line "# args: ...", as in the scenario tests) and must
  succeed; an ```output block that follows it, before the next script, is
  what it must print, exactly;
- a ```json block is a layout file: the host must load it (--layout) and
  print its frames without an error.

Each example runs in a folder of its own. Prints one line per example, "ok:" or
"WRONG:", and exits with 1 when any is wrong.

    run_examples.py LAUNCHER HOST WORK_DIR FILE.md...
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

FENCE = re.compile(r"^```(\w*)\s*$")


def blocks(path):
    """(kind, first line number, text) of each fenced block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, kind, start, body = [], None, 0, []
    for number, line in enumerate(lines, 1):
        m = FENCE.match(line)
        if kind is None and m:
            kind, start, body = m.group(1), number + 1, []
        elif kind is not None and line.strip() == "```":
            out.append((kind, start, "\n".join(body) + "\n"))
            kind = None
        elif kind is not None:
            body.append(line)
    return out


def examples(path):
    """(name, script, args, expected output or None) of each example."""
    found, script = [], None
    for kind, line, text in blocks(path):
        name = "%s:%d" % (os.path.basename(path), line)
        if kind == "qvs":
            first = text.split("\n", 1)[0]
            args = shlex.split(first[len("# args:"):]) if first.startswith("# args:") else []
            script = [name, text, args, None]
            found.append(script)
        elif kind == "output" and script is not None and script[3] is None:
            script[3] = text
        elif kind == "json":
            found.append([name, "print frames\n", ["--no-addons", "--layout", "example.json"], None, text])
            script = None
    return found


def run(launcher, host, work, example):
    name, script, args, expected = example[:4]
    folder = os.path.join(work, re.sub(r"[^\w.-]", "_", name))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, "example.qvs"), "w", encoding="utf-8") as f:
        f.write(script)
    if len(example) > 4:
        with open(os.path.join(folder, "example.json"), "w", encoding="utf-8") as f:
            f.write(example[4])
    result = subprocess.run([launcher, host, *args, "--script", "example.qvs"], cwd=folder,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=150)
    out = result.stdout.replace("\r\n", "\n")
    if result.returncode != 0:
        return "exits with %d: %s" % (result.returncode, result.stderr.strip())
    if expected is not None and out != expected:
        return "prints\n%s\ninstead of\n%s" % (out, expected)
    return None


def main():
    launcher, host, work = (os.path.abspath(a) for a in sys.argv[1:4])
    files = sys.argv[4:]
    wrong = 0
    count = 0
    for path in files:
        for example in examples(path):
            count += 1
            problem = run(launcher, host, work, example)
            if problem:
                wrong += 1
                print("WRONG: %s %s" % (example[0], problem))
            else:
                print("ok: %s" % example[0])
    print("%d examples, %d wrong" % (count, wrong))
    return 1 if wrong or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
