// Synthesis of the 19 effects and the music loop. The game ships no audio files; every
// noise sample is one draw of the shared generator, so the order below is fixed.
#include "sound/sound.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr float kRate = 44100.0f;
constexpr float kPi = 3.14159265358979f;

float Noise() { return 2.0f * Rf(0, 1) - 1.0f; }

// One-pole low-pass: s += (x - s) * k.
struct Lp {
  float s = 0;
  float operator()(float x, float k) { s += (x - s) * k; return s; }
};

// Phase accumulator in cycles, advanced by f/44100 per sample and wrapped to 0..1.
struct Ph {
  float p = 0;
  float operator()(float f) {
    p += f / kRate;
    p -= std::floor(p);
    return p;
  }
};

float Sin2Pi(float x) { return std::sin(2.0f * kPi * x); }

void Clang(std::vector<float> &o) {
  const float f[6] = {311, 577, 1123, 1847, 2663, 3911};
  o.resize(30000);
  for (int j = 0; j < 30000; j++) {
    float t = j / kRate, sum = 0;
    for (int k = 0; k < 6; k++) sum += Sin2Pi(f[k] * t) * std::exp(-(5.0f + 3.0f * k) * t) / (1.0f + 0.5f * k);
    o[j] = 0.8f * std::tanh(0.8f * Noise() * std::exp(-90.0f * t) + 0.7f * sum);
  }
}

void Crunch(std::vector<float> &o) {
  o.resize(28000);
  Lp lp;
  float a = 0;
  for (int j = 0; j < 28000; j++) {
    float t = j / kRate;
    if (j % 900 == 0) a = 0.15f + 0.85f * Rf(0, 1);
    float s = lp(Noise(), 0.3f);
    o[j] = 0.9f * std::tanh((2.4f * s + 0.8f * std::sin(439.823f * t)) * a * std::exp(-7.0f * t));
  }
}

void Glass(std::vector<float> &o) {
  o.assign(36000, 0.0f);
  for (int k = 0; k < 26; k++) {
    int start = (int)(Rnd() % 22001u);
    float freq = 2600.0f + 6400.0f * Rf(0, 1);
    float amp = 0.08f + 0.22f * Rf(0, 1);
    for (int j = 0; j < 6000; j++)
      o[start + j] += amp * std::sin(2.0f * kPi * freq * j / kRate) * std::exp(-j / 900.0f);
  }
}

void Whoosh(std::vector<float> &o) {
  o.resize(24000);
  Lp lp;
  for (int j = 0; j < 24000; j++) {
    float e = std::sin(kPi * j / 24000.0f);
    float s = lp(Noise(), 0.03f + 0.27f * e);
    o[j] = 1.8f * e * s;
  }
}

void Roar(std::vector<float> &o) {
  o.resize(66000);
  Lp l3, l4;
  Ph ph;
  for (int j = 0; j < 66000; j++) {
    float v = j / 66000.0f, t = j / kRate;
    float f = 92.0f + 45.0f * std::sin(kPi * v) + 7.0f * std::sin(37.0f * t) + (10.0f * Rf(0, 1) - 5.0f);
    float p = ph(f);
    float s3 = l3((0.6f * Rf(0, 1) - 0.3f) + (2.0f * p - 1.0f), 0.06f + 0.06f * std::sin(kPi * v));
    float s4 = l4(s3, 0.18f);
    o[j] = 0.6f * std::min(1.0f, 5.0f * v) * std::min(1.0f, 3.0f * (1.0f - v)) * std::tanh(1.6f * s4 + 2.0f * s3);
  }
}

void PowerUp(std::vector<float> &o) {
  o.resize(37485);
  Ph pa, pb;
  Lp ln, lb;
  for (int j = 0; j < 37485; j++) {
    float d = j / 37485.0f;
    float f = 60.0f + 270.0f * d * d;
    float a = pa(f), b = pb(2.005f * f);
    float na = ln(Noise(), 0.04f);
    float B = lb(0.18f * Sin2Pi(b) * d + 0.8f * Sin2Pi(a) + 0.5f * na * d, 0.35f);
    o[j] = 0.32f * B * std::min(1.0f, 3.0f * d) * std::min(1.0f, 10.0f * (1.0f - d));
  }
}

void Siren(std::vector<float> &o) {
  o.resize(44100);
  Ph ph;
  for (int j = 0; j < 44100; j++) {
    float t = j / kRate;
    float p = ph(720.0f + 240.0f * std::sin(4.0f * kPi * t));
    o[j] = 0.16f * (0.85f * Sin2Pi(p) + 0.1f * std::sin(4.0f * kPi * p)) * std::min(1.0f, 20.0f * t) *
           std::min(1.0f, 20.0f * (1.0f - t));
  }
}

void Hum(std::vector<float> &o) {
  o.resize(66150);
  Ph pa, pb;
  Lp ln, lh;
  for (int j = 0; j < 66150; j++) {
    float t = j / kRate, r = j / 66150.0f;
    float a = pa(72.0f + 4.0f * std::sin(31.0f * t)), b = pb(145.0f + 6.0f * std::sin(47.0f * t));
    float na = ln(Noise(), 0.06f);
    float osc = std::sin(2764.6016f * t + 2.0f * std::sin(60.0f * t));
    float h = lh(0.9f * Sin2Pi(a) + 0.45f * Sin2Pi(b) + 1.1f * na + 0.05f * osc, 0.3f);
    o[j] = 0.5f * std::tanh(0.9f * h) * std::min(1.0f, 60.0f * r) * std::min(1.0f, 60.0f * (1.0f - r));
  }
}

