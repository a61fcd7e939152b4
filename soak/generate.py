"""Random layouts and random script segments for the soak.

Everything here is a pure function of a random.Random, so a seed gives the same
layouts and the same events every time. A segment is a list of units; each unit
is a list of script lines that belong together (an armed answer and the step
that asks, a checkpoint's prints), so that shrinking removes whole units.
"""

import json
import re

TYPES = ["3D", "2D", "XY", "Sketch", "Polar"]
GROUPINGS = ["None", "Dataset", "Plot Type", "Link Group", "Category"]
SORTS = ["Sort by Name", "Sort by Frame Order"]
WORDS = ["Pressure", "Wing", "Rotor", "Flow", "spectrum", "Mach", "Thermal", "alpha", "Zeta",
         "Combustor", "Éclat", "Δp", "map", "Lift", "drag", "Overview"]
CATEGORIES = ["Flow", "Loads", "acoustics", "Thermal", "Zz", "Émission", "10", "2"]
FIRST_ID = 4294967296 + 1000
# The share of tree events aimed at an item by its place in the tree (@N)
# rather than by the path the model believes in.
PLACE_SHARE = 0.7
FAULTS = ["aux-write", "link-group", "plot-type", "delete", "string-alloc", "idle-queue"]
THROWING = ["FrameSetPosAndSize", "FramePop", "FramePush", "FramePopByUniqueID", "FramePushByUniqueID",
            "AuxDataSetStrItem", "AuxDataGetItemByName", "FrameGetName", "FrameGetPosAndSize", "LinkingGetValue",
            "DataSetGetInfo", "FrameDeleteActive", "WorkViewFitSelectFrames", "PaperGetDimensions"]


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Frame:
    def __init__(self, fid, name, ptype, link, dataset, category, chart):
        self.id, self.name, self.type, self.link = fid, name, ptype, link
        self.dataset, self.category, self.chart = dataset, category, chart
        self.uncertain = False  # moved between groups by something we do not model
        self.maxed = False


def frame_count(rng):
    r = rng.random()
    if r < 0.65:
        return rng.randint(1, 12)
    if r < 0.90:
        return rng.randint(13, 80)
    if r < 0.98:
        return rng.randint(81, 400)
    return rng.randint(401, 2000)


def make_layout(rng, count=None):
    """A layout file's JSON (as a dict) with hidden, off-paper and maximized frames,
    datasets with and without titles, categories, chart identifiers and link groups."""
    count = frame_count(rng) if count is None else count
    paper_w, paper_h = rng.choice([(11.0, 8.5), (8.5, 11.0), (20.0, 15.0), (4.0, 3.0)])
    next_id = FIRST_ID
    datasets = []
    for _ in range(rng.randint(0, 5)):
        ds = {"id": next_id}
        next_id += 1
        if rng.random() < 0.8:
            ds["title"] = rng.choice(WORDS) + " run"
        datasets.append(ds)
    frames = []
    names = set()
    for i in range(count):
        name = "%s %d" % (rng.choice(WORDS), i + 1)
        if i and rng.random() < 0.02:
            name = rng.choice(sorted(names))  # the odd duplicate name
        names.add(name)
        w = round(rng.uniform(0.5, paper_w / 2), 3)
        h = round(rng.uniform(0.5, paper_h / 2), 3)
        x = round(rng.uniform(0, paper_w - w), 3)
        y = round(rng.uniform(0, paper_h - h), 3)
        aux = []
        kind = rng.random()
        if kind < 0.12:  # hidden by the add-on: off the paper, rectangle remembered
            aux += [{"name": "FramePos.X", "value": "%.6f" % x}, {"name": "FramePos.Y", "value": "%.6f" % y},
                    {"name": "FramePos.Width", "value": "%.6f" % w},
                    {"name": "FramePos.Height", "value": "%.6f" % h}]
            x = y = -100.0
        elif kind < 0.18:  # off the paper with nothing remembered
            x = rng.choice([paper_w, paper_w + 3.0, -w, -w - 5.0])
        elif kind < 0.21:  # maximized
            aux += [{"name": "FramePos.X", "value": "%.6f" % x}, {"name": "FramePos.Y", "value": "%.6f" % y},
                    {"name": "FramePos.Width", "value": "%.6f" % w},
                    {"name": "FramePos.Height", "value": "%.6f" % h},
                    {"name": "FramePos.IsMaximized", "value": "true"}]
        if rng.random() < 0.5:
            aux.append({"name": "Category", "value": rng.choice(CATEGORIES)})
        if rng.random() < 0.2:
            aux.append({"name": "ChartID", "value": "Chart %d" % rng.randint(1, 4)})
        f = {"id": next_id, "name": name, "plotType": rng.choice(TYPES), "x": x, "y": y,
             "width": w, "height": h, "linkGroup": rng.choice([1, 1, 2, 3, 10, 12])}
        next_id += 1
        if datasets and rng.random() < 0.7:
            f["dataset"] = rng.choice(datasets)["id"]
        if aux:
            f["aux"] = aux
        frames.append(f)
    layout = {"format": "qvx-layout", "version": 1, "paper": {"width": paper_w, "height": paper_h},
              "datasets": datasets, "frames": frames}
    if frames and rng.random() < 0.7:
        layout["active"] = rng.choice(frames)["id"]
    return layout


