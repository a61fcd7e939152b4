"""The soak's invariants over what a script printed.

`sections` splits a run's output at the generator's echo markers; `check_rest`
compares a tree printed right after a forced refresh with the tree the saved
layout implies; `check_between` looks at a tree printed between refreshes.
Each returns a list of violations, one text each.
"""

import json
import re

IMAGES = {"[x]": 0, "[~]": 1, "[ ]": 2, "[-]": 3}
CHECKED, PARTLY, UNCHECKED, EXCLUDED = 0, 1, 2, 3
TREE_LINE = re.compile(r"^( *)(\[[^\]]*\]) (.*?)(?: \{([a-z,]+)\})?$")
FRAME_LINE = re.compile(r'^(\d+) "((?:[^"\\]|\\.)*)" (\S+) x=(\S+) y=(\S+) w=(\S+) h=(\S+) link=(\d+)'
                        r'(?: data="(?:[^"\\]|\\.)*")?( active)?$')
AUDIT_LINE = re.compile(r"^locks=(\d+) drawing-suspended=(\d+) busy=(\d+) strings=(\d+) arglists=(\d+)$")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), text)


class Item:
    def __init__(self, image, text, flags, depth):
        self.image, self.text, self.flags, self.depth = image, text, flags, depth
        self.children = []

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


def parse_tree(lines):
    """The top-level items of a `print tree` listing."""
    tops, stack = [], []
    for line in lines:
        m = TREE_LINE.match(line)
        if not m:
            raise ValueError("not a tree line: %r" % line)
        depth = len(m.group(1)) // 2
        image = IMAGES.get(m.group(2), m.group(2))
        item = Item(image, m.group(3), set((m.group(4) or "").split(",")) - {""}, depth)
        del stack[depth:]
        (stack[-1].children if stack else tops).append(item)
        stack.append(item)
    return tops


def parse_frames(lines):
    """[(position, name, shown-as-printed geometry dict, active)] from `print frames`."""
    out = []
    for line in lines:
        m = FRAME_LINE.match(line)
        if not m:
            raise ValueError("not a frame line: %r" % line)
        out.append({"pos": int(m.group(1)), "name": unescape(m.group(2)), "type": m.group(3),
                    "x": float(m.group(4)), "y": float(m.group(5)), "w": float(m.group(6)),
                    "h": float(m.group(7)), "active": bool(m.group(9))})
    return out


def shown(x, y, w, h, pw, ph):
    """A frame is shown when it overlaps the open rectangle of the paper."""
    return x < pw and x + w > 0 and y < ph and y + h > 0


def sections(output):
    """{marker id: {part name: [lines]}} from the echoed markers of a run.

    A check section is `@check ID MODE|SORT`, then its prints up to `@end`; a
    mid section is `@mid ID`, the frames, `@event`, the event's own output,
    `@after`, the tree and the frames, `@end`; a mid marker also names the
    paper's width and height. A stop section is `@stop ID`, the audit and the
    tree as it stands, `@refreshed`, the tree after a forced refresh under
    Sort by Name and the frames, `@end`."""
    result, current, part = {}, None, None
    for line in output.splitlines():
        if line.startswith("@check ") or line.startswith("@mid ") or line.startswith("@stop "):
            words = line.split(" ", 2)
            current = {"kind": words[0][1:], "modes": words[2] if len(words) > 2 else "", "parts": {}}
            if current["kind"] == "mid":
                current["paper"] = tuple(float(w) for w in current["modes"].split())
            result[words[1]] = current
            part = "head"
            current["parts"][part] = []
        elif current is not None and line in ("@event", "@after", "@refreshed", "@end"):
            if line == "@end":
                current["complete"] = True
                current = None
            else:
                part = line[1:]
                current["parts"][part] = []
        elif current is not None:
            current["parts"][part].append(line)
    return result


def split_audit(lines):
    """(audit line or None, the rest) of a section's lines."""
    for i, line in enumerate(lines):
        if AUDIT_LINE.match(line):
            return line, lines[:i] + lines[i + 1:]
    return None, lines


def audit_imbalance(line):
    m = AUDIT_LINE.match(line or "")
    return None if m and all(v == "0" for v in m.groups()) else (line or "no audit printed")


# -- what the saved layout implies

