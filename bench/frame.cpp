// The whole frame at peak chaos (see chaos.h), timed frame by frame over 600 fixed steps after
// a warm-up:
//   update: the play update of the frame loop, the comic ease and the chase camera;
//   draw:   the CPU side of the whole frame (scene pass, ink pass, post pass, HUD, mission HUD);
//           there is no GL context, so the batch builds every vertex and drops its flushes.
// Budgets, on the 99th percentile of the frames: update under 1 ms, draw under 4 ms. A frame
// is timed on the thread's CPU clock, so the other builds sharing the machine do not count;
// the wall-clock figures are reported beside it, and so are the figures of the frames the
// scheduler never switched out (see the verdict below). The run also counts heap allocations over the
// timed frames: the steady state must not allocate at all.
#include <benchmark/benchmark.h>

#include "chaos.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <new>
#include <sys/resource.h>

#include "../tests/support/alloc_counter.h"

namespace {

constexpr int WARM_UP = 120;
constexpr int FRAMES = 600;
constexpr double UPDATE_BUDGET_US = 1000;
constexpr double DRAW_BUDGET_US = 4000;

double CpuUs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}
double WallUs() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
  double best, median, p99, worst;
};
Figures Summarise(double *v, int n) {
  std::sort(v, v + n);
  int k99 = (int)std::ceil(0.99 * n) - 1;  // the frame 99 % of the frames do not exceed
  return Figures{v[0], v[n / 2], v[k99], v[n - 1]};
}

double upCpu[FRAMES], upWall[FRAMES], drCpu[FRAMES], drWall[FRAMES];
double upQuiet[FRAMES], drQuiet[FRAMES];  // frames the scheduler never took the core from

long Switches() {
  rusage r;
  getrusage(RUSAGE_THREAD, &r);
  return r.ru_nivcsw + r.ru_nvcsw;
}

