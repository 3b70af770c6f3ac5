// Synthesis of the 19 effects and the music loop. The game ships no audio files; every
// noise sample is one draw of the shared generator, so the order below is fixed.
#include "sound/sound.h"
#include "world/random.h"
#include <algorithm>
#include <cmath>

namespace {
// Tone and Decay repeat this rate as a literal, and the fixed sample counts below assume it (30000
// samples last 0.68 s), so it cannot be changed here alone.
constexpr float RATE = 44100.0f;
constexpr float PI = 3.14159265358979f;

// Each call advances the shared generator; adding or dropping one shifts every later draw.
float Noise() { return 2.0f * Rf(0, 1) - 1.0f; }

// One-pole low-pass: s += (x - s) * k.
struct Lp {
  // With k near 0 the state barely follows the input (dark); with k = 1 the input passes unchanged
  // (bright).
  float s = 0;
  float operator()(float x, float k) { s += (x - s) * k; return s; }
};

// Phase accumulator in cycles, advanced by f/44100 per sample and wrapped to 0..1.
struct Ph {
  float p = 0;
  float operator()(float f) {
    p += f / RATE;
    // The wrap keeps p small, so a long sound loses no float precision in its phase.
    p -= std::floor(p);
    return p;
  }
};

float Sin2Pi(float x) { return Sin(2.0f * PI * x); }

// Start-up cost: about two million samples are built before the first frame, so steady tones
// and decays are stepped from sample to sample instead of calling sin and exp for each.

// sin(w * j) for j = 0, 1, 2, ...: a unit vector turned by w per call. Kept in double, the
// drift over the longest sound stays far below one 16-bit step.
struct Sine {
  double s, c, sw, cw;
  explicit Sine(double w) : s(0), c(1), sw(Sin(w)), cw(Cos(w)) {}
  float operator()() {
    float v = (float)s;
    // The old s is still needed to turn c, so the new one waits in ns.
    double ns = s * cw + c * sw;
    c = c * cw - s * sw;
    s = ns;
    return v;
  }
};
// sin(2 pi f t) with t = j / 44100.
Sine Tone(double f) { return Sine(2.0 * 3.14159265358979323846 * f / 44100.0); }

// exp(-k t) for t = j / 44100, j = 0, 1, 2, ...
struct Decay {
  double v = 1, r;
  explicit Decay(double k) : r(Exp(-k / 44100.0)) {}
  float operator()() {
    // Returned before the step, so the first sample gets exactly 1. Decay(7) falls to 1/e after
    // 1/7 s.
    float x = (float)v;
    v *= r;
    return x;
  }
};

// tanh through one exp (several times cheaper than tanhf); off by a few 1e-8 at most.
float Tanh(float x) {
  // tanh is within 4e-8 of 1 here, and the early return keeps e from overflowing, where the
  // quotient would become infinity over infinity.
  if (x > 9.0f) return 1.0f;
  if (x < -9.0f) return -1.0f;
  float e = Exp(2.0f * x);
  return (e - 1.0f) / (e + 1.0f);
}

void Clang(std::vector<float> &o) {
  const float f[6] = {311, 577, 1123, 1847, 2663, 3911};
  o.resize(30000);
  Sine tone[6] = {Tone(f[0]), Tone(f[1]), Tone(f[2]), Tone(f[3]), Tone(f[4]), Tone(f[5])};
  Decay ring[6] = {Decay(5), Decay(8), Decay(11), Decay(14), Decay(17), Decay(20)};  // 5 + 3k
  Decay click(90);
  for (int j = 0; j < 30000; j++) {
    float sum = 0;
    // Tones and rings step themselves, so each is called once per sample. Higher partials are
    // weaker, down to 1/3.5, and die sooner.
    for (int k = 0; k < 6; k++) sum += tone[k]() * ring[k]() / (1.0f + 0.5f * k);
    o[j] = 0.8f * Tanh(0.8f * Noise() * click() + 0.7f * sum);
  }
}

void Crunch(std::vector<float> &o) {
  o.resize(28000);
  Lp lp;
  float a = 0;
  Sine hum(439.823 / RATE);
  Decay fade(7);
  for (int j = 0; j < 28000; j++) {
    // A new random loudness about every 20 ms makes the crackle. Sample 0 sets the first one, and
    // this draw precedes that sample's noise draw.
    if (j % 900 == 0) a = 0.15f + 0.85f * Rf(0, 1);
    float s = lp(Noise(), 0.3f);
    o[j] = 0.9f * Tanh((2.4f * s + 0.8f * hum()) * a * fade());
  }
}

void Shatter(std::vector<float> &o) {
  // Zeroed because the pings are added on top of each other and the caller may pass a used buffer.
  o.assign(36000, 0.0f);
  for (int k = 0; k < 26; k++) {
    // At most 22000, so a ping ends by sample 28000 and needs no bounds check.
    int start = (int)(Rnd() % 22001u);
    float freq = 2600.0f + 6400.0f * Rf(0, 1);
    float amp = 0.08f + 0.22f * Rf(0, 1);
    Sine ping = Tone(freq);
    Decay fade(RATE / 900.0);
    for (int j = 0; j < 6000; j++) o[start + j] += amp * ping() * fade();
  }
}

void Whoosh(std::vector<float> &o) {
  o.resize(24000);
  Lp lp;
  // Half a turn over the whole sound: 0, up to 1, back to 0. It drives both loudness and filter
  // brightness.
  Sine swell(PI / 24000.0);
  for (int j = 0; j < 24000; j++) {
    float e = swell();
    float s = lp(Noise(), 0.03f + 0.27f * e);
    o[j] = 1.8f * e * s;
  }
}

void Roar(std::vector<float> &o) {
  o.resize(66000);
  Lp l3, l4;
  Ph ph;
  Sine arc(PI / 66000.0), wobble(37.0 / RATE);
  for (int j = 0; j < 66000; j++) {
    float v = j / 66000.0f, sv = arc();
    // Glides from about 92 Hz to 137 Hz and back, with a random jitter of up to 5 Hz drawn before
    // the noise in s3.
    float f = 92.0f + 45.0f * sv + 7.0f * wobble() + (10.0f * Rf(0, 1) - 5.0f);
    float p = ph(f);
    float s3 = l3((0.6f * Rf(0, 1) - 0.3f) + (2.0f * p - 1.0f), 0.06f + 0.06f * sv);
    float s4 = l4(s3, 0.18f);
    o[j] = 0.6f * std::min(1.0f, 5.0f * v) * std::min(1.0f, 3.0f * (1.0f - v)) * Tanh(1.6f * s4 + 2.0f * s3);
  }
}

void PowerUp(std::vector<float> &o) {
  o.resize(37485);
  Ph pa, pb;
  Lp ln, lb;
  for (int j = 0; j < 37485; j++) {
    float d = j / 37485.0f;
    float f = 60.0f + 270.0f * d * d;
    // Slightly more than an octave above, so the two tones drift slowly against each other.
    float a = pa(f), b = pb(2.005f * f);
    float na = ln(Noise(), 0.04f);
    float B = lb(0.18f * Sin2Pi(b) * d + 0.8f * Sin2Pi(a) + 0.5f * na * d, 0.35f);
    o[j] = 0.32f * B * std::min(1.0f, 3.0f * d) * std::min(1.0f, 10.0f * (1.0f - d));
  }
}

void Siren(std::vector<float> &o) {
  o.resize(44100);
  Ph ph;
  Sine sweep = Tone(2);
  for (int j = 0; j < 44100; j++) {
    float t = j / RATE;
    // The sweep runs twice a second, between 480 and 960 Hz.
    float p = ph(720.0f + 240.0f * sweep());
    o[j] = 0.16f * (0.85f * Sin2Pi(p) + 0.1f * Sin(4.0f * PI * p)) * std::min(1.0f, 20.0f * t) *
           std::min(1.0f, 20.0f * (1.0f - t));
  }
}

void Hum(std::vector<float> &o) {
  o.resize(66150);
  Ph pa, pb;
  Lp ln, lh;
  Sine va(31.0 / RATE), vb(47.0 / RATE), vm(60.0 / RATE);
  for (int j = 0; j < 66150; j++) {
    float t = j / RATE, r = j / 66150.0f;
    float a = pa(72.0f + 4.0f * va()), b = pb(145.0f + 6.0f * vb());
    float na = ln(Noise(), 0.06f);
    // A 440 Hz tone whose phase sways by up to 2 radians.
    float osc = Sin(2764.6016f * t + 2.0f * vm());
    float h = lh(0.9f * Sin2Pi(a) + 0.45f * Sin2Pi(b) + 1.1f * na + 0.05f * osc, 0.3f);
    // Fades over the first and last 1/60 of the sound, 25 ms each.
    o[j] = 0.5f * Tanh(0.9f * h) * std::min(1.0f, 60.0f * r) * std::min(1.0f, 60.0f * (1.0f - r));
  }
}

void Squeak(std::vector<float> &o) {
  o.resize(12000);
  Ph ph;
  Sine arc(PI / 12000.0);
  for (int j = 0; j < 12000; j++) {
    float e = arc();
    // Pitch and loudness share the arc: 620 Hz up to 1520 Hz and back.
    o[j] = 0.6f * e * Sin2Pi(ph(620.0f + 900.0f * e));
  }
}

void Chime(std::vector<float> &o) {
  o.resize(26000);
  Sine lo(6207.787 / RATE), hi(8287.521 / RATE);
  Decay fade(6);
  for (int j = 0; j < 26000; j++) {
    float t = j / RATE;
    // Both notes advance on every sample, though only one is heard; the switch from 988 to 1319 Hz
    // comes at 0.09 s.
    float a = lo(), b = hi();
    float tone = t < 0.09f ? a : b;
    o[j] = 0.45f * tone * fade();
  }
}
} // namespace