def layout_facts(layout):
    """Per frame, front to back: name, labels under every grouping, shown, id, order."""
    pw, ph = layout["paper"]["width"], layout["paper"]["height"]
    titles = {d["id"]: d.get("title") for d in layout.get("datasets", [])}
    frames = layout["frames"]
    n = len(frames)
    out = []
    for pos, f in enumerate(frames, start=1):
        aux = {a["name"]: a["value"] for a in f.get("aux", []) if a.get("type", 0) == 0}
        ds = f.get("dataset")
        if ds is None:
            dlabel = "No Dataset"
        elif titles.get(ds) is None:
            dlabel = "Id: %d" % ds
        else:
            dlabel = "%s: %d" % (titles[ds], ds)
        category = aux.get("Category", aux.get("ChartID", "Uncategorized"))
        out.append({"id": f.get("id"), "name": f["name"], "order": n - pos,
                    "shown": shown(f["x"], f["y"], f["width"], f["height"], pw, ph),
                    "labels": {"None": "", "Dataset": dlabel, "Plot Type": f["plotType"],
                               "Link Group": "Link Group %d" % f.get("linkGroup", 1), "Category": category}})
    return out


def combine(states):
    """A parent's image from its children's, as the check tree derives it."""
    s = None
    for c in states:
        if s is None:
            s = c
            continue
        if s == EXCLUDED:
            s = c
        if s != c and EXCLUDED not in (s, c):
            return PARTLY
    return s


def expected_tree(layout, grouping, sort):
    """([(label, [frame facts])] in display order, all facts); the label '' holds
    the root's own leaves."""
    facts = layout_facts(layout)
    by_name = sort == "Sort by Name"
    key = (lambda f: (f["labels"][grouping].encode(), f["name"].encode())) if by_name else \
        (lambda f: (f["labels"][grouping].encode(), f["order"]))
    groups = []
    for f in sorted(facts, key=key):
        lab = f["labels"][grouping]
        if not groups or groups[-1][0] != lab:
            groups.append((lab, []))
        groups[-1][1].append(f)
    return groups, facts


def ties(leaves, by_name):
    """Leaves in runs of equal keys (the sort leaves their order open): [[(name, image)]]."""
    runs = []
    for name, image in leaves:
        if by_name and runs and runs[-1][0][0] == name:
            runs[-1].append((name, image))
        else:
            runs.append([(name, image)])
    return [sorted(r) for r in runs]


def check_rest(tree_lines, layout, grouping, sort, refreshed=True):
    """Violations of a tree printed right after a forced refresh of this layout
    or, not `refreshed`, after idle (the user may have collapsed the root)."""
    v = []
    try:
        tops = parse_tree(tree_lines)
    except ValueError as e:
        return [str(e)]
    if len(tops) != 1 or tops[0].text != "All Frames":
        return ["the tree has %d top-level items (%s), not the one root \"All Frames\"" %
                (len(tops), ", ".join(t.text for t in tops))]
    root = tops[0]
    groups, facts = expected_tree(layout, grouping, sort)
    by_name = sort == "Sort by Name"
    # The expected children of the root: own leaves first (label ''), then the groups.
    want = []
    for lab, fs in groups:
        leaves = [(f["name"], CHECKED if f["shown"] else UNCHECKED) for f in fs]
        if lab == "":
            want += [("leaf", name, img) for name, img in leaves]
        else:
            want.append(("group", lab, leaves))
    got = root.children
    # Leaves are compared as runs of ties: equal names may stand in either order.
    got_shape = []
    for item in got:
        if item.children:
            got_shape.append(("group", item.text, [(c.text, c.image) for c in item.children]))
            for c in item.children:
                if c.children:
                    v.append("the leaf %r under %r has children" % (c.text, item.text))
        else:
            got_shape.append(("leaf", item.text, item.image))
    want_leaves = [(w[1], w[2]) for w in want if w[0] == "leaf"]
    got_leaves = [(g[1], g[2]) for g in got_shape if g[0] == "leaf"]
    if ties(got_leaves, by_name) != ties(want_leaves, by_name):
        v.append("the root's own leaves are %s, the layout implies %s" % (got_leaves, want_leaves))
    want_groups = [(w[1], w[2]) for w in want if w[0] == "group"]
    got_groups = [(g[1], g[2]) for g in got_shape if g[0] == "group"]
    if [g[0] for g in got_groups] != [g[0] for g in want_groups]:
        v.append("the groups are %s, the layout implies %s" % ([g[0] for g in got_groups],
                                                                [g[0] for g in want_groups]))
    else:
        for (lab, gl), (_, wl) in zip(got_groups, want_groups):
            if ties(gl, by_name) != ties(wl, by_name):
                v.append("the group %r holds %s, the layout implies %s" % (lab, gl, wl))
    kinds = [g[0] for g in got_shape]
    if "group" in kinds and "leaf" in kinds[kinds.index("group"):]:
        v.append("a leaf of the root stands after a group")
    # Images of groups and of the root follow from their children.
    for item in root.walk():
        if item.children:
            derived = combine([c.image for c in item.children])
            if item.image != derived:
                v.append("%r shows image %s though its children give %s" % (item.text, item.image, derived))
        elif item is not root and item.image not in (CHECKED, UNCHECKED):
            v.append("the leaf %r shows image %s" % (item.text, item.image))
    if refreshed and "expanded" not in root.flags:
        v.append("the root is not expanded after a refresh")
    # Bold: the active leaf, its group and the root; nothing else.
    bold = [i.text for i in root.walk() if "bold" in i.flags]
    active = next((f for f in facts if f["id"] == layout.get("active")), None)
    if active is None:
        if bold:
            v.append("no frame is active but %s are bold" % bold)
    else:
        active_name = active["name"]
        expect = {"All Frames", active_name}
        lab = active["labels"][grouping]
        if lab:
            expect.add(lab)
        leaves_bold = [i.text for i in root.walk() if "bold" in i.flags and not i.children and i is not root]
        if len(leaves_bold) != 1 or leaves_bold[0] != active_name or set(bold) != expect or \
                len(bold) != len(expect):
            v.append("bold items are %s; the active frame %r implies %s" % (bold, active_name, sorted(expect)))
    v += common(root)
    return v


