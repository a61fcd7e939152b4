#!/usr/bin/env python3
"""The soak: random, reproducible sessions of the sandbox host and the add-on.

    soak.py [EVENTS] [--seed N] [--jobs J] [--build DIR] [--out DIR] [--known FILE]

A session is one generated layout and a chain of script segments run by
qvxhost.exe (under the project's Wine, see Job), each segment starting from the
layout the previous one saved at its last checkpoint. Segments check the
invariants of check.py at their checkpoints. Each job has its own Xvfb and Wine
prefix. A crash, a hang, an imbalance, a violation or an unexplained step
failure is shrunk to a minimal script, printed with its seed and written under
the output folder's failures/.

The exit status is 0 when nothing was found but the known findings of
known.txt, 1 otherwise, 2 for bad usage.
"""

import argparse
import json
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import generate  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ERROR_LINE = re.compile(r"^seg\.qvs:(\d+): error: (.*)$", re.M)
# Step failures that say the generator aimed at something that is no longer
# there (its model of the tree is approximate): the segment ends, nothing is wrong.
STALE = re.compile("|".join([
    r"no frame is named", r"the tree has no item", r"is inside the collapsed group", r"is not in view",
    r"shows no check image", r"has no expand button", r"is out of view while", r"shows no empty space below",
    r"no menu item", r"is grayed", r"the Varnel Dialog is not open", r"no context menu was shown",
    r"was armed but no host message", r"and no answer was armed", r"the host's menus have no",
    r"the host refused to delete", r"the armed answer is",
    r"\" has no item \""]))  # `aux remove` of a category that a drop or a prompt changed
CRASH = re.compile(r"Unhandled exception|crash|exception code", re.I)
# Set when the run ends early: no job starts another program after that.
STOP = threading.Event()


def log(*parts):
    print(*parts, flush=True)


# -- jobs: a display and a Wine prefix each

class Job:
    def __init__(self, index, out, host):
        self.index = index
        self.dir = os.path.join(out, "job%d" % index)
        self.run_dir = os.path.join(self.dir, "run")
        self.host = host
        self.xvfb = None
        self.env = None
        self.keepalive = None
        self.direct = False

    def start(self):
        os.makedirs(self.run_dir, exist_ok=True)
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        os.close(w)
        with os.fdopen(r) as fh:
            num = fh.readline().strip()
        if not num:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + num, VARNEL_BUILD_DIR=self.dir, WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=")
        self.env["WINEPREFIX"] = os.path.join(self.dir, "wineprefix")
        # The first run makes the job's prefix (the launcher does it as for the
        # project's own). Then one idle console program keeps Wine's session up:
        # without any Wine process for a few seconds the session ends, and the
        # next start takes ten seconds instead of one.
        empty = '{"format": "qvx-layout", "version": 1, "paper": {"width": 1, "height": 1}, "frames": []}'
        status, _, err, _ = self.run(empty, "idle\n", 300, "800x600")
        if status != 0:
            raise RuntimeError("the host does not start: " + err.strip())
        self.start_keepalive()
        # With the prefix made and the session up, the launcher has nothing left
        # to do but start wine as it does (it would take a second per start).
        self.direct = True
        # A first direct start while the keep-alive program is still starting has
        # been seen to hang: one start with nothing to do, retried once, first.
        for _ in range(2):
            if self.run(empty, "idle\n", 60, "800x600")[0] == 0:
                break

    def start_keepalive(self):
        self.keepalive = subprocess.Popen(["wine", "cmd.exe"], env=self.env, stdin=subprocess.PIPE,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                          start_new_session=True)

    def kill_wine(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.keepalive:
            self.keepalive.stdin.close()
            try:
                self.keepalive.wait(5)
            except subprocess.TimeoutExpired:
                self.keepalive.kill()
        if self.env:
            self.kill_wine()
            try:  # the server writes the registry as it ends
                subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=20)
            except subprocess.TimeoutExpired:
                pass
            # A prefix is some 700 MB and nothing of a finding's reproduction
            # lies in it (the failures folder holds the script and layout).
            shutil.rmtree(self.env["WINEPREFIX"], ignore_errors=True)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()

    def write_start(self, layout_text):
        """The run folder holding only the segment's starting layout."""
        if STOP.is_set():
            raise RuntimeError("stopped")
        for name in os.listdir(self.run_dir):
            os.remove(os.path.join(self.run_dir, name))
        with open(os.path.join(self.run_dir, "start.json"), "w", encoding="utf-8") as fh:
            fh.write(layout_text)

    def restart_keepalive(self):
        if self.keepalive:
            self.keepalive.stdin.close()
            self.keepalive.wait()
            self.start_keepalive()

    def run(self, layout_text, script, timeout, workarea):
        """(status, stdout, stderr, wall seconds) of a host started for this
        script alone; status None for a hang."""
        self.write_start(layout_text)
        with open(os.path.join(self.run_dir, "seg.qvs"), "w", encoding="utf-8") as fh:
            fh.write(script)
        host = self.host
        cmd = ["wine" if self.direct else os.path.join(ROOT, "cmake", "wine-run"), host, "--layout", "start.json",
               "--workarea", workarea, "--script", "seg.qvs"]
        began = time.time()
        proc = subprocess.Popen(cmd, cwd=self.run_dir, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                start_new_session=True)
        try:
            out, err = proc.communicate(timeout=timeout)
            status = proc.returncode
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            self.kill_wine()  # the hung program, and with it the session
            out, err = proc.communicate()
            status = None
            self.restart_keepalive()
        return status, out.decode("utf-8", "replace"), err.decode("utf-8", "replace"), time.time() - began