void SynBoom(std::vector<float> &out, float len, float base, float gain) {
  int n = (int)std::floor(RATE * len);
  out.resize(n);
  Lp lp;
  float ph = 0;
  // Dividing by len makes every boom end at the same level, e^-3.2 or about 0.04, whatever its
  // length.
  Decay denv(3.2 / len), dsweep(18), dnoise(7);
  for (int j = 0; j < n; j++) {
    float t = j / RATE;
    float env = denv(), sweep = dsweep();
    // Phase in radians; with base 34 the pitch drops from 124 Hz toward 34 Hz.
    ph += (90.0f * sweep + base) * 2.0f * PI / RATE;
    float tone = Sin(ph);
    float k = 0.28f - 0.26f * std::min(1.0f, 4.0f * t); // bright at first, dark after 0.25 s
    float s = lp(Noise(), k);
    // The gain sits inside Tanh, so a larger one adds saturation more than peak level.
    out[j] = 0.95f * Tanh((1.8f * s * dnoise() + 1.1f * tone + 0.8f * s) * env * gain);
  }
}

void SynShort(std::vector<float> &out, float len, float k, float decay, float tone) {
  int n = (int)std::floor(RATE * len);
  out.resize(n);
  Lp lp;
  Sine osc = Tone(tone);
  Decay fade(decay);
  for (int j = 0; j < n; j++) {
    float e = 2.2f * lp(Noise(), k);
    // A tone of 0 means noise only.
    float g = tone > 0 ? 1.2f * osc() : 0.0f;
    out[j] = 0.9f * Tanh(fade() * (e + g));
  }
}

