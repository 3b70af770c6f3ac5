#!/usr/bin/env python3
"""Cases for scripts/compare_logs.py, the soak-log comparison used across compilers and runs."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import compare_logs  # noqa: E402

L1 = "t=5 fps=44 money=210407000 heat=4 hp=995 rage=12 pos=-99,0,-70 bld=183 cars=81 foes=8 boss=-1 won=0"
L2 = "t=10 fps=41 money=310000000 heat=5 hp=990 rage=30 pos=-80,0,-60 bld=180 cars=80 foes=9 boss=-1 won=0"


class CompareLogs(unittest.TestCase):
    def run_case(self, a, b):
        with tempfile.TemporaryDirectory() as d:
            pa, pb = os.path.join(d, "a.txt"), os.path.join(d, "b.txt")
            for p, lines in ((pa, a), (pb, b)):
                if lines is not None:
                    with open(p, "w") as f:
                        f.write("".join(x + "\n" for x in lines))
            return compare_logs.compare(pa, pb, "gcc", "clang")

    def test_cases(self):
        # (name, log A, log B, None when they must agree, else text the message must hold)
        cases = [
            ("identical", [L1, L2], [L1, L2], None),
            ("only fps differs", [L1, L2], [L1.replace("fps=44", "fps=7"), L2.replace("fps=41", "fps=123")], None),
            ("money differs on line 2", [L1, L2], [L1, L2.replace("money=310000000", "money=310000001")],
             "line 2 (fields: money)"),
            ("position differs", [L1], [L1.replace("pos=-99,0,-70", "pos=-98,0,-70")], "line 1 (fields: pos)"),
            ("one log is shorter", [L1, L2], [L1], "line 2"),
            ("empty log", [], [], "empty log"),
            ("missing log", [L1], None, "cannot read"),
        ]
        for name, a, b, want in cases:
            with self.subTest(name):
                msg = self.run_case(a, b)
                if want is None:
                    self.assertIsNone(msg)
                else:
                    self.assertIsNotNone(msg)
                    self.assertIn(want, msg)

    def test_message_shows_both_lines_with_labels(self):
        msg = self.run_case([L1, L2], [L1, L2.replace("heat=5", "heat=6")])
        self.assertIn("gcc: " + L2.replace("fps=41 ", ""), msg)
        self.assertIn("clang: " + L2.replace("fps=41 ", "").replace("heat=5", "heat=6"), msg)


if __name__ == "__main__":
    unittest.main()