class LiveHost:
    """One host kept running across the segments of a session: each segment
    goes to its standard input (`--script -`), followed by `finally` and the
    echo of a mark, and what it printed is read up to that mark. A segment
    then costs no start of the host, which takes about a second under Wine."""

    STDIN_ERROR = re.compile(r"^\(stdin\):(\d+): error: (.*)$")

    def __init__(self, job, layout_text, workarea):
        self.job, self.parts, self.sent = job, 0, 0
        job.write_start(layout_text)
        cmd = ["wine" if job.direct else os.path.join(ROOT, "cmake", "wine-run"), job.host, "--layout", "start.json",
               "--workarea", workarea, "--script", "-"]
        # Both streams in one pipe: the order of prints and error lines stays.
        self.proc = subprocess.Popen(cmd, cwd=job.run_dir, env=job.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        self.lines.put(None)

    def alive(self):
        return self.proc.poll() is None

    def run(self, layout_text, script, timeout):
        """(status, stdout, stderr, wall seconds) of one segment, as Job.run
        gives them, with error lines numbered from the segment's first line."""
        self.parts += 1
        mark = "@part %d done" % self.parts
        text = script + 'finally\necho "%s"\n' % mark
        first = self.sent + 1
        self.sent += text.count("\n")
        self.job.write_start(layout_text)  # what the segment's `load "start.json"` loads
        began = time.time()
        try:
            self.proc.stdin.write(text.encode("utf-8"))
            self.proc.stdin.flush()
        except OSError:
            pass  # the host has ended: its lines say why
        out, err, status = [], [], 0
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, began + timeout - time.time()))
            except queue.Empty:
                self.stop(kill=True)
                return None, "\n".join(out) + "\n", "\n".join(err) + "\n", time.time() - began
            if line is None:  # the host ended within the segment
                status = self.proc.wait()
                break
            if line == mark:
                break
            m = self.STDIN_ERROR.match(line)
            if m:
                status = 1
                err.append("seg.qvs:%d: error: %s" % (int(m.group(1)) - first + 1, m.group(2)))
            elif CRASH.search(line) or line.startswith("qvxhost:"):
                err.append(line)
            else:
                out.append(line)
        return status, "\n".join(out) + "\n", "\n".join(err) + ("\n" if err else ""), time.time() - began

    def stop(self, kill=False):
        if not self.alive():
            self.proc.wait()
            return
        if not kill:
            try:
                self.proc.stdin.close()
                self.proc.wait(30)
                return
            except (OSError, subprocess.TimeoutExpired):
                pass
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except OSError:
            pass
        self.proc.wait()
        self.job.kill_wine()  # the hung program, and with it the session
        self.job.restart_keepalive()


# -- one segment's outcome