void SynthEffect(int id, std::vector<float> &o) {
  switch (id) {
  case SFX_BIG_BOOM: SynBoom(o, 1.7f, 34, 2.2f); break;
  case SFX_THUMP: SynBoom(o, 0.4f, 52, 1.5f); break;
  case SFX_CLANG: Clang(o); break;
  case SFX_CRUNCH: Crunch(o); break;
  case SFX_GLASS: Shatter(o); break;
  case SFX_WHOOSH: Whoosh(o); break;
  case SFX_ROAR: Roar(o); break;
  case SFX_EXPLOSION: SynBoom(o, 1.2f, 48, 3.2f); break;
  case SFX_PUNCH: SynShort(o, 0.18f, 0.25f, 24, 92); break;
  case SFX_GUNSHOT: SynShort(o, 0.08f, 0.8f, 50, 0); break;
  case SFX_LAUNCH: SynShort(o, 0.45f, 0.12f, 5, 0); break;
  case SFX_POWER_UP: PowerUp(o); break;
  case SFX_HUGE_BOOM: SynBoom(o, 3.4f, 28, 2.6f); break;
  case SFX_POP: SynBoom(o, 0.14f, 70, 1.2f); break;
  case SFX_HISS: SynShort(o, 0.5f, 0.6f, 6, 0); break;
  case SFX_SIREN: Siren(o); break;
  case SFX_HUM: Hum(o); break;
  case SFX_SQUEAK: Squeak(o); break;
  case SFX_CHIME: Chime(o); break;
  // An unknown id yields no samples, not the previous effect's.
  default: o.clear(); break;
  }
}

