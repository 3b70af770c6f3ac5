// Ending the game from outside: SIGTERM, SIGINT, SIGHUP and SIGQUIT (on Windows Ctrl-C, Ctrl-Break,
// the console closed, log-off and shutdown) ask the frame loop to finish (the save is written at
// shutdown as usual). A second signal, or one the loop leaves unanswered
// for gStallSeconds (a frame stuck inside the graphics driver), writes the save kept ready in
// memory with async-signal-safe calls and exits at once. A watchdog thread notices the stall
// and also stops the pad's motors, which SDL only times out while events are processed.
#include "app/shell.h"
#include "app/files.h"
#include <atomic>
#include <csignal>

float gStallSeconds = 5.0f;

namespace {
volatile sig_atomic_t sSignal = 0;
std::atomic<int> sSignals{0};
std::atomic<long long> sBeat{0};  // monotonic nanoseconds of the last frame
std::atomic<bool> sWatching{false};
// Held by pointer so that nothing destroys it at exit(): a library that ends the process while
// the watchdog runs (Xlib does when its display goes away) must not abort in a destructor.
void *sWatchdog = nullptr;

long long NowNs() { return SysMonotonicNs(); }

bool StalledFor(long long now, double seconds) { return now - sBeat.load() > (long long)(seconds * 1e9); }

[[noreturn]] void SaveAndExit(int sig) {
  EmergencySave();
  SysExitNow(128 + sig);
}

void OnSignal(int sig) {
  sSignal = sig;
  int n = sSignals.fetch_add(1) + 1;
  if (n >= 2 || StalledFor(NowNs(), gStallSeconds)) SaveAndExit(sig);
}

void Watch() {
  bool quiet = false;  // the motors were stopped during this stall
  while (sWatching.load()) {
    SysSleepMs(50);
    long long now = NowNs();
    if (sSignals.load() > 0 && StalledFor(now, gStallSeconds)) SaveAndExit(sSignal);
    bool stalled = StalledFor(now, 0.25);
    if (stalled && !quiet) PadRumbleSilence();
    quiet = stalled;
  }
}
}  // namespace

void InstallSignalHandlers() {
  sBeat.store(NowNs());
  // Where the system ends the process once the request is answered (a closed console), the
  // answer waits as long as a stuck frame may take, plus the emergency save's own time.
  SysOnStopRequest(OnSignal, gStallSeconds + 1.0f);
}

int CaughtSignal() { return sSignal; }

void Heartbeat() { sBeat.store(NowNs()); }

void StartWatchdog() {
  if (sWatching.load()) return;
  sWatching.store(true);
  // The requests are taken by the main thread; the watchdog only acts when that one is stuck.
  sWatchdog = SysStartQuietThread(Watch);
}

void StopWatchdog() {
  if (!sWatching.load()) return;
  sWatching.store(false);
  SysJoinThread(sWatchdog);
  sWatchdog = nullptr;
}
