// Procedural pose: target joint angles from the movement state and action, eased per frame.
#include "app/state.h"
#include "hero/hero.h"
#include <cmath>

namespace {
struct Pose {
  float lean, twist;
  float aLP, aLS, aLB, aRP, aRS, aRB;
  float lLP, lLB, lRP, lRB;
};

// The walking pose: lean and twist with speed, legs swinging with the stride phase `o`, at
// `m` of a full run.
Pose StridePose(float o, float m) {
  Pose b;
  b.lean = 0.42f * m;
  b.twist = 0.2f * o * m;
  b.aLB = b.aRB = 0.7f * m + 0.4f;
  float k = 0.1f * m + 0.15f;
  b.lLB = b.lRB = k;
  if (o < 0) b.lLB = 1.2f * std::fabs(o) * m + 0.15f;
  if (o > 0) b.lRB = 1.2f * o * m + 0.15f;
  b.lLP = 0.9f;
  b.lRP = 0.3f;
  b.aLP = b.aRP = 0;
  b.aLS = b.aRS = 0.25f;
  return b;
}

// The pose of how the hero moves: crouched for a leap, running, diving, clinging, rising or
// falling. `rate` is how fast the joints ease toward it.
Pose MovementPose(const Pose &b, float o, float m, float *rate) {
  Pose t = b;
  float s = 0.3f + 0.03f * Sin(2.4f * (float)gTime);
  float c = H.charge;
  if (H.onGround) {
    if (H.charging) {
      t.lean = 0.55f * c;
      t.aLP = t.aRP = -0.6f * c;
      t.aLS = t.aRS = 0.6f;
      t.aLB = t.aRB = 1.4f * c;
      t.lLP = t.lRP = 1.2f * c;
      t.lLB = t.lRB = 2 * c;
      *rate = 20;
    } else {
      t.aLP = -1.05f * o * m;
      t.aLS = s;
      t.aRP = 1.05f * o * m;
      t.aRS = s;
      t.lLP = 0.95f * o * m;
      t.lRP = -0.95f * o * m;
    }
  } else if (H.diving) {
    t = Pose{0.9f, b.twist, 3, 0.05f, 0.25f, 3, 0.05f, 0.25f, 0.3f, 0.5f, 0.3f, 0.5f};
    *rate = 24;
  } else if (H.clinging) {
    t = Pose{-0.1f, b.twist, 2.7f, 0.4f, 0.6f, 2.4f, 0.4f, 0.8f, 0.9f, 1.3f, 0.4f, 0.9f};
  } else if (H.vel.y > 8) {
    t = Pose{-0.05f, b.twist, 2.8f, 0.3f, 0.1f, 0.4f, 0.5f, 1, 0.9f, 1.4f, -0.3f, 0.5f};
  } else {
    t = Pose{0.28f, b.twist, 1.1f, 1.15f, 0.7f, 1.1f, 1.15f, 0.7f, 0.5f, 1.1f, 0.3f, 0.7f};
  }
  return t;
}

// Over the movement pose: the arms raised under a carried car, then the running action (a
// punch, a rip, a landing, a clap, lying down, the rocket, the beam).
void ActionPose(Pose &t, float *rate) {
  if (H.held >= 0) { // arms straight up under the car
    t.lean = -0.1f;
    t.aLP = t.aRP = 3.05f;
    t.aLS = t.aRS = 0.28f;
    t.aLB = t.aRB = 0.25f;
  }

  float at = H.actT;
  switch (H.act) {
  case HeroAct::Punch: {
    *rate = 42;
    t.lean = 0.5f;
    t.twist = -0.3f;
    t.aLP = t.aRP = 0.2f;
    t.aLB = t.aRB = 1.2f;
    bool windup = at / 0.36f < 0.28f;
    if (windup) {
      if (H.punchN == 0) { t.twist = 0.55f; t.aRP = -0.7f; t.aRB = 1.9f; t.aRS = 0.08f; }
      else if (H.punchN == 1) { t.twist = -0.55f; t.aLP = -0.7f; t.aLB = 1.9f; t.aLS = 0.08f; }
      else {
        t.lean = 0.7f; t.aRP = -0.4f; t.aRB = 2; t.aLB = 1; t.aRS = 0.15f;
        t.lLP = t.lRP = 1.2f; t.lLB = t.lRB = 2;
      }
    } else {
      if (H.punchN == 0) { t.twist = -0.75f; t.aRP = 1.65f; t.aRB = 0.05f; t.aRS = 0.08f; }
      else if (H.punchN == 1) { t.twist = 0.75f; t.aLP = 1.65f; t.aLB = 0.05f; t.aLS = 0.08f; }
      else {
        t.lean = -0.28f; t.aRP = 2.9f; t.aRB = 0.25f; t.aLB = 1; t.aRS = 0.15f;
        t.lLP = t.lRP = 0; t.lLB = t.lRB = 0;
      }
    }
    break;
  }
  case HeroAct::Rip:
    t.lean = -0.18f;
    if (at < 0.42f) {
      t.aLP = t.aRP = 3;
      t.aLB = t.aRB = 0.4f;
      t.aLS = t.aRS = 0.65f - 1.4f * at;
      *rate = 18;
    } else {
      t.aLP = t.aRP = 1.25f;
      t.aLB = t.aRB = 1.85f;
      t.aLS = t.aRS = 0.8f;
      t.lLP = t.lRP = 0.5f;
      t.lLB = t.lRB = 0.7f;
      *rate = 30;
    }
    break;
  case HeroAct::Land:
    *rate = 36;
    t.lean = 0.85f;
    t.aRP = 1.45f; t.aRS = 0.05f; t.aRB = 0.05f;
    t.aLP = -0.7f; t.aLS = 0.95f; t.aLB = 0.7f;
    t.lLP = 1.5f; t.lLB = 2.2f;
    t.lRP = 0.5f; t.lRB = 1.1f;
    break;
  case HeroAct::Clap:
    *rate = 40;
    t.aLP = t.aRP = 1.5f;
    t.aLB = t.aRB = 0.05f;
    if (at / 0.42f < 0.28f) { t.lean = -0.1f; t.aLS = t.aRS = 1.5f; }
    else { t.lean = 0.42f; t.aLS = t.aRS = -0.25f; }
    break;
  case HeroAct::Down:
    t.lean = 1.5f;
    t.aLP = t.aRP = 1;
    t.lLP = t.lRP = 1.6f;
    t.lLB = t.lRB = 2.3f;
    break;
  case HeroAct::Rocket:
    *rate = 20;
    t.lean = 0.2f;
    t.aRP = 0.3f; t.aRS = 1.3f; t.aRB = 0.4f;
    t.aLP = 2.9f; t.aLS = 0.1f; t.aLB = 0.1f;
    t.lLP = 0.9f; t.lLB = 1.4f;
    t.lRP = 0.5f; t.lRB = 0.9f;
    break;
  default:
    if (H.beamHold > 0) {
      t.lLB = 1;
      if (!H.beamOn) { // winding up
        *rate = 16;
        t.lean = -0.08f;
        t.aLP = t.aRP = 0.85f;
        t.aLB = t.aRB = 1.25f;
        t.aLS = t.aRS = -0.1f;
        t.lLP = t.lRP = 0.6f;
        t.lRB = 1;
      } else {
        *rate = 26;
        t.twist = 0;
        t.lean = 0.3f;
        t.aLP = t.aRP = 1.6f;
        t.aLB = t.aRB = 0.08f;
        t.aLS = t.aRS = -0.27f;
        t.lLP = 0.9f;
        t.lRP = -0.45f;
        t.lRB = 0.2f;
      }
    }
    break;
  }
}

// Each joint eases toward the target pose `t` at `rate`; the landing squash springs back.
void EaseToward(const Pose &t, float rate, float dt) {
  float e = 1 - Exp(-rate * dt);
  H.lean += (t.lean - H.lean) * e;
  H.twist += (t.twist - H.twist) * e;
  H.armLPitch += (t.aLP - H.armLPitch) * e;
  H.armLSpread += (t.aLS - H.armLSpread) * e;
  H.armLBend += (t.aLB - H.armLBend) * e;
  H.armRPitch += (t.aRP - H.armRPitch) * e;
  H.armRSpread += (t.aRS - H.armRSpread) * e;
  H.armRBend += (t.aRB - H.armRBend) * e;
  H.legLPitch += (t.lLP - H.legLPitch) * e;
  H.legLBend += (t.lLB - H.legLBend) * e;
  H.legRPitch += (t.lRP - H.legRPitch) * e;
  H.legRBend += (t.lRB - H.legRBend) * e;
  H.squash += (1 - H.squash) * (1 - Exp(-9 * dt));
}
} // namespace

void PoseUpdate(float dt, float speed) {
  float o = Sin(H.stride);
  float m = std::fmin(speed / 22.0f, 1.0f);
  float rate = 13;
  Pose t = MovementPose(StridePose(o, m), o, m, &rate);
  ActionPose(t, &rate);
  EaseToward(t, rate, dt);
}
