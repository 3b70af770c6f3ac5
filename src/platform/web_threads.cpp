// The browser build has no threads (no SharedArrayBuffer needed, any static host serves it). The
// one job the game hands to a thread, writing a replay's files, runs to its end when started,
// on the page's thread; joining it then has nothing to wait for. The desktop's watchdog is never
// started here: a page whose frame hangs is the browser's to stop.
#include <pthread.h>

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *, void *(*start)(void *), void *arg) {
  static unsigned long next = 1;
  *thread = (pthread_t)next++;
  start(arg);
  return 0;
}

extern "C" int pthread_join(pthread_t, void **result) {
  if (result) *result = nullptr;
  return 0;
}

extern "C" int pthread_detach(pthread_t) { return 0; }