class Model:
    """What the generator believes about the host and the tree, enough to aim
    at frames and items that exist; where it is wrong the runner stops at a
    stale target, which the soak counts but does not report as a fault."""

    def __init__(self, layout, grouping, sort):
        self.titles = {d["id"]: d.get("title") for d in layout.get("datasets", [])}
        self.frames = []
        for f in layout["frames"]:
            aux = {a["name"]: a["value"] for a in f.get("aux", [])}
            self.frames.append(Frame(f.get("id"), f["name"], f["plotType"], f.get("linkGroup", 1),
                                     f.get("dataset"), aux.get("Category"), aux.get("ChartID")))
            self.frames[-1].maxed = aux.get("FramePos.IsMaximized", "").lower() == "true"
        self.grouping, self.sort = grouping, sort
        self.paper = (layout["paper"]["width"], layout["paper"]["height"])
        self.expanded = set()
        self.dialog_open = True
        self.new_count = 0
        self.faulted = False  # a host fault was armed since the last checkpoint

    def label(self, f):
        g = self.grouping
        if g == "None":
            return ""
        if g == "Dataset":
            if f.dataset is None:
                return "No Dataset"
            title = self.titles.get(f.dataset)
            return "Id: %d" % f.dataset if title is None else "%s: %d" % (title, f.dataset)
        if g == "Plot Type":
            return f.type
        if g == "Link Group":
            return "Link Group %d" % f.link
        if f.category is not None:
            return f.category
        return f.chart if f.chart is not None else "Uncategorized"

    def labels(self):
        return sorted({self.label(f) for f in self.frames if self.label(f)})

    def path(self, f):
        lab = self.label(f)
        return ["All Frames", lab, f.name] if lab else ["All Frames", f.name]


def path_text(path):
    return " ".join(quote(p) for p in path)