class Outcome:
    def __init__(self, status, out, err, units, workdir):
        self.status, self.out, self.err = status, out, err
        self.kind = None  # "start", "crash", "hang", "usage", "step", "stale" or None
        self.reason = ""
        self.line = None
        m = ERROR_LINE.search(err)
        if m:
            self.line, self.reason = int(m.group(1)), m.group(2)
        if status is None:
            self.kind, self.reason = "hang", "no exit within the session timeout"
        elif status != 0 and not out.strip() and not err.strip():
            # Not one line, not even of the setup: the program never ran the script.
            self.kind, self.reason = "start", "the host did not start"
        elif CRASH.search(err) or status not in (0, 1, 2):
            self.kind, self.reason = "crash", (err.strip().splitlines() or ["exit status %s" % status])[-1]
        elif status == 2:
            self.kind = "usage"
        elif status == 1:
            self.kind = "stale" if STALE.search(self.reason) else "step"
        self.violations, self.imbalances = [], []
        self.counted = {}
        lines = generate.script_text(units).splitlines()
        ran = lines[:self.line - 1] if self.line else lines
        self.stop_state = generate.state_after(ran[:ran.index("finally")] if "finally" in ran else ran)
        if status is not None and self.kind != "start":
            try:
                self.violations, self.imbalances = check.check_run(out, workdir, self.counted, self.stop_state)
            except (OSError, ValueError, KeyError) as e:
                self.violations = [("?", "the checker could not read the run: %s" % e)]
        self.units_run = units_before(units, self.line) if self.line else len(units)

    def findings(self):
        """[(kind, check id or None, text)] worth reporting."""
        f = []
        if self.kind in ("start", "crash", "hang", "usage", "step"):
            f.append((self.kind, None, self.reason))
        f += [("imbalance", cid, t) for cid, t in self.imbalances]
        f += [("violation", cid, t) for cid, t in self.violations]
        return f


def line_ranges(units):
    first, out = 1, []
    for _, lines in units:
        out.append((first, first + len(lines)))
        first += len(lines)
    return out


def units_before(units, line):
    """How many units ran to their end before the failing line."""
    return sum(1 for a, b in line_ranges(units) if b <= line)


def events_in(units):
    return sum(1 for kind, _ in units if kind == "event" or kind.startswith("mid:"))


# -- shrinking

