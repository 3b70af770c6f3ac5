#!/usr/bin/env python3
"""Cases for scripts/check_draw_order.py: what it must report and what it must let pass."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_draw_order as cdo  # noqa: E402

# A generator and helpers shaped like the game's: the checker has to find the helpers itself.
GENERATOR = """
uint32_t gSeed = 1;
uint32_t Rnd() { gSeed ^= gSeed << 13; gSeed ^= gSeed >> 17; gSeed ^= gSeed << 5; return gSeed; }
float Rf(float a, float b) { return a + (Rnd() & 0xFFFFFF) / 16777215.0f * (b - a); }
static Vector3 RandDir() {
  for (;;) {
    Vector3 v{Rf(0, 1) * 2 - 1, Rf(0, 1) * 2 - 1, Rf(0, 1) * 2 - 1};
    if (V3Len(v) > 0.1f) return V3Norm(v);
  }
}
Vector3 Kick3() { return RandDir() * 2.0f; }   // draws through another helper
float Half(float x) { return x * 0.5f; }         // never draws
struct Pool {
  void Spawn(Vector3 at) { last = at; }
  Vector3 last;
};
"""

# (name, body of a function, whether it must be reported)
CASES = [
    ("three draws in one call", "V3(Rf(-1, 1), Rf(0, 1), Rf(-1, 1));", True),
    ("two draws among other arguments", "Emit(at, v, Rf(0.3f, 0.6f), 2.0f, Rf(0.8f, 1.6f));", True),
    ("operands of plus", "float x = Rf(0, 1) * 2 + Rf(0, 1);", True),
    ("operands of a comparison", "bool b = Rf(0, 1) < Rf(0, 1);", True),
    ("braced lists as two arguments", "Emit({Rf(0, 1), 0, 0}, {0, Rf(0, 1), 0}, 1);", True),
    ("constructor-style declaration", "Vector3 v(Rf(0, 1), Rf(0, 1), 0);", True),
    ("helper found from its body", "Vector3 d = RandDir() + RandDir();", True),
    ("helper of a helper", "Spin(Kick3(), Rf(0, 1));", True),
    ("nested inside a non-drawing call", "float y = Half(Rf(0, 1) - Rf(0, 1));", True),
    ("statement under an if", "if (hit) Debris(at, V3(Rf(-1, 1), 2, Rf(-1, 1)));", True),
    ("for-loop head", "for (float t = Rf(0, 1) + Rf(0, 1); t < 1; t += 0.1f) {}", True),
    ("inside a lambda body", "auto f = [&] { return V3(Rf(0, 1), Rf(0, 1), 0); };", True),
    ("template call", "float m = std::max<float>(Rf(0, 1), Rf(0, 1));", True),
    ("do-while body", "do { d = V3(Rf(-1, 1), Rf(-1, 1), Rf(-1, 1)); } while (V3Len(d) > 1);", True),
    ("method call argument list", "pool.Spawn(V3(Rf(0, 1), 0, Rf(0, 1)));", True),

    ("braced initialiser", "Vector3 v{Rf(-1, 1), Rf(0, 1), Rf(-1, 1)};", False),
    ("braced temporary", "Vector3 at = H.pos + Vector3{Rf(-1, 1), Rf(1, 4), Rf(-1, 1)};", False),
    ("separate statements", "float life = Rf(0.3f, 0.6f);\n  float size = Rf(0.8f, 1.6f);\n"
     "  Emit(at, v, life, size);", False),
    ("separate declarators", "float a = Rf(0, 6.2832f), sp = Rf(2, 7), up = Rf(5, 11);", False),
    ("logical and", "if (Rf(0, 1) < 0.5f && Rf(0, 1) < 0.2f) hit = true;", False),
    ("conditional operator", "float s = Rf(0, 1) < 0.5f ? Rf(1, 2) : Rf(3, 4);", False),
    ("assignment", "x = Rf(0, 1); y = Rf(0, 1) * 2 - 1;", False),
    ("one draw and plain values", "Emit(at, v * Half(2), Rf(0.3f, 0.7f), 0.25f, Half(1));", False),
    ("draws only in comments and text", "// V3(Rf(0, 1), Rf(0, 1), 0)\n  Say(\"V3(Rf(0,1), Rf(0,1))\", at);"
     " /* Rf(0,1) + Rf(0,1) */", False),
    ("drawing callee, one drawing argument", "Debris(at, V3(Rf(-1, 1), 0, 0));", False),
    ("non-drawing helpers twice", "float h = Half(1) + Half(2); V3(Half(1), Half(2), 0);", False),
    ("range for", "for (auto &p : parts) p.v = Vector3{Rf(0, 1), Rf(0, 1), 0};", False),
]


def check_source(body):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "case.cpp")
        with open(path, "w") as f:
            f.write(GENERATOR + "\nvoid Case() {\n  " + body + "\n}\n")
        draws, result = cdo.check([path])
        return draws, result.get(path, [])


class DrawOrderCheck(unittest.TestCase):
    def test_cases(self):
        for name, body, bad in CASES:
            with self.subTest(name):
                _, found = check_source(body)
                self.assertEqual(bool(found), bad, found)

    def test_report_names_the_line(self):
        _, found = check_source("float a = Rf(0, 1);\n  Emit(at, V3(Rf(0, 1), Rf(0, 1), 0));")
        line = GENERATOR.count("\n") + 4  # the Emit line of Case()
        self.assertEqual([f[0] for f in found], [line])

    def test_drawing_functions_are_found_from_the_code(self):
        draws, _ = check_source("")
        self.assertTrue({"Rnd", "Rf", "RandDir", "Kick3"} <= draws)
        self.assertNotIn("Half", draws)
        self.assertNotIn("Spawn", draws)

    def test_exit_status_and_message(self):
        with tempfile.TemporaryDirectory() as d:
            good = os.path.join(d, "good.cpp")
            with open(good, "w") as f:
                f.write(GENERATOR)
            self.assertEqual(cdo.main([d]), 0)
            bad = os.path.join(d, "bad.cpp")
            with open(bad, "w") as f:
                f.write("void F() {\n  V3(Rf(0, 1), Rf(0, 1), 0);\n}\n")
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                self.assertEqual(cdo.main([d]), 1)
            self.assertTrue(out.getvalue().startswith(bad + ":2: V3(Rf(0, 1), Rf(0, 1), 0);"), out.getvalue())
            self.assertIn("1 statement(s)", err.getvalue())


if __name__ == "__main__":
    unittest.main()