def common(root):
    """What holds of a tree at any moment outside a drag."""
    v = []
    selected = [i.text for i in root.walk() if "selected" in i.flags]
    if len(selected) > 1:
        v.append("%d items are selected: %s" % (len(selected), selected))
    drops = [i.text for i in root.walk() if "drop" in i.flags]
    if drops:
        v.append("drop highlight with no drag on %s" % drops)
    return v


def check_between(tree_lines, before, after, paper):
    """Violations of a tree printed after one tree event, before any refresh.

    The tree was current at `before` (printed after idle); a leaf may be stale
    for a frame the event changed, but a leaf must not claim a state that its
    frame had neither before nor after the event."""
    try:
        tops = parse_tree(tree_lines)
    except ValueError as e:
        return [str(e)]
    if len(tops) != 1:
        return ["the tree has %d top-level items" % len(tops)]
    pw, ph = paper
    v = common(tops[0])
    names_before = {}
    for f in before:
        names_before.setdefault(f["name"], []).append(shown(f["x"], f["y"], f["w"], f["h"], pw, ph))
    names_after = {}
    for f in after:
        names_after.setdefault(f["name"], []).append(shown(f["x"], f["y"], f["w"], f["h"], pw, ph))
    for item in tops[0].walk():
        if item.children or item is tops[0]:
            continue
        b, a = names_before.get(item.text), names_after.get(item.text)
        if not b or not a or len(b) != 1 or len(a) != 1:
            continue  # deleted, new or a duplicate name: nothing to say
        if item.image == CHECKED and not b[0] and not a[0]:
            v.append("the leaf %r is checked, but its frame was hidden before the event and is still" % item.text)
        if item.image == UNCHECKED and b[0] and a[0]:
            v.append("the leaf %r is unchecked, but its frame was shown before the event and still is" % item.text)
    return v


def check_stop(parts, layout, stop_state):
    """Violations of a stop section: the refreshed tree against the layout,
    and the tree as it stood (grouping and sort as the lines that ran left
    them), unless a fault armed since the last checkpoint may have kept a
    refresh back."""
    grouping, sort, faulted = stop_state
    refreshed = parts.get("refreshed", [])
    frames_at = len(refreshed) - len(layout["frames"])
    tree_lines, frame_lines = refreshed[:frames_at], refreshed[frames_at:]
    v = []
    try:
        frames = parse_frames(frame_lines)
    except ValueError as e:
        return [str(e)]
    if [f["name"] for f in frames] != [f["name"] for f in reversed(layout["frames"])]:
        v.append("the frames printed after the refresh differ from the saved layout")
    v += check_rest(tree_lines, layout, grouping, "Sort by Name")
    _, standing = split_audit(parts["head"])
    if not faulted:
        v += ["as it stood at the segment's end: " + t for t in check_rest(standing, layout, grouping, sort, False)]
    return v


