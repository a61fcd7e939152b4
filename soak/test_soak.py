"""Tests of the soak itself: the checker sees wrong trees, shrinking keeps a failure."""

import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import generate  # noqa: E402
import soak  # noqa: E402


def layout():
    frames = [
        {"id": 4294967400, "name": "Wing", "plotType": "3D", "x": 1, "y": 1, "width": 2, "height": 2, "linkGroup": 2},
        {"id": 4294967401, "name": "Lift", "plotType": "XY", "x": -100, "y": -100, "width": 2, "height": 2,
         "aux": [{"name": "Category", "value": "Loads"}]},
        {"id": 4294967402, "name": "Drag", "plotType": "XY", "x": 3, "y": 3, "width": 2, "height": 2, "dataset": 4294967300,
         "linkGroup": 10},
        {"id": 4294967403, "name": "Edge", "plotType": "Polar", "x": -2, "y": 1, "width": 2, "height": 2,
         "aux": [{"name": "ChartID", "value": "C1"}]},
    ]
    return {"format": "qvx-layout", "version": 1, "paper": {"width": 11, "height": 8.5},
            "datasets": [{"id": 4294967300, "title": "Run"}], "frames": frames, "active": 4294967402}


class CheckRest(unittest.TestCase):
    def test_the_expected_tree_passes_for_every_grouping_and_sort(self):
        for grouping in generate.GROUPINGS:
            for sort in generate.SORTS:
                lines = check.render_expected(layout(), grouping, sort)
                self.assertEqual(check.check_rest(lines, layout(), grouping, sort), [], (grouping, sort, lines))

    def test_random_layouts_pass_when_rendered(self):
        for seed in range(30):
            lay = generate.make_layout(random.Random(seed), random.Random(seed).randint(1, 60))
            for grouping in generate.GROUPINGS:
                lines = check.render_expected(lay, grouping, "Sort by Name")
                self.assertEqual(check.check_rest(lines, lay, grouping, "Sort by Name"), [], seed)

    def test_a_tampered_tree_is_caught(self):
        good = check.render_expected(layout(), "Plot Type", "Sort by Name")
        self.assertEqual(good, [
            "[~] All Frames {bold,expanded}",
            "  [x] 3D",
            "    [x] Wing",
            "  [ ] Polar",
            "    [ ] Edge",
            "  [~] XY {bold}",
            "    [x] Drag {bold}",
            "    [ ] Lift",
        ])
        cases = {
            "a leaf checked for a hidden frame": lambda t: t[:4] + ["    [x] Edge"] + t[5:],
            "a leaf missing": lambda t: t[:-1],
            "a leaf twice": lambda t: t + ["    [ ] Lift"],
            "groups out of order": lambda t: t[:1] + t[3:5] + t[1:3] + t[5:],
            "leaves out of order": lambda t: t[:6] + [t[7], t[6]],
            "a wrong group image": lambda t: t[:3] + ["  [x] Polar"] + t[4:],
            "a wrong root image": lambda t: ["[x] All Frames {bold,expanded}"] + t[1:],
            "a wrong label": lambda t: t[:1] + ["  [x] 3d"] + t[2:],
            "no bold leaf": lambda t: t[:6] + ["    [x] Drag"] + t[7:],
            "an extra bold item": lambda t: t[:1] + ["  [x] 3D {bold}"] + t[2:],
            "two selected items": lambda t: t[:2] + ["    [x] Wing {selected}"] + t[3:7] + ["    [ ] Lift {selected}"],
            "a drop highlight": lambda t: t[:2] + ["    [x] Wing {drop}"] + t[3:],
            "a second top-level item": lambda t: t + ["[x] All Frames"],
            "a collapsed root": lambda t: ["[~] All Frames {bold}"] + t[1:],
            "a leaf moved to another group": lambda t: t[:2] + ["    [x] Wing", "    [ ] Lift"] + t[3:7],
        }
        for name, tamper in cases.items():
            with self.subTest(name):
                bad = tamper(list(good))
                self.assertNotEqual(check.check_rest(bad, layout(), "Plot Type", "Sort by Name"), [], bad)

    def test_ties_of_equal_names_may_stand_in_either_order(self):
        lay = layout()
        lay["frames"][1]["name"] = "Drag"
        lines = check.render_expected(lay, "Plot Type", "Sort by Name")
        i, j = lines.index("    [x] Drag {bold}"), lines.index("    [ ] Drag")
        lines[i], lines[j] = lines[j], lines[i]
        self.assertEqual(check.check_rest(lines, lay, "Plot Type", "Sort by Name"), [])


class CheckBetween(unittest.TestCase):
    def frames(self, **shown):
        return [{"name": n, "x": 1 if s else -100, "y": 1 if s else -100, "w": 1, "h": 1} for n, s in shown.items()]

    def test_a_check_claimed_for_a_frame_that_stayed_hidden(self):
        tree = ["[x] All Frames {expanded}", "  [x] A", "  [x] B"]
        v = check.check_between(tree, self.frames(A=True, B=False), self.frames(A=True, B=False), (11, 8.5))
        self.assertEqual(len(v), 1)
        self.assertIn("'B' is checked", v[0])

    def test_a_stale_leaf_of_a_frame_the_event_changed_is_allowed(self):
        tree = ["[x] All Frames {expanded}", "  [x] A", "  [ ] B"]
        self.assertEqual(check.check_between(tree, self.frames(A=True, B=True), self.frames(A=False, B=True),
                                             (11, 8.5)), ["the leaf 'B' is unchecked, but its frame was shown "
                                                          "before the event and still is"])
        self.assertEqual(check.check_between(tree[:2], self.frames(A=False), self.frames(A=True), (11, 8.5)), [])