def shrink(units, fails, budget):
    """A smaller list of units for which fails(units) still holds: ddmin over the
    units that are not the setup. `fails` is called at most `budget` times."""
    keep = [u for u in units if u[0] == "setup"]
    rest = [u for u in units if u[0] != "setup"]
    tries = [0]

    def still(candidate):
        if tries[0] >= budget:
            return False
        tries[0] += 1
        return fails(keep + candidate)

    n = 2
    while len(rest) >= 2 and tries[0] < budget:
        chunk = max(1, len(rest) // n)
        reduced = False
        for start in range(0, len(rest), chunk):
            candidate = rest[:start] + rest[start + chunk:]
            if candidate and still(candidate):
                rest = candidate
                n = max(n - 1, 2)
                reduced = True
                break
        if not reduced:
            if chunk == 1:
                break
            n = min(len(rest), n * 2)
    return keep + rest


def load_known(path):
    """[(kind, compiled regex)] from a file of known findings (see known.txt)."""
    known = []
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            for line in fh:
                line = line.strip()
                if line and not line.startswith("#"):
                    kind, _, pattern = line.partition(" ")
                    known.append((kind, re.compile(pattern)))
    return known


def is_known(known, finding):
    return any(kind == finding[0] and rx.search(finding[2]) for kind, rx in known)


def signature(kind, text):
    """What two findings of one fault share: the kind and the text's start, with
    names and numbers left out."""
    return kind, re.sub(r"'[^']*'|\"[^\"]*\"|\d+", "_", text)[:40]


def same_failure(finding):
    """A predicate over outcomes: the same finding again (a crash or a hang of any
    kind, else one with the same signature)."""
    kind, _, text = finding

    def matches(outcome):
        return any(k == kind and (kind in ("crash", "hang") or signature(k, t) == signature(kind, text))
                   for k, _, t in outcome.findings())
    return matches


# -- sessions

def plan(seed, events):
    """The sessions of a run: [(session number, events)] adding up to EVENTS.
    Sessions on very large layouts are short: a refresh of such a tree takes seconds."""
    sessions, total, k = [], 0, 0
    while total < events:
        rng = random.Random("%s:%d:plan" % (seed, k))
        n = rng.randint(40, 240)
        if generate.frame_count(random.Random("%s:%d:layout" % (seed, k))) > 300:
            n = 24
        n = min(events - total, n)
        sessions.append((k, n))
        total += n
        k += 1
    return sessions


class Totals:
    def __init__(self):
        self.lock = threading.Lock()
        self.events = self.sessions = self.segments = self.stale = 0
        self.counts = {"start": 0, "crash": 0, "hang": 0, "imbalance": 0, "violation": 0, "step": 0, "usage": 0}
        self.reports = []
        self.shrunk = set()
        self.checked = {}
        self.known = 0


def run_session(job, seed, number, events, args, totals):
    rng = random.Random("%s:%d:layout" % (seed, number))
    layout = generate.make_layout(rng)
    n = len(layout["frames"])
    workarea = "%dx%d" % (rng.choice([(800, 600), (640, 480), (1000, 700)]))
    per_segment = 6 if n > 300 else (25 if n > 80 else 120)
    timeout = args.timeout + n * 0.05
    layout_text = generate.dump_layout(layout)
    done, segment = 0, 0
    host = None
    while done < events:
        srng = random.Random("%s:%d:%d" % (seed, number, segment))
        start = json.loads(layout_text)
        units, planned = generate.segment(srng, start, min(per_segment, events - done))
        script = generate.script_text(units)
        for attempt in range(2):  # a host that did not start is tried once more before it counts
            if host is None or not host.alive():
                host = LiveHost(job, layout_text, workarea) if args.live else None
            if host:
                status, out, err, took = host.run(layout_text, script, timeout)
            else:
                status, out, err, took = job.run(layout_text, script, timeout, workarea)
            o = Outcome(status, out, err, units, job.run_dir)
            if o.kind != "start":
                break
        ran = 0 if o.kind == "start" else events_in(units[:o.units_run]) if o.kind else planned
        with totals.lock:
            totals.events += ran
            totals.segments += 1
            for k, v in o.counted.items():
                totals.checked[k] = totals.checked.get(k, 0) + v
            if o.kind == "stale":
                totals.stale += 1
        tag = "seed %s session %d segment %d" % (seed, number, segment)
        if args.verbose:
            log("soak: %s: %d frames, %d events, %.1f s, %s %s" % (tag, n, ran, took, o.kind or "ok", o.reason))
        # Go on from the last checkpoint that saved the layout (read before a
        # shrinking clears the folder).
        saved = last_saved(job.run_dir, units, o)
        for finding in dedupe(o.findings()):
            report(job, tag, layout_text, workarea, timeout, units, o, finding, args, totals)
        if o.kind in ("start", "crash", "hang"):
            break  # the session's state is lost with the process
        if saved:
            layout_text = saved
        done += max(planned if not o.kind else ran, 1)
        segment += 1
    if host:
        host.stop()
    with totals.lock:
        totals.sessions += 1


def dedupe(findings):
    seen, out = set(), []
    for f in findings:
        key = signature(f[0], f[2])
        if key not in seen:
            seen.add(key)
            out.append(f)
    return out


def last_saved(run_dir, units, outcome):
    # The segment's final check runs whatever happened before it and saves last.
    ids = [kind.split(":", 1)[1] for kind, _ in units[:outcome.units_run] if kind.startswith("check:")]
    ids += [kind.split(":", 1)[1] for kind, _ in units if kind.startswith("stop:")]
    for cid in reversed(ids):
        path = os.path.join(run_dir, cid + ".json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                return fh.read()
    return None


def report(job, tag, layout_text, workarea, timeout, units, outcome, finding, args, totals):
    kind, cid, text = finding
    sig = signature(kind, text)
    known = is_known(args.known, finding)
    with totals.lock:
        totals.counts[kind] += 1
        if known:
            totals.known += 1
        again = sig in totals.shrunk
        totals.shrunk.add(sig)
        if again:
            # Shrunk once already: count it and say where, no second shrinking.
            log("soak: %s: %s: %s (seen before)" % (tag, kind, text))
            return
        number = len(totals.reports) + 1
        totals.reports.append(None)
    # Cut the segment after the unit where it showed, then shrink.
    if cid:
        end = next((i + 1 for i, u in enumerate(units) if u[0].endswith(":" + cid)), len(units))
    elif outcome.line:
        end = next((i + 1 for i, (a, b) in enumerate(line_ranges(units)) if a <= outcome.line < b), len(units))
    else:
        end = len(units)
    matches = same_failure(finding)

    def fails(candidate):
        status, out, err, _ = job.run(layout_text, generate.script_text(candidate), timeout, workarea)
        return matches(Outcome(status, out, err, candidate, job.run_dir))

    small = units[:end]
    budget = args.shrink if kind != "hang" else min(args.shrink, 3)  # each try of a hang takes the timeout
    if budget and fails(small):
        small = shrink(small, fails, budget)
    folder = os.path.join(args.out, "failures", "%d-%s" % (number, kind))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "start.json"), "w", encoding="utf-8") as fh:
        fh.write(layout_text)
    script = "# args: --layout start.json --workarea %s\n# %s: %s: %s\n" % (workarea, tag, kind, text) + \
        generate.script_text(small)
    with open(os.path.join(folder, "repro.qvs"), "w", encoding="utf-8") as fh:
        fh.write(script)
    # What the segment printed when it was found, before any shrinking.
    with open(os.path.join(folder, "found.out"), "w", encoding="utf-8") as fh:
        fh.write(outcome.out)
    with open(os.path.join(folder, "found.err"), "w", encoding="utf-8") as fh:
        fh.write(outcome.err)
    with totals.lock:
        totals.reports[number - 1] = (tag, kind + (" (known)" if known else ""), text, folder)
        log("soak: %s: %s: %s" % (tag, kind, text))
        log("soak: minimal script (%d lines) in %s/repro.qvs:" % (script.count("\n"), folder))
        for line in script.splitlines():
            log("    " + line)