void BM_ChaosFrame(benchmark::State &state) {
  gCounting = false;  // only the timed frames are counted
  chaos::Build();
  for (int i = 0; i < WARM_UP; i++) {
    chaos::Hold();
    chaos::Update();
    chaos::Draw();
  }
  long vertices = 0, units = 0, particles = 0, debris = 0, cars = 0, beam = 0, helis = 0, boss = 0, falling = 0,
       shots = 0;
  int quiet = 0;
  for (auto _ : state) {
    gAllocs = 0;
    for (int i = 0; i < FRAMES; i++) {
      chaos::Hold();
      ResetBatchStats();
      long s0 = Switches();
      gCounting = true;
      double c0 = CpuUs(), w0 = WallUs();
      chaos::Update();
      double c1 = CpuUs(), w1 = WallUs();
      chaos::Draw();
      double c2 = CpuUs(), w2 = WallUs();
      gCounting = false;
      if (Switches() == s0) {
        upQuiet[quiet] = c1 - c0;
        drQuiet[quiet++] = c2 - c1;
      }
      upCpu[i] = c1 - c0;
      upWall[i] = w1 - w0;
      drCpu[i] = c2 - c1;
      drWall[i] = w2 - w1;
      vertices += GetBatchStats().vertices;
      for (const Foe &f : gFoes) units += f.alive && !f.ragdoll;
      for (const Particle &p : gP) particles += p.life > 0;
      for (const DebrisPiece &d : gD) debris += d.active;
      for (const Car &c : gCars) cars += c.alive;
      for (const Heli &h : gHelis) helis += h.alive;
      for (const Shot &x : gShots) shots += x.alive;
      for (const Building &b : gB) falling += b.state == 1;
      beam += H.beamOn;
      boss += B.alive && !B.dying;
    }
  }
  Figures u = Summarise(upCpu, FRAMES), d = Summarise(drCpu, FRAMES);
  Figures uw = Summarise(upWall, FRAMES), dw = Summarise(drWall, FRAMES);
  Figures uq = Summarise(upQuiet, quiet > 0 ? quiet : 1), dq = Summarise(drQuiet, quiet > 0 ? quiet : 1);
  state.counters["update_med_us"] = u.median;
  state.counters["update_p99_us"] = u.p99;
  state.counters["update_max_us"] = u.worst;
  state.counters["update_wall_p99_us"] = uw.p99;
  state.counters["draw_med_us"] = d.median;
  state.counters["draw_p99_us"] = d.p99;
  state.counters["draw_max_us"] = d.worst;
  state.counters["draw_wall_p99_us"] = dw.p99;
  state.counters["allocs"] = (double)gAllocs;
  state.counters["verts_per_frame"] = (double)vertices / FRAMES;
  state.counters["units"] = (double)units / FRAMES;
  state.counters["cars"] = (double)cars / FRAMES;
  state.counters["particles"] = (double)particles / FRAMES;
  state.counters["debris"] = (double)debris / FRAMES;
  std::printf("whole frame at peak chaos, %d frames after %d of warm-up (thread CPU time; wall in brackets)\n"
              "  update: best %6.0f  median %6.0f us  p99 %6.0f us (%6.0f)  worst %6.0f us   budget p99 < %.0f us\n"
              "  draw:   best %6.0f  median %6.0f us  p99 %6.0f us (%6.0f)  worst %6.0f us   budget p99 < %.0f us\n"
              "  heap allocations over the timed frames: %ld (must be 0)\n"
              "  per frame: %.0f vertices, %.1f standing units, %.1f cars, %.0f particles, %.0f debris\n"
              "             %.1f helicopters, %.1f shots in flight, %.1f buildings collapsing, beam on %.0f %%, boss %.0f %%,\n"
              "             %d slabs, %d craters, claim %d step %d\n",
              FRAMES, WARM_UP, u.best, u.median, u.p99, uw.p99, u.worst, UPDATE_BUDGET_US, d.best, d.median, d.p99, dw.p99, d.worst,
              DRAW_BUDGET_US, (long)gAllocs, (double)vertices / FRAMES, (double)units / FRAMES,
              (double)cars / FRAMES, (double)particles / FRAMES, (double)debris / FRAMES,
              (double)helis / FRAMES, (double)shots / FRAMES, (double)falling / FRAMES, 100.0 * beam / FRAMES,
              100.0 * boss / FRAMES, (int)gSlabs.size(), (int)gCraters.size(), gMis, gStep);
  // On a machine shared with other work most frames lose the core to the scheduler at least
  // once and resume on cold caches: that measures the neighbours, not the frame. The budgets
  // are then judged on the frames that kept the core throughout (at least 60 of them).
  const bool useQuiet = quiet >= 60;
  const Figures &ju = useQuiet ? uq : u, &jd = useQuiet ? dq : d;
  std::printf("  frames never switched out: %d of %d; on them update median %.0f p99 %.0f us, draw median %.0f p99 %.0f us\n"
              "  budgets judged on %s: update p99 %.0f us %s, draw p99 %.0f us %s\n",
              quiet, FRAMES, uq.median, uq.p99, dq.median, dq.p99, useQuiet ? "the undisturbed frames" : "all frames",
              ju.p99, ju.p99 < UPDATE_BUDGET_US ? "within" : "OVER", jd.p99, jd.p99 < DRAW_BUDGET_US ? "within" : "OVER");
  state.counters["quiet_frames"] = quiet;
  state.counters["draw_quiet_p99_us"] = dq.p99;
  state.counters["update_quiet_p99_us"] = uq.p99;
  if (ju.p99 >= UPDATE_BUDGET_US || jd.p99 >= DRAW_BUDGET_US || gAllocs != 0) {
    char why[160];
    std::snprintf(why, sizeof why, "over budget: update p99 %.0f us (< %.0f), draw p99 %.0f us (< %.0f), %ld allocations",
                  ju.p99, UPDATE_BUDGET_US, jd.p99, DRAW_BUDGET_US, (long)gAllocs);
    state.SkipWithError(why);
  }
}
BENCHMARK(BM_ChaosFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