class SegmentWriter:
    """Makes one segment: setup, random events, checkpoints."""

    def __init__(self, rng, layout, events):
        self.rng = rng
        self.layout = layout
        self.budget = events
        self.units = []  # (kind, lines); kind is "setup", "event", "check:ID", "mid:ID", "stop:ID"
        self.checks = 0
        n = len(layout["frames"])
        self.large = n > 300

    # -- building blocks
    def add(self, kind, lines):
        self.units.append((kind, lines))

    def checkpoint(self):
        self.checks += 1
        cid = "c%d" % self.checks
        sort = self.model.sort
        # Faults end here, so that the refresh below is the real thing.
        lines = ["fault clear"] if self.model.faulted else []
        self.model.faulted = False
        lines += ["idle", 'echo "@check %s %s|%s"' % (cid, self.model.grouping, sort), "print audit",
                  'save "%s.json"' % cid]
        if self.model.dialog_open:
            # The sort button refreshes the tree at once, whatever the host queued.
            lines += ["dialog click %s" % quote(sort), "print tree"]
        lines += ["print frames", 'echo "@end"']
        self.add("check:" + cid, lines)

    def stop_check(self):
        """The segment's last check, after `finally`: it runs also when a step
        failed before it (a stale target), so that the state there is seen.
        The tree is printed as it stands after idle, then once more after a
        forced refresh under Sort by Name; the soak knows the grouping and sort
        in force from the lines that ran."""
        self.checks += 1
        cid = "s%d" % self.checks
        # Escape ends a drag that a failed step left running (its release never came).
        self.add("stop:" + cid, ["finally", "fault clear", 'menu "&Advanced Varnel"', "tree key Escape", "idle",
                                 'echo "@stop %s"' % cid, "print audit", 'save "%s.json"' % cid, "print tree",
                                 'echo "@refreshed"', 'dialog click "Sort by Name"', "print tree", "print frames",
                                 'echo "@end"'])

    def midcheck(self, event_lines):
        """A tree event between refreshes, with the frames before and after and the
        tree after, so the checker can see what the tree claims without a refresh."""
        self.checks += 1
        cid = "m%d" % self.checks
        paper = "%g %g" % self.model.paper
        self.add("mid:" + cid, ["idle", 'echo "@mid %s %s"' % (cid, paper), "print frames", 'echo "@event"'] + event_lines +
                 ['echo "@after"', "print tree", "print frames", 'echo "@end"'])

    # -- the segment
    def make(self):
        rng = self.rng
        grouping = rng.choice(GROUPINGS)
        sort = rng.choice(SORTS)
        self.model = m = Model(self.layout, grouping, sort)
        # The same whatever state the dialog was left in: a host kept running
        # from the segment before has the dialog open with its own grouping,
        # sort and expanded groups. Right expands a collapsed item and only
        # moves the selection on an expanded one.
        setup = ['menu "&Advanced Varnel"', "idle",
                 'tree rclick "All Frames" choose "Group By" %s' % quote(grouping),
                 "dialog click %s" % quote(sort), "idle", 'tree click "All Frames"', "tree key Right"]
        for lab in m.labels():
            if rng.random() < 0.7:
                setup += ['tree click "All Frames" %s' % quote(lab), "tree key Right"]
                m.expanded.add(lab)
        self.add("setup", setup)
        run = 0
        since_check = 0
        gap = 3 if self.large else rng.randint(6, 20)
        while run < self.budget:
            if since_check >= gap:
                self.checkpoint()
                since_check = 0
            # Between refreshes the tree is compared with the frames only while no
            # fault is armed: a refused idle queueing leaves it stale by design.
            if m.dialog_open and not m.faulted and rng.random() < 0.08 and m.frames:
                lines = self.tree_event(shown_only=True)
                if lines:
                    self.midcheck(lines)
                    run += 1
                    since_check += 1
                    continue
            lines = self.event()
            if lines:
                self.add("event", lines)
                run += 1
                since_check += 1
        self.stop_check()
        return self.units, run

    # -- events
    def pick_frame(self):
        return self.rng.choice(self.model.frames) if self.model.frames else None

    def event(self):
        rng, m = self.rng, self.model
        r = rng.random()
        if not m.dialog_open:
            if r < 0.5:
                m.dialog_open = True
                return ['menu "&Advanced Varnel"']
            return self.host_event()
        if r < 0.35:
            return self.host_event()
        if r < 0.42:
            return [rng.choice(["idle", "idle", "wait %d" % rng.choice([10, 50, 120])])]
        if r < 0.44:
            if rng.random() < 0.5:
                m.dialog_open = False
                return [rng.choice(["dialog close", 'dialog click "Close"'])]
            return ["dialog resize %d %d" % (rng.randint(150, 700), rng.randint(120, 800))]
        if r < 0.45:
            return ['dialog click "Help"']
        if r < 0.48:
            m.sort = rng.choice(SORTS)
            return ["dialog click %s" % quote(m.sort)]
        if r < 0.49:
            what = rng.choice(["dialog", "view", "window", "menu", "audit", "aux"])
            if what == "aux":
                # A frame the model holds, or nothing: `print aux` needs a name.
                return ["print aux %s" % quote(rng.choice(m.frames).name)] if m.frames else None
            return ["print %s" % what] if what != "menu" else ['tree rclick "All Frames" show', "print menu"]
        return self.tree_event()

    def host_event(self):
        rng, m = self.rng, self.model
        f = self.pick_frame()
        r = rng.random()
        if f is None or r < 0.06:
            m.new_count += 1
            name = "New %d-%d" % (m.new_count, rng.randint(1000, 9999))
            nf = Frame(None, name, rng.choice(TYPES), 1, None, None, None)
            m.frames.append(nf)
            return ["frame new %s %s %.3f %.3f %.3f %.3f" % (quote(name), nf.type, rng.uniform(-2, 10),
                                                               rng.uniform(-2, 8), rng.uniform(0.5, 4),
                                                               rng.uniform(0.5, 4))]
        q = quote(f.name)
        if r < 0.16:
            return ["frame activate " + q]
        if r < 0.24:
            x, y = rng.choice([(rng.uniform(-1, 9), rng.uniform(-1, 7)), (-100.0, -100.0), (30.0, 2.0)])
            return ["frame move %s %.3f %.3f" % (q, x, y)]
        if r < 0.29:
            return ["frame resize %s %.3f %.3f" % (q, rng.uniform(0.2, 12), rng.uniform(0.2, 9))]
        if r < 0.34:
            f.type = rng.choice(TYPES)
            return ["frame set %s type %s" % (q, f.type)]
        if r < 0.39:
            f.link = rng.choice([1, 2, 3, 10, 12])
            return ["frame set %s link %d" % (q, f.link)]
        if r < 0.43:
            titled = [i for i, t in m.titles.items() if t is not None]
            if titled and rng.random() < 0.7:
                f.dataset = rng.choice(titled)
                return ["frame set %s dataset %s" % (q, quote(m.titles[f.dataset]))]
            f.dataset = None
            return ["frame set %s dataset none" % q]
        if r < 0.47:
            old = f.name
            f.name = "%s %d" % (rng.choice(WORDS), rng.randint(100, 999))
            return ["frame set %s name %s" % (quote(old), quote(f.name))]
        if r < 0.55:
            f.category = rng.choice(CATEGORIES)
            return ["aux set %s \"Category\" %s" % (q, quote(f.category))]
        if r < 0.58:
            f.chart = "Chart %d" % rng.randint(1, 4)
            return ["aux set %s \"ChartID\" %s" % (q, quote(f.chart))]
        if r < 0.61:
            if f.category is None:
                return None
            f.category = None
            return ["aux remove %s \"Category\"" % q]
        if r < 0.65:
            value = rng.choice(["true", "false"])
            f.maxed = value == "true"
            return ["aux set %s \"FramePos.IsMaximized\" %s" % (q, quote(value))]
        if r < 0.67:
            return ["aux set %s \"Note\" %s" % (q, quote(rng.choice(WORDS)))]
        if r < 0.72:
            if len(m.frames) < 2 or len([g for g in m.frames if g.name == f.name]) > 1:
                return None
            m.frames.remove(f)
            return ["frame delete " + q]
        if r < 0.75:
            m.paper = (round(rng.uniform(3, 25), 2), round(rng.uniform(3, 20), 2))
            return ["paper %.2f %.2f" % m.paper]
        if r < 0.77:
            return ["workarea %d %d" % (rng.randint(300, 1200), rng.randint(200, 900))]
        if r < 0.85:
            return ["menu %s" % quote(rng.choice(["Fit Paper", "Zoom In", "Zoom Out"]))]
        if r < 0.88:
            return ['macro "Varnel" %s' % quote(rng.choice(["refresh", "", "anything at all"]))]
        if r < 0.90:
            return ['save "segment.json"']
        if r < 0.91:
            # Back to the segment's first layout, by the command or by the host's menu.
            # A fault armed and the dialog's state outlast the layout.
            faulted, dialog_open = m.faulted, m.dialog_open
            self.model.__init__(self.layout, m.grouping, m.sort)
            m.faulted, m.dialog_open = faulted, dialog_open
            if rng.random() < 0.5:
                return ['load "start.json"']
            return ['answer text "start.json"', 'menu "Open..."']
        if r < 0.92:
            return ['menu "New Frame"']
        if r < 0.925:
            return ['screenshot "shot.png"']
        if r < 0.97:
            return self.fault()
        if r < 0.98:
            f.dataset = None  # a new dataset without a title: its label is not known here
            f.uncertain = True
            return ["frame set %s dataset \"\"" % q]
        return ["idle"]

    def fault(self):
        """Arm a host fault: the add-on's next calls of that kind are refused or throw."""
        rng = self.rng
        self.model.faulted = True
        kind = rng.choice(FAULTS + ["throw"])
        line = "fault " + kind
        if kind == "throw":
            line += " " + quote(rng.choice(THROWING))
        if rng.random() < 0.8:
            line += " times %d" % rng.randint(1, 3)
        if rng.random() < 0.4:
            line += " after %d" % rng.randint(0, 5)
        return [line]

    def item(self, near=None):
        """A tree item: (path, is_group, frame or None); with `near`, one that
        likely stands within a screenful of that path."""
        rng, m = self.rng, self.model
        r = rng.random()
        labels = [lab for lab in m.labels()]
        if near is not None and len(near) == 1 and labels and r < 0.5:
            return ["All Frames", labels[0]], True, None
        if near is not None and len(near) > 1 and r < 0.8:
            if len(near) == 3 and (r < 0.3 or m.sort != "Sort by Name"):
                return near[:2], True, None
            same = [g for g in m.frames if not g.uncertain and m.path(g)[:-1] == near[:-1]]
            names = sorted(set(g.name for g in same))
            if near[-1] in names:
                i = names.index(near[-1])
                pick = rng.choice(names[max(0, i - 2):i + 3])
                g = next(g for g in same if g.name == pick)
                return m.path(g), False, g
        if r < 0.12 or not m.frames:
            return ["All Frames"], True, None
        if r < 0.35 and labels:
            return ["All Frames", rng.choice(labels)], True, None
        reach = [g for g in m.frames if not g.uncertain]
        if not reach:
            return ["All Frames"], True, None
        f = rng.choice(reach)
        return m.path(f), False, f

    def reach(self, path):
        """Lines that make the item of `path` reachable whatever the tree's
        expansion: select each ancestor and press Right, which expands a
        collapsed item and only moves the selection on an expanded one."""
        lines = []
        for depth in range(1, len(path)):
            lines += ["tree click %s" % path_text(path[:depth]), "tree key Right"]
            if depth == 2:
                self.model.expanded.add(path[1])
        return lines

    def tree_event(self, shown_only=False):
        """A tree event; with shown_only, only those that change what a check box
        claims without a refresh (checks, Space, double clicks, show/hide keys)."""
        rng, m = self.rng, self.model
        if rng.random() < PLACE_SHARE:
            return self.place_event(shown_only)
        path, group, f = self.item()
        p = path_text(path)
        r = rng.random()
        if len(path) > 1:
            lines = self.reach(path)
            more = self.tree_event_at(path, group, f, p, r, shown_only)
            return lines + more if more else None
        return self.tree_event_at(path, group, f, p, r, shown_only)

    def place_event(self, shown_only):
        """A tree event on an item named by its place among those the tree
        shows (`@N`): whatever the tree holds, the target is there. Only what
        every item offers: a group's and a frame's menus share Show Only, Pop
        to Front, Push to Back and Group By."""
        rng, m = self.rng, self.model
        p = "@%d" % rng.randint(0, 999)
        r = rng.random()
        if shown_only:
            return self.tree_event_at([p], False, None, p, r, True)
        if r < 0.2:
            return ["tree click %s %s" % (p, rng.choice(["check", "label"]))]
        if r < 0.3:
            return ["tree dblclick %s" % p]
        if r < 0.35:
            return ["tree click %s button" % p]
        if r < 0.4:
            return ["tree rclick %s %s" % (p, rng.choice(["cancel", "show"]))]
        if r < 0.6:
            choice = rng.choice(["Show Only", "Pop to Front", "Push to Back", "Group By"])
            if choice == "Group By":
                m.grouping = rng.choice(GROUPINGS)
                m.expanded.clear()
                return ['tree rclick %s choose "Group By" %s' % (p, quote(m.grouping))]
            return ["tree rclick %s choose %s" % (p, quote(choice))]
        if r < 0.7:
            return ["tree click %s" % p, "tree type %s shift" % quote(rng.choice("+=-_PBSHOFx"))]
        if r < 0.75:
            return ["tree click %s" % p, "tree key %s" % rng.choice(["Up", "Down", "Left", "Right", "Space"])]
        # A drop regroups a frame the model cannot name: what it holds of
        # every frame may be stale from here on.
        for g in m.frames:
            g.uncertain = True
        rest = " rest %d" % rng.choice([0, 0, 30, 400]) if rng.random() < 0.4 else ""
        return ["tree drag %s to @%d%s" % (p, rng.randint(0, 99), rest)]

    def tree_event_at(self, path, group, f, p, r, shown_only):
        rng, m = self.rng, self.model
        if shown_only:
            if r < 0.45:
                return ["tree click %s check" % p]
            if r < 0.6:
                return ["tree click %s" % p, "tree key Space"]
            if r < 0.75:
                return ["tree dblclick %s" % p]
            return ["tree click %s" % p, 'tree type %s shift' % quote(rng.choice("SHO"))]
        if r < 0.12:
            return ["tree click %s %s" % (p, rng.choice(["check", "label", "label"]))]
        if r < 0.18 and group and len(path) == 2:
            lab = path[1]
            m.expanded.symmetric_difference_update({lab})
            return ["tree click %s button" % p]
        if r < 0.22:
            return ["tree dblclick %s" % p]
        if r < 0.50:
            return self.menu_event(path, group, f)
        if r < 0.53:
            how = rng.choice(["cancel", "show"])
            return ["tree rclick %s %s" % (p, how)]
        if r < 0.62:
            keys = ["Up", "Down", "Left", "Right", "Home", "End", "Escape", "F2", "Space"]
            return ["tree key %s" % rng.choice(keys)]
        if r < 0.66:
            lines = ["tree click %s" % p, 'answer %s' % rng.choice(["yes", "no"]), "tree key Delete shift"]
            if lines[1] == "answer yes":
                self.forget(group, path, f)
            return lines
        if r < 0.72:
            return ["tree click %s" % p, "tree type %s shift" % quote(rng.choice("+=-_PBSHOFx"))]
        if r < 0.74:
            return ["tree type %s" % quote(rng.choice(["a", "P", "z"]))]
        if r < 0.90:
            path2, group2, f2 = self.item(near=path)
            if len(m.frames) > 30 and rng.random() < 0.7:
                # In a long tree a target picked by name is often out of view:
                # drop onto the item itself (refused with a message) or its group.
                path2 = path if len(path) < 3 or rng.random() < 0.5 else path[:2]
            if f is not None:
                f.uncertain = True  # a drop may regroup it
            if rng.random() < 0.1 and len(m.frames) + len(m.labels()) < 10:
                return ["tree drag %s to below" % p]
            rest = " rest %d" % rng.choice([0, 0, 30, 400]) if rng.random() < 0.4 else ""
            return ["tree drag %s to %s%s" % (p, path_text(path2), rest)]
        if r < 0.95:
            path2, _, f2 = self.item(near=path)
            if f is not None:
                f.uncertain = True
            lines = ["tree mouse down at %s" % p, "tree mouse move %d %d" % (rng.randint(0, 300), rng.randint(0, 400))]
            if rng.random() < 0.3:
                lines.append("tree key Escape")
            lines.append("tree mouse up at %s" % path_text(path2) if rng.random() < 0.7 else
                         "tree mouse up %d %d" % (rng.randint(0, 300), rng.randint(0, 400)))
            return lines
        x, y = rng.randint(0, 300), rng.randint(0, 400)
        return ["tree mouse down %d %d" % (x, y), "tree mouse up %d %d" % (x, y)]

    def forget(self, group, path, f):
        m = self.model
        if group:
            if len(path) == 1:
                return  # deleting everything: the host keeps one frame; let the checkpoint tell
            for g in [g for g in m.frames if m.label(g) == path[1]]:
                m.frames.remove(g)
        elif f in m.frames:
            m.frames.remove(f)

    def menu_event(self, path, group, f):
        rng, m = self.rng, self.model
        group = group or f is None
        p = path_text(path)
        how = "contextkey" if rng.random() < 0.03 else "rclick"
        r = rng.random()
        if r < 0.15:
            m.grouping = rng.choice(GROUPINGS)
            m.expanded.clear()  # new labels start collapsed; old ones are kept, but we aim safely
            for g in m.frames:
                g.uncertain = False
            return ["tree %s %s choose \"Group By\" %s" % (how, p, quote(m.grouping))]
        if group and len(path) == 1:
            items = ["Delete Group", "Show Only", "Show Group", "Hide Group", "Fit Shown Frames to Workarea",
                     "Pop to Front", "Push to Back", "Cascade Shown Frames", "Tile Shown Frames Vertically",
                     "Tile Shown Frames Horizontally"]  # the root's "Edit Category..." is grayed
        elif group:
            items = ["Delete Group", "Show Only", "Show Group", "Hide Group", "Fit Shown Frames to Workarea",
                     "Pop to Front", "Push to Back", "Cascade Shown Frames", "Tile Shown Frames Vertically",
                     "Tile Shown Frames Horizontally", "Edit Category..."]
        elif f is not None:
            # "Show Frame" or "Hide Frame" and "Maximize" or "Restore" are offered by
            # the frame's state. The model knows the maximized flag well enough but
            # not whether a frame is shown: showing and hiding one frame is left to
            # its check box and the S and H keys, which run the same commands.
            items = ["Delete Frame", "Show Only", "Fit Frame to Workarea", "Restore" if f.maxed else "Maximize",
                     "Pop to Front", "Push to Back", "Move Up", "Move Back", "Edit Category..."]
        else:
            return None
        choice = rng.choice(items)
        if choice in ("Maximize", "Restore"):
            f.maxed = choice == "Maximize"
        elif choice == "Show Only" and f is not None:
            f.maxed = False
        lines = []
        if choice.startswith("Delete"):
            answer = rng.choice(["yes", "no"])
            lines.append("answer " + answer)
            if answer == "yes":
                self.forget(group, path, f)
        elif choice == "Edit Category...":
            if rng.random() < 0.2:
                lines.append("answer cancel")
            else:
                cat = rng.choice(CATEGORIES)
                lines.append("answer text %s" % quote(cat))
                if f is not None:
                    f.category = cat
                else:
                    for g in m.frames:
                        if len(path) == 1 or m.label(g) == path[1]:
                            g.uncertain = True
        lines.append("tree %s %s choose %s" % (how, p, quote(choice)))
        return lines


def segment(rng, layout, events):
    """(units, events in it) for one segment over the layout."""
    return SegmentWriter(rng, layout, events).make()


def script_text(units):
    return "\n".join(line for _, lines in units for line in lines) + "\n"


GROUP_BY = re.compile(r'choose "Group By" "([^"]*)"$')
SORT_CLICK = re.compile(r'^dialog click "(Sort by Name|Sort by Frame Order)"$')


def state_after(lines):
    """(grouping, sort, faulted) in force after these script lines ran: the
    last Group By and sort click, and whether a fault was armed since the
    last checkpoint (which clears them and refreshes the tree)."""
    grouping, sort, faulted = "None", "Sort by Frame Order", False
    for line in lines:
        m = GROUP_BY.search(line)
        if m:
            grouping = m.group(1)
        m = SORT_CLICK.match(line)
        if m:
            sort = m.group(1)
        if line.startswith("fault ") and line != "fault clear":
            faulted = True
        if line.startswith('echo "@check '):
            faulted = False
    return grouping, sort, faulted


def dump_layout(layout):
    return json.dumps(layout, indent=1, ensure_ascii=False)