def main(argv):
    p = argparse.ArgumentParser(prog="dev.sh soak", description="random, reproducible sessions of host and add-on")
    p.add_argument("events", nargs="?", type=int, default=2000)
    p.add_argument("--seed", type=int, default=None)
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--build", default=os.path.join(ROOT, "build", "win64"), help="the win64 build folder")
    p.add_argument("--host", default=None, help="qvxhost.exe (default: the build's bin/qvxhost.exe)")
    p.add_argument("--out", default=None)
    p.add_argument("--timeout", type=float, default=90.0, help="seconds a segment may take, plus 0.05 per frame")
    p.add_argument("--known", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "known.txt"),
                   help="known findings, which do not fail the run")
    p.add_argument("--verbose", action="store_true", help="print every segment's outcome")
    p.add_argument("--shrink", type=int, default=40, help="runs a failure's shrinking may take")
    p.add_argument("--fresh", dest="live", action="store_false",
                   help="start the host anew for every segment instead of keeping one running per session")
    args = p.parse_args(argv)
    known_file, args.known = args.known, load_known(args.known)
    if args.events < 1 or args.jobs < 1:
        p.error("EVENTS and --jobs must be at least 1")
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    args.build = os.path.abspath(args.build)
    args.out = os.path.abspath(args.out or os.path.join(args.build, "soak"))
    host = os.path.abspath(args.host or os.path.join(args.build, "bin", "qvxhost.exe"))
    if not os.path.isfile(host):
        p.error("no %s: build win64 first" % host)
    shutil.rmtree(os.path.join(args.out, "failures"), ignore_errors=True)
    sessions = plan(seed, args.events)
    log("soak: seed %d, %d events in %d sessions, %d jobs" % (seed, args.events, len(sessions), args.jobs))
    totals = Totals()
    work = queue.Queue()
    for s in sessions:
        work.put(s)
    jobs = [Job(i, args.out, host) for i in range(args.jobs)]
    began = time.time()
    errors = []

    def worker(job):
        try:
            job.start()
            while True:
                try:
                    number, events = work.get_nowait()
                except queue.Empty:
                    return
                run_session(job, seed, number, events, args, totals)
        except Exception as e:  # a fault of the soak itself: report, stop this job
            if not STOP.is_set():
                errors.append("job %d: %r" % (job.index, e))

    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    threads = [threading.Thread(target=worker, args=(j,), daemon=True) for j in jobs]
    try:
        for t in threads:
            t.start()
        last = time.time()
        for t in threads:
            while t.is_alive():
                t.join(0.5)
                if time.time() - last >= 60:
                    last = time.time()
                    with totals.lock:
                        log("soak: %d of %d events, %d sessions, %.0f s" %
                            (totals.events, args.events, totals.sessions, last - began))
    except KeyboardInterrupt:
        log("soak: interrupted")
        while not work.empty():
            work.get_nowait()
        errors.append("interrupted")
    finally:
        STOP.set()
        for j in jobs:
            j.stop()
    wall = time.time() - began
    c = totals.counts
    log("soak: seed %d: %d events, %d sessions, %d segments (%d ended at a stale target), "
        "%d trees checked at rest, %d between refreshes and %d at a segment's end, "
        "%d crashes, %d hangs, %d imbalances, %d violations, %d other step failures, %d failed starts, "
        "%.0f s, %.1f events/s"
        % (seed, totals.events, totals.sessions, totals.segments, totals.stale, totals.checked.get("rest", 0),
           totals.checked.get("between", 0), totals.checked.get("stop", 0), c["crash"], c["hang"], c["imbalance"],
           c["violation"], c["step"] + c["usage"], c["start"], wall, totals.events / max(wall, 1e-9)))
    for tag, kind, text, folder in [r for r in totals.reports if r]:
        log("soak: found: %s: %s (%s; script in %s)" % (kind, text, tag, folder))
    for e in errors:
        log("soak: error: " + e)
    if totals.known:
        log("soak: %d of the findings are known (listed in %s)" % (totals.known, known_file))
    found = sum(c.values()) - totals.known
    return 1 if found or errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