void Squeak(std::vector<float> &o) {
  o.resize(12000);
  Ph ph;
  for (int j = 0; j < 12000; j++) {
    float e = std::sin(kPi * j / 12000.0f);
    o[j] = 0.6f * e * Sin2Pi(ph(620.0f + 900.0f * e));
  }
}

void Chime(std::vector<float> &o) {
  o.resize(26000);
  for (int j = 0; j < 26000; j++) {
    float t = j / kRate;
    float tone = t < 0.09f ? std::sin(6207.787f * t) : std::sin(8287.521f * t);
    o[j] = 0.45f * tone * std::exp(-6.0f * t);
  }
}
} // namespace

void SynBoom(std::vector<float> &out, float len, float base, float gain) {
  int n = (int)std::floor(kRate * len);
  out.resize(n);
  Lp lp;
  float ph = 0;
  for (int j = 0; j < n; j++) {
    float t = j / kRate;
    float env = std::exp(-3.2f * t / len), sweep = std::exp(-18.0f * t);
    ph += (90.0f * sweep + base) * 2.0f * kPi / kRate;
    float tone = std::sin(ph);
    float k = 0.28f - 0.26f * std::min(1.0f, 4.0f * t); // bright at first, dark after 0.25 s
    float s = lp(Noise(), k);
    out[j] = 0.95f * std::tanh((1.8f * s * std::exp(-7.0f * t) + 1.1f * tone + 0.8f * s) * env * gain);
  }
}

void SynShort(std::vector<float> &out, float len, float k, float decay, float tone) {
  int n = (int)std::floor(kRate * len);
  out.resize(n);
  Lp lp;
  for (int j = 0; j < n; j++) {
    float t = j / kRate;
    float e = 2.2f * lp(Noise(), k);
    float g = tone > 0 ? 1.2f * Sin2Pi(tone * t) : 0.0f;
    out[j] = 0.9f * std::tanh(std::exp(-decay * t) * (e + g));
  }
}

void SynthEffect(int id, std::vector<float> &o) {
  switch (id) {
  case 0: SynBoom(o, 1.7f, 34, 2.2f); break;
  case 1: SynBoom(o, 0.4f, 52, 1.5f); break;
  case 2: Clang(o); break;
  case 3: Crunch(o); break;
  case 4: Glass(o); break;
  case 5: Whoosh(o); break;
  case 6: Roar(o); break;
  case 7: SynBoom(o, 1.2f, 48, 3.2f); break;
  case 8: SynShort(o, 0.18f, 0.25f, 24, 92); break;
  case 9: SynShort(o, 0.08f, 0.8f, 50, 0); break;
  case 10: SynShort(o, 0.45f, 0.12f, 5, 0); break;
  case 11: PowerUp(o); break;
  case 12: SynBoom(o, 3.4f, 28, 2.6f); break;
  case 13: SynBoom(o, 0.14f, 70, 1.2f); break;
  case 14: SynShort(o, 0.5f, 0.6f, 6, 0); break;
  case 15: Siren(o); break;
  case 16: Hum(o); break;
  case 17: Squeak(o); break;
  case 18: Chime(o); break;
  default: o.clear(); break;
  }
}

void SynthMusic(std::vector<float> &o) {
  constexpr int kLen = 358779;
  constexpr float kBeat = 0.5084746f;
  static const float BASS[16] = {55, 55, 0, 55, 65.4f, 0, 55, 0, 49, 49, 0, 49, 41.2f, 0, 46.2f, 49};
  o.assign(kLen, 0.0f);
  for (int b = 0; b < 4; b++) {
    for (int s = 0; s < 16; s++) {
      int start = (int)std::floor((4.0f * b * kBeat + 0.25f * s * kBeat) * kRate);
      float f = BASS[s];
      if (b == 3 && s >= 8) f *= 1.19f; // the turnaround of the last bar
      if (f > 0) {
        Ph ph;
        for (int j = 0; j < 5157 && start + j < kLen; j++) {
          float t = j / kRate, p = ph(f);
          o[start + j] += 0.3f * std::tanh(3.5f * (2.0f * p - 1.0f + (p < 0.5f ? 0.6f : -0.6f))) *
                          std::min(1.0f, 200.0f * t) * std::min(1.0f, 60.0f * (0.116949156f - t));
        }
      }
      for (int j = 0; j < 2205 && start + j < kLen; j++)
        o[start + j] += 0.14f * Noise() * std::exp(-60.0f * (j / kRate));
      if (s == 0 || s == 3 || s == 7 || s == 10 || (b == 3 && s == 14)) {
        Ph ph;
        for (int j = 0; j < 13230 && start + j < kLen; j++) {
          float t = j / kRate;
          o[start + j] += 1.1f * Sin2Pi(ph(46.0f + 140.0f * std::exp(-34.0f * t))) * std::exp(-7.0f * t);
        }
      }
      if (s == 4 || s == 12) {
        Lp lp;
        for (int j = 0; j < 11025 && start + j < kLen; j++) {
          float t = j / kRate;
          float n = lp(Noise(), 0.55f);
          o[start + j] += 0.65f * (0.4f * std::sin(1231.5044f * t) + n) * std::exp(-15.0f * t);
        }
      }
    }
  }
  for (float &x : o) x = 0.8f * std::tanh(1.1f * x);
}

int16_t ToPcm(float x) {
  x = std::max(-1.0f, std::min(1.0f, x));
  return (int16_t)(x * 32000.0f);
}