class Shrink(unittest.TestCase):
    def test_shrinking_keeps_the_failure_and_drops_the_rest(self):
        units = [("setup", ["menu"])] + [("event", ["e%d" % i]) for i in range(40)] + [("check:c1", ["check"])]
        calls = []

        def fails(candidate):
            calls.append(1)
            lines = [line for _, ls in candidate for line in ls]
            return "e7" in lines and "e31" in lines and "check" in lines

        small = soak.shrink(units, fails, 200)
        self.assertTrue(fails(small))
        self.assertEqual([ls[0] for _, ls in small], ["menu", "e7", "e31", "check"])
        self.assertLess(len(calls), 200)

    def test_shrinking_stops_at_its_budget(self):
        units = [("setup", ["menu"])] + [("event", ["e%d" % i]) for i in range(40)]
        calls = []
        small = soak.shrink(units, lambda c: calls.append(1) or True, 5)
        self.assertEqual(len(calls), 5)
        self.assertLess(len(small), len(units))


class Outcomes(unittest.TestCase):
    def test_a_stale_target_is_no_fault_and_other_step_failures_are(self):
        units = [("setup", ["a", "b"]), ("event", ["c"]), ("event", ["d"])]
        stale = soak.Outcome(1, "", 'seg.qvs:3: error: the tree has no item "X" under "All Frames"\n', units, ".")
        self.assertEqual((stale.kind, stale.units_run, stale.findings()), ("stale", 1, []))
        step = soak.Outcome(1, "", "seg.qvs:4: error: the host refused the move\n", units, ".")
        self.assertEqual(step.findings(), [("step", None, "the host refused the move")])
        crash = soak.Outcome(3, "", "Unhandled exception c0000005\n", units, ".")
        self.assertEqual(crash.kind, "crash")
        self.assertEqual(soak.Outcome(None, "", "", units, ".").kind, "hang")

    def test_a_host_that_printed_nothing_did_not_start(self):
        units = [("setup", ["a"]), ("event", ["b"])]
        o = soak.Outcome(1, "", "", units, ".")
        self.assertEqual((o.kind, o.findings()), ("start", [("start", None, "the host did not start")]))
        self.assertEqual(soak.Outcome(0, "", "", units, ".").kind, None)


class Generation(unittest.TestCase):
    def test_print_aux_always_names_a_frame(self):
        empty = dict(layout(), frames=[], active=None)
        for seed in range(200):
            units, _ = generate.segment(random.Random(seed), empty, 40)
            self.assertNotIn("print aux", generate.script_text(units).splitlines())

    def test_every_segment_ends_with_a_check_after_finally(self):
        units, _ = generate.segment(random.Random(3), layout(), 30)
        kind, lines = units[-1]
        self.assertTrue(kind.startswith("stop:"))
        self.assertEqual(lines[0], "finally")

    def test_the_state_after_lines_follows_the_last_grouping_sort_and_fault(self):
        cases = [
            ([], ("None", "Sort by Frame Order", False)),
            (['tree rclick "All Frames" choose "Group By" "Plot Type"', 'dialog click "Sort by Name"'],
             ("Plot Type", "Sort by Name", False)),
            (['fault delete times 2', 'tree key Up'], ("None", "Sort by Frame Order", True)),
            (['fault delete', 'echo "@check c1 None|Sort by Name"', 'fault clear'], ("None", "Sort by Frame Order", False)),
            (['tree contextkey "All Frames" "XY" choose "Group By" "Dataset"', 'tree rclick "All Frames" choose "Group By" "None"'],
             ("None", "Sort by Frame Order", False)),
        ]
        for lines, expected in cases:
            self.assertEqual(generate.state_after(lines), expected, lines)


class StopChecks(unittest.TestCase):
    def stop_output(self, standing):
        refreshed = check.render_expected(layout(), "None", "Sort by Name")
        frames = ['%d "%s" XY x=1.000000 y=1.000000 w=2.000000 h=2.000000 link=1' % (4 - i, f["name"])
                  for i, f in enumerate(reversed(layout()["frames"]))]
        return "\n".join(["@stop s1", "locks=0 drawing-suspended=0 busy=0 strings=0 arglists=0"] + standing +
                         ["@refreshed"] + refreshed + frames + ["@end"]) + "\n"

    def run_check(self, standing, faulted):
        import json
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "s1.json"), "w", encoding="utf-8") as fh:
                json.dump(layout(), fh)
            counted = {}
            violations, imbalances = check.check_run(self.stop_output(standing), folder, counted,
                                                     ("None", "Sort by Frame Order", faulted))
        self.assertEqual(counted, {"stop": 1})
        self.assertEqual(imbalances, [])
        return violations

    def test_a_tree_that_lost_an_item_at_the_stop_is_caught_unless_a_fault_may_explain_it(self):
        standing = check.render_expected(layout(), "None", "Sort by Frame Order")
        self.assertEqual(self.run_check(standing, False), [])
        lost = [line for line in standing if "Lift" not in line]
        self.assertTrue(self.run_check(lost, False))
        self.assertTrue(all(t.startswith("as it stood") for _, t in self.run_check(lost, False)))
        self.assertEqual(self.run_check(lost, True), [])


if __name__ == "__main__":
    unittest.main()
