#!/usr/bin/env python3
"""Cases for scripts/check_maths.py: library transcendental calls it must report, and look-alikes
(the game's own functions, members, comments, shader strings, exact functions) it must pass."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_maths as cm  # noqa: E402

REPORTED = [
    ("float a = std::sin(x);", "std::sin"),
    ("float a = sinf(x);", "sinf"),
    ("double a = ::cos(x);", "::cos"),
    ("y = exp(-k * t);", "exp"),
    ("y = std :: pow (x, 2.0f);", "std::pow"),
    ("y = __builtin_powf(x, y);", "__builtin_powf"),
    ("y = std::tanh(x) + 1;", "std::tanh"),
    ("y = atan2f(a, b);", "atan2f"),
    ("y = log10(v);", "log10"),
    ("y = std::hypot(a, b);", "std::hypot"),
    ("y = f(g(h(std::acos(c))));", "std::acos"),
]
PASSED = [
    "y = Sin(x) + Cos(x) + Atan2(a, b) + Exp(t) + Pow(a, b) + Hypot(a, b);",
    "y = std::sqrt(x) + std::floor(x) + std::fmod(x, 1.0f) + std::fabs(x);",
    "y = obj.sin(x) + p->exp(x);",
    "y = Sin2Pi(p) + cosine(x) + mysin(x) + explode(x) + powder(x);",
    "// std::sin(x) in a comment",
    "/* exp(x)\n pow(a, b) */",
    'const char *s = "p = mat2(cos(0.785), sin(0.785)) * p;";',
    'const char *s = R"(\nvoid main() { v = sin(t) * exp(u); }\n)";',
    "const char c = '(';  float y = Sin(x);",
]


class CheckMaths(unittest.TestCase):
    def test_reports_library_calls(self):
        for src, name in REPORTED:
            with self.subTest(src=src):
                self.assertEqual([c for _, c in cm.calls(src)], [name])

    def test_passes_look_alikes(self):
        for src in PASSED:
            with self.subTest(src=src):
                self.assertEqual(cm.calls(src), [])

    def test_line_numbers_survive_stripped_text(self):
        src = '/* a\nb */\nconst char *s = R"(\nsin(x)\n)";\n// exp(x)\nfloat y = expf(x);\n'
        self.assertEqual(cm.calls(src), [(7, "expf")])


if __name__ == "__main__":
    unittest.main()
