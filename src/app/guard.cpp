// Ending the game from outside: SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the frame loop to finish (the
// save is written at shutdown as usual). A second signal, or one the loop leaves unanswered
// for gStallSeconds (a frame stuck inside the graphics driver), writes the save kept ready in
// memory with async-signal-safe calls and exits at once. A watchdog thread notices the stall
// and also stops the pad's motors, which SDL only times out while events are processed.
#include "app/shell.h"
#include "app/files.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <initializer_list>
#include <thread>
#include <unistd.h>

float gStallSeconds = 5.0f;

namespace {
volatile sig_atomic_t sSignal = 0;
std::atomic<int> sSignals{0};
std::atomic<long long> sBeat{0};  // monotonic nanoseconds of the last frame
std::atomic<bool> sWatching{false};
// Held by pointer so that nothing destroys it at exit(): a library that ends the process while
// the watchdog runs (Xlib does when its display goes away) must not abort in a destructor.
std::thread *sWatchdog = nullptr;

long long NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

bool StalledFor(long long now, double seconds) { return now - sBeat.load() > (long long)(seconds * 1e9); }

[[noreturn]] void SaveAndExit(int sig) {
  EmergencySave();
  _exit(128 + sig);
}

void OnSignal(int sig) {
  int saved = errno;
  sSignal = sig;
  int n = sSignals.fetch_add(1) + 1;
  if (n >= 2 || StalledFor(NowNs(), gStallSeconds)) SaveAndExit(sig);
  errno = saved;
}

void Watch() {
  bool quiet = false;  // the motors were stopped during this stall
  while (sWatching.load()) {
    timespec nap = {0, 50 * 1000000L};
    nanosleep(&nap, nullptr);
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
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  // A file-size limit makes a write fail (and the save stay as it was) instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
}

int CaughtSignal() { return sSignal; }

void Heartbeat() { sBeat.store(NowNs()); }

void StartWatchdog() {
  if (sWatching.load()) return;
  sWatching.store(true);
  // The signals are taken by the main thread; the watchdog only acts when that one is stuck.
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&block, sig);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  sWatchdog = new std::thread(Watch);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void StopWatchdog() {
  if (!sWatching.load()) return;
  sWatching.store(false);
  sWatchdog->join();
  delete sWatchdog;
  sWatchdog = nullptr;
}