void SynthMusic(std::vector<float> &o) {
  // Four bars of four beats: 16 * BEAT * RATE, rounded down.
  constexpr int LEN = 358779;
  constexpr float BEAT = 0.5084746f;
  static const float BASS[16] = {55, 55, 0, 55, 65.4f, 0, 55, 0, 49, 49, 0, 49, 41.2f, 0, 46.2f, 49};
  o.assign(LEN, 0.0f);
  for (int b = 0; b < 4; b++) {
    for (int s = 0; s < 16; s++) {
      // Steps are quarter beats, so bar 1, step 4 starts 5 beats in, at sample 112118.
      int start = (int)std::floor((4.0f * b * BEAT + 0.25f * s * BEAT) * RATE);
      float f = BASS[s];
      if (b == 3 && s >= 8) f *= 1.19f; // the turnaround of the last bar
      // A 0 in BASS is a rest.
      if (f > 0) {
        Ph ph;
        // Notes last 5157 samples of a step's roughly 5605, leaving a gap; the closing fade
        // reaches zero just there.
        for (int j = 0; j < 5157 && start + j < LEN; j++) {
          float t = j / RATE, p = ph(f);
          o[start + j] += 0.3f * Tanh(3.5f * (2.0f * p - 1.0f + (p < 0.5f ? 0.6f : -0.6f))) *
                          std::min(1.0f, 200.0f * t) * std::min(1.0f, 60.0f * (0.116949156f - t));
        }
      }
      Decay hat(60);
      // Hits running past the end are cut, not wrapped to the start. This noise is drawn before
      // the snare's on the same step.
      for (int j = 0; j < 2205 && start + j < LEN; j++) o[start + j] += 0.14f * Noise() * hat();
      if (s == 0 || s == 3 || s == 7 || s == 10 || (b == 3 && s == 14)) {
        Ph ph;
        Decay drop(34), fade(7);
        for (int j = 0; j < 13230 && start + j < LEN; j++) {
          // The kick falls from 186 Hz toward 46 Hz.
          float f = 46.0f + 140.0f * drop();
          o[start + j] += 1.1f * Sin2Pi(ph(f)) * fade();
        }
      }
      // Beats two and four of the bar.
      if (s == 4 || s == 12) {
        Lp lp;
        Sine body(1231.5044 / RATE);
        Decay fade(15);
        for (int j = 0; j < 11025 && start + j < LEN; j++) {
          float n = lp(Noise(), 0.55f);
          o[start + j] += 0.65f * (0.4f * body() + n) * fade();
        }
      }
    }
  }
  // The summed layers can exceed 1; this squeezes them to within 0.8.
  for (float &x : o) x = 0.8f * Tanh(1.1f * x);
}

int16_t ToPcm(float x) {
  // Must precede the cast, since a value outside the int16_t range has no defined conversion: 1.5
  // gives 32000.
  x = std::max(-1.0f, std::min(1.0f, x));
  return (int16_t)(x * 32000.0f);
}
