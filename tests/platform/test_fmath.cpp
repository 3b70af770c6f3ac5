// The game's own elementary functions: accurate against the C library over dense tables, exact at
// the special values, and the same bits as the committed table on every build of every platform.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

// tests/data/fmath_bits.txt, compiled in so builds that run elsewhere (another OS, a browser)
// need no file of the tree.
extern const unsigned char FMATH_TABLE[];
extern const size_t FMATH_TABLE_SIZE;

namespace {

// The accuracy checks measure against glibc, which rounds these functions within an ulp; other C
// libraries (mingw-w64's long double sine is off by hundreds of ulps at 2000) are no reference.
// The committed table below is what every platform must reproduce.
#if defined(__GLIBC__)
#define NEED_REFERENCE_LIBRARY()
#else
#define NEED_REFERENCE_LIBRARY() GTEST_SKIP() << "this C library is not an accuracy reference"
#endif

uint32_t Bits(float f) { uint32_t b; std::memcpy(&b, &f, 4); return b; }
uint64_t Bits(double d) { uint64_t b; std::memcpy(&b, &d, 8); return b; }
float FloatOf(uint32_t b) { float f; std::memcpy(&f, &b, 4); return f; }
double DoubleOf(uint64_t b) { double d; std::memcpy(&d, &b, 8); return d; }

// Distance in representable floats (ulps) between a result and a reference; 0 when both are NaN.
double UlpsF(float got, double ref) {
  if (std::isnan(got) && std::isnan(ref)) return 0;
  float r = (float)ref;
  if (got == r) return 0;
  if (std::isinf(r) || std::isinf(got)) return 1e9;
  float ulp = std::nextafter(std::fabs(r), std::numeric_limits<float>::infinity()) - std::fabs(r);
  return std::fabs((double)got - ref) / ulp;
}
double UlpsD(double got, long double ref) {
  if (std::isnan(got) && std::isnan((double)ref)) return 0;
  double r = (double)ref;
  if (got == r) return 0;
  double ulp = std::nextafter(std::fabs(r), std::numeric_limits<double>::infinity()) - std::fabs(r);
  return (double)(std::fabs((long double)got - ref) / ulp);
}

// n inputs spread evenly over [lo, hi], both ends included.
std::vector<double> Span(double lo, double hi, int n) {
  std::vector<double> v(n);
  for (int i = 0; i < n; i++) v[i] = lo + (hi - lo) * i / (n - 1);
  return v;
}

struct Unary {
  const char *name;
  float (*mine)(float);
  double (*mineD)(double);
  double (*lib)(double);
  long double (*libL)(long double);
  double lo, hi;  // the range checked densely: the game's angles, times, decays and more
};

const Unary UNARY[] = {
    {"sin", Sin, Sin, ::sin, ::sinl, -2000, 2000},
    {"cos", Cos, Cos, ::cos, ::cosl, -2000, 2000},
    {"tan", Tan, Tan, ::tan, ::tanl, -100, 100},
    {"asin", Asin, Asin, ::asin, ::asinl, -1, 1},
    {"acos", Acos, Acos, ::acos, ::acosl, -1, 1},
    {"atan", Atan, Atan, ::atan, ::atanl, -1000, 1000},
    {"exp", Exp, Exp, ::exp, ::expl, -100, 88},
    {"log", Log, Log, ::log, ::logl, 1e-6, 1e6},
};

// A dense sweep plus the small values where relative accuracy is hardest.
std::vector<double> Inputs(const Unary &u) {
  std::vector<double> v = Span(u.lo, u.hi, 200001);
  for (double x : Span(-1e-3, 1e-3, 2001)) if (x >= u.lo && x <= u.hi) v.push_back(x);
  return v;
}

TEST(FMath, FloatFormsWithinOneUlpOfTheRoundedResult) {
  NEED_REFERENCE_LIBRARY();
  for (const Unary &u : UNARY) {
    double worst = 0, at = 0;
    for (double d : Inputs(u)) {
      float x = (float)d;
      double e = UlpsF(u.mine(x), u.lib((double)x));
      if (e > worst) { worst = e; at = x; }
    }
    std::printf("  %-6s float  [%g, %g]  max %.3f ulp (at %.9g)\n", u.name, u.lo, u.hi, worst, at);
    EXPECT_LE(worst, 1.0) << u.name << " at " << at;
  }
}

// The game takes the double forms of sin, cos, exp and pow only; the others are here for
// completeness, their quotients cost a little more.
TEST(FMath, DoubleFormsWithinThreeUlps) {
  NEED_REFERENCE_LIBRARY();
  if (sizeof(long double) <= sizeof(double)) GTEST_SKIP() << "no wider reference type here";
  for (const Unary &u : UNARY) {
    double worst = 0, at = 0;
    for (double x : Inputs(u)) {
      double e = UlpsD(u.mineD(x), u.libL((long double)x));
      if (e > worst) { worst = e; at = x; }
    }
    std::printf("  %-6s double [%g, %g]  max %.3f ulp (at %.17g)\n", u.name, u.lo, u.hi, worst, at);
    EXPECT_LE(worst, 3.0) << u.name << " at " << at;
  }
}

TEST(FMath, TwoArgumentFormsWithinOneUlp) {
  NEED_REFERENCE_LIBRARY();
  double wAtan2 = 0, wPow = 0, wHypot = 0;
  for (double a : Span(-500, 500, 601)) {
    for (double b : Span(-700, 700, 601)) {
      float y = (float)a, x = (float)b;
      wAtan2 = std::max(wAtan2, UlpsF(Atan2(y, x), ::atan2((double)y, (double)x)));
      wHypot = std::max(wHypot, UlpsF(Hypot(y, x), ::hypot((double)y, (double)x)));
    }
  }
  // Powers as the game takes them: bases 0..40, exponents -4..6 (easing curves, falloffs).
  for (double a : Span(0, 40, 801))
    for (double b : Span(-4, 6, 401)) {
      float x = (float)a, y = (float)b;
      wPow = std::max(wPow, UlpsF(Pow(x, y), ::pow((double)x, (double)y)));
    }
  std::printf("  atan2 max %.3f ulp, hypot max %.3f ulp, pow max %.3f ulp\n", wAtan2, wHypot, wPow);
  EXPECT_LE(wAtan2, 1.0);
  EXPECT_LE(wHypot, 1.0);
  EXPECT_LE(wPow, 1.0);
}

TEST(FMath, SpecialValuesFollowTheCLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { const char *what; double got, want; };
  const double pi = 3.141592653589793;
  const Case cases[] = {
      {"sin(-0)", Sin(-0.0), -0.0},
      {"cos(0)", Cos(0.0), 1.0},
      {"atan(-0)", Atan(-0.0), -0.0},
      {"atan(inf)", Atan(inf), pi / 2},
      {"atan2(0, -1)", Atan2(0.0, -1.0), pi},
      {"atan2(-0, -1)", Atan2(-0.0, -1.0), -pi},
      {"atan2(-0, 1)", Atan2(-0.0, 1.0), -0.0},
      {"atan2(0, -0)", Atan2(0.0, -0.0), pi},
      {"atan2(1, 0)", Atan2(1.0, 0.0), pi / 2},
      {"atan2(-inf, inf)", Atan2(-inf, inf), -pi / 4},
      {"atan2(1, -inf)", Atan2(1.0, -inf), pi},
      {"acos(1)", Acos(1.0), 0.0},
      {"acos(-1)", Acos(-1.0), pi},
      {"asin(-1)", Asin(-1.0), -pi / 2},
      {"exp(0)", Exp(0.0), 1.0},
      {"exp(-inf)", Exp(-inf), 0.0},
      {"exp(1000)", Exp(1000.0), inf},
      {"exp(-1000)", Exp(-1000.0), 0.0},
      {"exp(-740)", Exp(-740.0), ::exp(-740.0)},  // subnormal result
      {"log(1)", Log(1.0), 0.0},
      {"log(0)", Log(0.0), -inf},
      {"log(inf)", Log(inf), inf},
      {"log(min subnormal)", Log(4.9406564584124654e-324), ::log(4.9406564584124654e-324)},
      {"pow(nan, 0)", Pow(nan, 0.0), 1.0},
      {"pow(1, nan)", Pow(1.0, nan), 1.0},
      {"pow(-2, 3)", Pow(-2.0, 3.0), -8.0},
      {"pow(-2, 2)", Pow(-2.0, 2.0), 4.0},
      {"pow(-0, -1)", Pow(-0.0, -1.0), -inf},
      {"pow(0, -2)", Pow(0.0, -2.0), inf},
      {"pow(-0, 3)", Pow(-0.0, 3.0), -0.0},
      {"pow(0.5, inf)", Pow(0.5, inf), 0.0},
      {"pow(-1, inf)", Pow(-1.0, inf), 1.0},
      {"pow(-inf, 3)", Pow(-inf, 3.0), -inf},
      {"pow(-inf, -3)", Pow(-inf, -3.0), -0.0},
      {"hypot(-3, 4)", Hypot(-3.0, 4.0), 5.0},
      {"hypot(nan, inf)", Hypot(nan, inf), inf},
      {"hypot(1e300, 1e300)", Hypot(1e300, 1e300), ::hypot(1e300, 1e300)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << " gave " << c.got << ", want " << c.want;
  }
  const Case nans[] = {
      {"sin(inf)", Sin(inf), 0}, {"cos(nan)", Cos(nan), 0}, {"tan(-inf)", Tan(-inf), 0},
      {"asin(1.5)", Asin(1.5), 0}, {"acos(-2)", Acos(-2.0), 0}, {"log(-1)", Log(-1.0), 0},
      {"pow(-2, 0.5)", Pow(-2.0, 0.5), 0}, {"exp(nan)", Exp(nan), 0},
  };
  for (const Case &c : nans) EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
  // Float forms overflow and underflow like the float library does.
  EXPECT_EQ(Exp(89.0f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Exp(-104.0f), 0.0f);
  EXPECT_EQ(Hypot(3e38f, 3e38f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Hypot(3e-30f, 4e-30f), 5e-30f);
}

// Large angles: exact for every quadrant, deterministic far beyond the game's range.
TEST(FMath, LargeAnglesReduceAccurately) {
  NEED_REFERENCE_LIBRARY();
  double worst = 0;
  for (double x : Span(2000, 8e8, 20001)) {
    float f = (float)x;
    worst = std::max(worst, UlpsF(Sin(f), ::sin((double)f)));
    worst = std::max(worst, UlpsF(Cos(f), ::cos((double)f)));
  }
  std::printf("  sin/cos float up to 8e8: max %.3f ulp\n", worst);
  EXPECT_LE(worst, 1.0);
  EXPECT_TRUE(std::isfinite(Sin(1e300)));
  EXPECT_LE(std::fabs(Cos(3e38f)), 1.0f);
}

// ---- the portable proof: every result bit for bit as committed

// The functions of the table, by name, float forms (f) and double forms (d).
double Eval(const std::string &fn, double x, double y, bool isFloat) {
  float fx = (float)x, fy = (float)y;
  struct F1 { const char *n; float (*f)(float); double (*d)(double); };
  static const F1 one[] = {{"sin", Sin, Sin}, {"cos", Cos, Cos}, {"tan", Tan, Tan},
                           {"asin", Asin, Asin}, {"acos", Acos, Acos}, {"atan", Atan, Atan},
                           {"exp", Exp, Exp}, {"log", Log, Log}};
  for (const F1 &f : one)
    if (fn == f.n) return isFloat ? (double)f.f(fx) : f.d(x);
  if (fn == "atan2") return isFloat ? (double)Atan2(fx, fy) : Atan2(x, y);
  if (fn == "pow") return isFloat ? (double)Pow(fx, fy) : Pow(x, y);
  if (fn == "hypot") return isFloat ? (double)Hypot(fx, fy) : Hypot(x, y);
  ADD_FAILURE() << "unknown function " << fn;
  return 0;
}

// Inputs of the table: a fixed integer sequence, so the table can be regenerated anywhere.
std::vector<std::pair<double, double>> TableInputs(const std::string &fn) {
  std::vector<std::pair<double, double>> v;
  uint32_t s = 12345;
  auto next = [&s]() { s ^= s << 13; s ^= s >> 17; s ^= s << 5; return (double)(s & 0xFFFFFF) / 16777215.0; };
  double lo = -40, hi = 40;
  if (fn == "asin" || fn == "acos") { lo = -1; hi = 1; }
  if (fn == "log" || fn == "pow") { lo = 0; hi = 60; }
  if (fn == "exp") { lo = -90; hi = 90; }
  for (int i = 0; i < 120; i++) {
    double a = next(), b = next();
    double x = lo + (hi - lo) * a, y = (fn == "pow") ? -5 + 10 * b : -40 + 80 * b;
    v.push_back({x, y});
  }
  return v;
}

const char *const TABLE_FUNCS[] = {"sin", "cos", "tan", "asin", "acos", "atan", "exp", "log", "atan2", "pow", "hypot"};

// Regenerates the table (then rebuild):
//   GROMBY_WRITE_FMATH_TABLE=tests/data/fmath_bits.txt build/test_platform --gtest_filter='FMath.Every*'
TEST(FMath, EveryBitMatchesTheCommittedTable) {
  if (const char *path = std::getenv("GROMBY_WRITE_FMATH_TABLE")) {
    std::ofstream out(path);
    out << "# function form x y result (hex bits); written by test_fmath, checked by every build\n";
    char line[160];
    for (const char *fn : TABLE_FUNCS)
      for (auto [x, y] : TableInputs(fn)) {
        float fx = (float)x, fy = (float)y;
        std::snprintf(line, sizeof line, "%s f %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", fn, Bits(fx), Bits(fy),
                      Bits((float)Eval(fn, fx, fy, true)));
        out << line;
        std::snprintf(line, sizeof line, "%s d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", fn, Bits(x), Bits(y),
                      Bits(Eval(fn, x, y, false)));
        out << line;
      }
    GTEST_SKIP() << "wrote " << path;
  }
  std::istringstream in(std::string((const char *)FMATH_TABLE, FMATH_TABLE_SIZE));
  std::string text;
  int checked = 0, wrong = 0;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream ls(text);
    std::string fn, form, xs, ys, rs;
    ls >> fn >> form >> xs >> ys >> rs;
    bool isFloat = form == "f";
    uint64_t xb = std::strtoull(xs.c_str(), nullptr, 16), yb = std::strtoull(ys.c_str(), nullptr, 16);
    uint64_t rb = std::strtoull(rs.c_str(), nullptr, 16);
    double x = isFloat ? (double)FloatOf((uint32_t)xb) : DoubleOf(xb);
    double y = isFloat ? (double)FloatOf((uint32_t)yb) : DoubleOf(yb);
    double r = Eval(fn, x, y, isFloat);
    uint64_t got = isFloat ? Bits((float)r) : Bits(r);
    if (got != rb && ++wrong <= 10) ADD_FAILURE() << text << ": got " << std::hex << got;
    checked++;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, 0) << "the table is empty";
}

// A few results spelled out here too, so a damaged table cannot hide a change.
TEST(FMath, PinnedBits) {
  EXPECT_EQ(Bits(Sin(1.0f)), 0x3f576aa4u);   // 0.841470957
  EXPECT_EQ(Bits(Cos(1.0f)), 0x3f0a5140u);   // 0.540302277
  EXPECT_EQ(Bits(Atan2(1.0f, -2.0f)), 0x402b6374u);  // 2.67794514
  EXPECT_EQ(Bits(Exp(1.0f)), 0x402df854u);   // e
  EXPECT_EQ(Bits(Pow(2.0f, 0.5f)), 0x3fb504f3u);  // sqrt 2
  EXPECT_EQ(Bits(Sin(1.0)), 0x3feaed548f090ceeull);
  EXPECT_EQ(Bits(Exp(-0.001)), 0x3feff7cfe56f1a9eull);
}

}  // namespace
