// The game's elementary functions, the same bits on every platform.
//
// C libraries round sin, exp, pow and the rest each in their own way, so a replay recorded on
// one platform would drift on another. These use only IEEE-754 +, -, *, / and square root,
// evaluated in the order written: with -ffp-contract=off every conforming compiler and CPU gives
// the same result.
//
// Each function is computed in double: range reduction to a small interval, then a Taylor
// polynomial long enough that its truncation lies far below one double ulp there. The double
// results are within about two ulp; the float forms round them once and land within one ulp
// of the correctly rounded float (README, "One maths": the measured table).
#include "platform/platform.h"

#include <cstring>

namespace {

// pi/2 in four pieces, the first three of 24 significant bits: k * piece is exact for |k| < 2^29,
// so angles up to about 8e8 are reduced with some 120 bits of pi.
constexpr double PIO2_1 = 1.5707963705062866;       // 0x1.921fb6p+0
constexpr double PIO2_2 = -4.371138828673793e-08;   // -0x1.777a5cp-25
constexpr double PIO2_3 = -1.7151245100058819e-15;  // -0x1.ee59dap-50
constexpr double PIO2_4 = 1.0562999066987428e-23;   // 0x1.98a2e03707345p-77
constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double PI = 3.141592653589793;
constexpr double PI_LO = 1.2246467991473532e-16;   // pi - PI
constexpr double PIO2 = 1.5707963267948966;
constexpr double PIO2_LO = 6.123233995736766e-17;
constexpr double PIO4 = 0.7853981633974483;
constexpr double PIO6 = 0.5235987755982989;
constexpr double PIO6_LO = -5.360408832255455e-17;
constexpr double SQRT3 = 1.7320508075688772;
constexpr double TAN_PI_12 = 0.2679491924311227;
constexpr double SQRT2 = 1.4142135623730951;
// ln 2 with 32 significant bits in the high part: k * LN2_HI is exact for every exponent k.
constexpr double LN2_HI = 0.6931471806019545;
constexpr double LN2_LO = -4.2009150726810846e-11;
constexpr double INV_LN2 = 1.4426950408889634;
constexpr double INF = __builtin_huge_val();

double NaN() { return INF - INF; }
bool IsNaN(double x) { return x != x; }
bool IsInf(double x) { return x == INF || x == -INF; }
double Abs(double x) { return x < 0 ? -x : (x == 0 ? 0.0 : x); }
bool SignBit(double x) {
  uint64_t b;
  std::memcpy(&b, &x, 8);
  return (b >> 63) != 0;
}
double CopySign(double m, double s) { return SignBit(s) != SignBit(m) ? -m : m; }

// Round to the nearest integer (ties to even); values of 2^52 and more are integers already.
double RoundNear(double v) {
  constexpr double BIG = 6755399441055744.0;  // 1.5 * 2^52
  if (!(Abs(v) < 4503599627370496.0)) return v;
  return v >= 0 ? (v + BIG) - BIG : (v - BIG) + BIG;
}

// 2^k as a double, for -1022 <= k <= 1023.
double Pow2(int k) {
  uint64_t b = (uint64_t)(k + 1023) << 52;
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

// sin and cos of r, |r| <= pi/4 (a little more is fine): Taylor to r^17 and r^16.
double KernelSin(double r) {
  double z = r * r;
  double p = 2.8114572543455206e-15;
  p = -7.647163731819816e-13 + z * p;
  p = 1.6059043836821613e-10 + z * p;
  p = -2.505210838544172e-08 + z * p;
  p = 2.7557319223985893e-06 + z * p;
  p = -0.0001984126984126984 + z * p;
  p = 0.008333333333333333 + z * p;
  p = -0.16666666666666666 + z * p;
  return r + r * z * p;
}

double KernelCos(double r) {
  double z = r * r;
  double p = -1.5619206968586225e-16;
  p = 4.779477332387385e-14 + z * p;
  p = -1.1470745597729725e-11 + z * p;
  p = 2.08767569878681e-09 + z * p;
  p = -2.755731922398589e-07 + z * p;
  p = 2.48015873015873e-05 + z * p;
  p = -0.001388888888888889 + z * p;
  p = 0.041666666666666664 + z * p;
  double h = 0.5 * z;
  double w = 1.0 - h;
  // The rounding error of 1 - h, recovered exactly, keeps cos within an ulp near pi/4.
  return w + (((1.0 - w) - h) + z * z * p);
}

// k mod 4 in 0..3 of an integer-valued k: (k - 1.5) / 4 never lies halfway, so rounding it gives
// floor(k / 4).
int Quadrant(double k) { return (int)(k - 4.0 * RoundNear((k - 1.5) * 0.25)) & 3; }

// x = k * pi/2 + r with |r| <= about pi/4; returns the quadrant k mod 4. Angles beyond 8e8, where
// the pieces stop being exact, are first brought down in steps that each shrink them by about
// 2^52: such angles mean nothing in a game, but they come out finite and the same everywhere.
int Reduce(double x, double *r) {
  if (Abs(x) <= PIO4) { *r = x; return 0; }
  int quad = 0;
  while (Abs(x) > 8e8) {
    double k = RoundNear(x * TWO_OVER_PI);
    x = ((x - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
    quad += Quadrant(k);
  }
  double k = RoundNear(x * TWO_OVER_PI);
  double a = (x - k * PIO2_1) - k * PIO2_2;
  double w = k * PIO2_3;
  double hi = a - w;
  double e = ((a - hi) - w) - k * PIO2_4;  // what the last subtraction lost, and the last piece
  *r = hi + e;
  return (quad + Quadrant(k)) & 3;
}

// atan(a) for 0 <= a <= 1.
double AtanUnit(double a) {
  double off = 0, off_lo = 0, t = a;
  if (a > TAN_PI_12) {  // atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3))
    t = (a * SQRT3 - 1.0) / (a + SQRT3);
    off = PIO6;
    off_lo = PIO6_LO;
  }
  double z = t * t;  // <= 0.0718: the series below is exact to far beyond a double
  double p = -0.03225806451612903;
  p = 0.034482758620689655 + z * p;
  p = -0.037037037037037035 + z * p;
  p = 0.04 + z * p;
  p = -0.043478260869565216 + z * p;
  p = 0.047619047619047616 + z * p;
  p = -0.05263157894736842 + z * p;
  p = 0.058823529411764705 + z * p;
  p = -0.06666666666666667 + z * p;
  p = 0.07692307692307693 + z * p;
  p = -0.09090909090909091 + z * p;
  p = 0.1111111111111111 + z * p;
  p = -0.14285714285714285 + z * p;
  p = 0.2 + z * p;
  p = -0.3333333333333333 + z * p;
  return off + (off_lo + (t + t * z * p));
}

}  // namespace

double Sin(double x) {
  if (IsNaN(x) || IsInf(x)) return NaN();
  if (x == 0) return x;  // keeps the sign of zero
  double r;
  switch (Reduce(x, &r)) {
    case 0: return KernelSin(r);
    case 1: return KernelCos(r);
    case 2: return -KernelSin(r);
    default: return -KernelCos(r);
  }
}

double Cos(double x) {
  if (IsNaN(x) || IsInf(x)) return NaN();
  double r;
  switch (Reduce(x, &r)) {
    case 0: return KernelCos(r);
    case 1: return -KernelSin(r);
    case 2: return -KernelCos(r);
    default: return KernelSin(r);
  }
}

double Tan(double x) {
  if (IsNaN(x) || IsInf(x)) return NaN();
  if (x == 0) return x;
  double r;
  int q = Reduce(x, &r);
  double s = KernelSin(r), c = KernelCos(r);
  return (q & 1) ? -c / s : s / c;
}

double Atan(double x) {
  if (IsNaN(x)) return x;
  double a = Abs(x), r;
  if (a > 1.0) r = PIO2 + (PIO2_LO - AtanUnit(1.0 / a));  // 1/inf = 0 gives pi/2
  else r = AtanUnit(a);
  return x < 0 ? -r : (x == 0 ? x : r);
}

double Atan2(double y, double x) {
  if (IsNaN(x) || IsNaN(y)) return x + y;
  if (y == 0) {
    if (x > 0 || (x == 0 && !SignBit(x))) return y;  // +-0
    return CopySign(PI, y);
  }
  if (x == 0) return CopySign(PIO2, y);
  if (IsInf(x)) {
    if (IsInf(y)) return CopySign(x > 0 ? PIO4 : 3.0 * PIO4, y);
    return x > 0 ? CopySign(0.0, y) : CopySign(PI, y);
  }
  if (IsInf(y)) return CopySign(PIO2, y);
  double a = Atan(Abs(y) / Abs(x));
  if (x < 0) a = PI + (PI_LO - a);
  return CopySign(a, y);
}

double Asin(double x) {
  if (IsNaN(x) || Abs(x) > 1.0) return NaN();
  return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (IsNaN(x) || Abs(x) > 1.0) return NaN();
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (IsNaN(x)) return x;
  if (x > 709.782712893384) return INF;
  if (x < -745.1332191019412) return 0.0;
  double k = RoundNear(x * INV_LN2);
  double r = (x - k * LN2_HI) - k * LN2_LO;  // |r| <= 0.347
  double p = 1.6059043836821613e-10;
  p = 2.08767569878681e-09 + r * p;
  p = 2.505210838544172e-08 + r * p;
  p = 2.755731922398589e-07 + r * p;
  p = 2.7557319223985893e-06 + r * p;
  p = 2.48015873015873e-05 + r * p;
  p = 0.0001984126984126984 + r * p;
  p = 0.001388888888888889 + r * p;
  p = 0.008333333333333333 + r * p;
  p = 0.041666666666666664 + r * p;
  p = 0.16666666666666666 + r * p;
  p = 0.5 + r * p;
  p = 1.0 + r * p;
  p = 1.0 + r * p;
  int ki = (int)k;
  if (ki > 1023) return p * Pow2(1023) * 2.0;
  if (ki < -1022) return p * Pow2(ki + 600) * Pow2(-600);  // one rounding into the subnormals
  return p * Pow2(ki);
}

double Log(double x) {
  if (IsNaN(x) || x < 0) return NaN();
  if (x == 0) return -INF;
  if (IsInf(x)) return x;
  int e = 0;
  if (x < 2.2250738585072014e-308) { x *= 18014398509481984.0; e = -54; }  // subnormal: * 2^54
  uint64_t b;
  std::memcpy(&b, &x, 8);
  e += (int)((b >> 52) & 0x7ff) - 1023;
  b = (b & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL;
  double m;
  std::memcpy(&m, &b, 8);  // x = m * 2^e, 1 <= m < 2
  if (m > SQRT2) { m *= 0.5; e += 1; }
  double f = (m - 1.0) / (m + 1.0);  // |f| <= 0.1716
  double s = f * f;
  double p = 0.043478260869565216;
  p = 0.047619047619047616 + s * p;
  p = 0.05263157894736842 + s * p;
  p = 0.058823529411764705 + s * p;
  p = 0.06666666666666667 + s * p;
  p = 0.07692307692307693 + s * p;
  p = 0.09090909090909091 + s * p;
  p = 0.1111111111111111 + s * p;
  p = 0.14285714285714285 + s * p;
  p = 0.2 + s * p;
  p = 0.3333333333333333 + s * p;
  double lm = 2.0 * f + 2.0 * f * s * p;
  double de = (double)e;
  return de * LN2_HI + (de * LN2_LO + lm);
}

double Pow(double x, double y) {
  if (y == 0 || x == 1.0) return 1.0;
  if (IsNaN(x) || IsNaN(y)) return x + y;
  bool yInt = RoundNear(y) == y;
  bool yOdd = yInt && Abs(y) < 9007199254740992.0 && RoundNear(y * 0.5) != y * 0.5;
  if (IsInf(y)) {
    double a = Abs(x);
    if (a == 1.0) return 1.0;
    return (a > 1.0) == (y > 0) ? INF : 0.0;
  }
  if (x == 0) {
    if (y > 0) return yOdd ? x : 0.0;
    return yOdd ? CopySign(INF, x) : INF;
  }
  if (IsInf(x)) {
    if (x > 0) return y > 0 ? INF : 0.0;
    double m = y > 0 ? INF : 0.0;
    return yOdd ? -m : m;
  }
  if (x < 0 && !yInt) return NaN();
  if (yInt && Abs(y) <= 32) {  // small whole powers by squaring: exact whenever the result fits
    double b = x, r = 1.0;
    for (int n = (int)Abs(y); n > 0; n >>= 1) {
      if (n & 1) r *= b;
      b *= b;
    }
    return y < 0 ? 1.0 / r : r;
  }
  double r = Exp(y * Log(Abs(x)));
  return (x < 0 && yOdd) ? -r : r;
}

double Hypot(double x, double y) {
  if (IsInf(x) || IsInf(y)) return INF;
  if (IsNaN(x) || IsNaN(y)) return x + y;
  double a = Abs(x), b = Abs(y);
  if (a < b) { double t = a; a = b; b = t; }
  if (a == 0) return 0.0;
  double r = b / a;
  return a * std::sqrt(1.0 + r * r);
}

// ---- float forms
// A float result needs far fewer terms than a double one: these polynomials stop where their
// truncation is below 2^-44 relative, some 2^20 times under half a float ulp, and the result is
// rounded once. They run in the game's hot paths (drawing calls sine and cosine thousands of
// times a frame), so the common ranges take a short, nearly branch-free way.

namespace {

// sin and cos of r, |r| <= pi/4 and a little more: Taylor to r^13 and r^14.
double KernelSinF(double r) {
  double z = r * r;
  double p = 1.6059043836821613e-10;
  p = -2.505210838544172e-08 + z * p;
  p = 2.7557319223985893e-06 + z * p;
  p = -0.0001984126984126984 + z * p;
  p = 0.008333333333333333 + z * p;
  p = -0.16666666666666666 + z * p;
  return r + r * z * p;
}

double KernelCosF(double r) {
  double z = r * r;
  double p = -1.1470745597729725e-11;
  p = 2.08767569878681e-09 + z * p;
  p = -2.755731922398589e-07 + z * p;
  p = 2.48015873015873e-05 + z * p;
  p = -0.001388888888888889 + z * p;
  p = 0.041666666666666664 + z * p;
  return 1.0 - 0.5 * z + z * z * p;
}

// x = k * pi/2 + r for |x| < 8e8; returns k mod 4. 1.5 * 2^52 added to x * 2/pi rounds it to an
// integer whose low bits are k's in two's complement, whatever its sign.
int ReduceF(double x, double *r) {
  double t = x * TWO_OVER_PI + 6755399441055744.0;
  uint64_t b;
  std::memcpy(&b, &t, 8);
  double k = t - 6755399441055744.0;
  double a = (x - k * PIO2_1) - k * PIO2_2;
  double w = k * PIO2_3;
  double hi = a - w;
  *r = hi + (((a - hi) - w) - k * PIO2_4);
  return (int)(b & 3);
}

// atan(a) for 0 <= a <= 1, the series to t^23.
double AtanUnitF(double a) {
  double off = 0, t = a;
  if (a > TAN_PI_12) {
    t = (a * SQRT3 - 1.0) / (a + SQRT3);
    off = PIO6;
  }
  double z = t * t;
  double p = -0.043478260869565216;
  p = 0.047619047619047616 + z * p;
  p = -0.05263157894736842 + z * p;
  p = 0.058823529411764705 + z * p;
  p = -0.06666666666666667 + z * p;
  p = 0.07692307692307693 + z * p;
  p = -0.09090909090909091 + z * p;
  p = 0.1111111111111111 + z * p;
  p = -0.14285714285714285 + z * p;
  p = 0.2 + z * p;
  p = -0.3333333333333333 + z * p;
  return off + (t + t * z * p);
}

}  // namespace

float Sin(float xf) {
  double x = xf;
  if (std::fabs(x) <= PIO4) return (float)KernelSinF(x);  // keeps the sign of zero
  if (!(std::fabs(x) < 8e8)) return (float)Sin(x);       // NaN, infinities, huge angles
  double r;
  switch (ReduceF(x, &r)) {
    case 0: return (float)KernelSinF(r);
    case 1: return (float)KernelCosF(r);
    case 2: return (float)-KernelSinF(r);
    default: return (float)-KernelCosF(r);
  }
}

float Cos(float xf) {
  double x = xf;
  if (std::fabs(x) <= PIO4) return (float)KernelCosF(x);
  if (!(std::fabs(x) < 8e8)) return (float)Cos(x);
  double r;
  switch (ReduceF(x, &r)) {
    case 0: return (float)KernelCosF(r);
    case 1: return (float)-KernelSinF(r);
    case 2: return (float)-KernelCosF(r);
    default: return (float)KernelSinF(r);
  }
}

float Tan(float x) { return (float)Tan((double)x); }
float Asin(float x) { return (float)Asin((double)x); }
float Acos(float x) { return (float)Acos((double)x); }
float Atan(float xf) {
  double x = xf, a = std::fabs(x);
  if (!(a <= 1e30)) return (float)Atan(x);  // NaN, infinities
  double r = a > 1.0 ? PIO2 - AtanUnitF(1.0 / a) : AtanUnitF(a);
  return (float)(x < 0 ? -r : (x == 0 ? x : r));
}

float Atan2(float yf, float xf) {
  double y = yf, x = xf, ax = std::fabs(x), ay = std::fabs(y);
  // Zeros, infinities and NaN take the double form's careful way.
  if (!(ax > 0 && ay > 0 && ax < INF && ay < INF)) return (float)Atan2(y, x);
  double a = ay > ax ? PIO2 - AtanUnitF(ax / ay) : AtanUnitF(ay / ax);
  if (x < 0) a = PI - a;
  return (float)(y < 0 ? -a : a);
}

float Exp(float xf) {
  double x = xf;
  if (!(std::fabs(x) < 87.0)) return (float)Exp(x);  // near and past the float range, NaN
  double t = x * INV_LN2 + 6755399441055744.0;
  double k = t - 6755399441055744.0;
  double r = (x - k * LN2_HI) - k * LN2_LO;  // |r| <= 0.347: Taylor to r^11
  double p = 2.505210838544172e-08;
  p = 2.755731922398589e-07 + r * p;
  p = 2.7557319223985893e-06 + r * p;
  p = 2.48015873015873e-05 + r * p;
  p = 0.0001984126984126984 + r * p;
  p = 0.001388888888888889 + r * p;
  p = 0.008333333333333333 + r * p;
  p = 0.041666666666666664 + r * p;
  p = 0.16666666666666666 + r * p;
  p = 0.5 + r * p;
  p = 1.0 + r * p;
  p = 1.0 + r * p;
  return (float)(p * Pow2((int)k));
}

float Log(float x) { return (float)Log((double)x); }
float Pow(float x, float y) { return (float)Pow((double)x, (double)y); }
// The squares of floats are exact in double and cannot overflow there: one rounded sum, one root.
float Hypot(float x, float y) {
  double a = x, b = y;
  return (float)std::sqrt(a * a + b * b);
}