def check_run(output, workdir, counted=None, stop_state=None):
    """All violations and imbalances in one run's output: ([(check id, text)], [(check id, audit)]).
    `counted`, a dict, gets the number of trees checked at rest, between
    refreshes and at the segment's end added. `stop_state` is (grouping, sort,
    faulted) where the segment stopped (generate.state_after)."""
    violations, imbalances = [], []
    counted = {} if counted is None else counted
    for cid, sec in sections(output).items():
        if not sec.get("complete"):
            continue
        parts = sec["parts"]
        if sec["kind"] == "stop":
            bad = audit_imbalance(split_audit(parts["head"])[0])
            if bad:
                imbalances.append((cid, bad))
            with open("%s/%s.json" % (workdir, cid), encoding="utf-8") as fh:
                layout = json.load(fh)
            violations += [(cid, t) for t in check_stop(parts, layout, stop_state or ("None", "Sort by Frame Order", True))]
            counted["stop"] = counted.get("stop", 0) + 1
        elif sec["kind"] == "check":
            grouping, sort = sec["modes"].split("|")
            audit, rest = split_audit(parts["head"])
            bad = audit_imbalance(audit)
            if bad:
                imbalances.append((cid, bad))
            with open("%s/%s.json" % (workdir, cid), encoding="utf-8") as fh:
                layout = json.load(fh)
            frames_at = len(rest) - len(layout["frames"])
            tree_lines, frame_lines = rest[:frames_at], rest[frames_at:]
            if not tree_lines:
                continue  # the dialog was closed
            try:
                frames = parse_frames(frame_lines)
            except ValueError as e:
                violations.append((cid, str(e)))
                continue
            if [f["name"] for f in frames] != [f["name"] for f in reversed(layout["frames"])]:
                violations.append((cid, "the frames printed after the refresh differ from the saved layout"))
            violations += [(cid, t) for t in check_rest(tree_lines, layout, grouping, sort)]
            counted["rest"] = counted.get("rest", 0) + 1
        else:
            head = parts.get("head", [])
            after = parts.get("after", [])
            try:
                before = parse_frames(head)
                cut = next(i for i, line in enumerate(after) if FRAME_LINE.match(line))
            except (ValueError, StopIteration):
                continue
            try:
                now = parse_frames(after[cut:])
            except ValueError as e:
                violations.append((cid, str(e)))
                continue
            paper = sec.get("paper")
            if paper is None:
                continue
            violations += [(cid, t) for t in check_between(after[:cut], before, now, paper)]
            counted["between"] = counted.get("between", 0) + 1
    return violations, imbalances


def render_expected(layout, grouping, sort):
    """The `print tree` listing a forced refresh of this layout should give, with
    no item selected and every group collapsed (one order of any ties)."""
    groups, facts = expected_tree(layout, grouping, sort)
    active = next((f for f in facts if f["id"] == layout.get("active")), None)
    marks = {"[x]": CHECKED, "[~]": PARTLY, "[ ]": UNCHECKED, "[-]": EXCLUDED}
    box = {v: k for k, v in marks.items()}
    lines, root_states = [], []

    def flags(*names):
        names = [n for n in names if n]
        return " {%s}" % ",".join(names) if names else ""

    for lab, fs in groups:
        leaf_lines = []
        for f in fs:
            state = CHECKED if f["shown"] else UNCHECKED
            leaf_lines.append((state, f["name"], "bold" if f is active else ""))
        if lab == "":
            for state, name, bold in leaf_lines:
                lines.append("  %s %s%s" % (box[state], name, flags(bold)))
                root_states.append(state)
        else:
            state = combine([s for s, _, _ in leaf_lines])
            lines.append("  %s %s%s" % (box[state], lab, flags("bold" if active in fs else "")))
            lines += ["    %s %s%s" % (box[s], name, flags(bold)) for s, name, bold in leaf_lines]
            root_states.append(state)
    root = combine(root_states)
    root = CHECKED if root is None else root
    return ["%s All Frames%s" % (box[root], flags("bold" if active else "", "expanded"))] + lines
