// The browser's audio device: a Web Audio script processor that pulls the mix of audio.cpp.
// Browsers start audio only after a user gesture: the context is made at once and resumed by the
// page's first key press or click. Everything runs on the page's one thread, so no lock is needed.
#include <emscripten/emscripten.h>

#include "platform/platform.h"

void PlatformSetError(const char *msg);  // web_window.cpp

namespace {
constexpr int FRAMES = 1024;        // per callback: about 23 ms at 44100 Hz
float sBuffer[FRAMES * 2];
bool sOpen = false;
float sPeak = 0;  // the loudest sample handed to the browser since the page last asked
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float *GrombyAudioFill() {
  AudioMix(sBuffer, FRAMES, 2);
  for (float v : sBuffer) {
    float a = v < 0 ? -v : v;
    if (a > sPeak) sPeak = a;
  }
  return sBuffer;
}

// For the page's tests: whether the mix that reached Web Audio was more than silence.
extern "C" EMSCRIPTEN_KEEPALIVE float GrombyAudioPeak() {
  float p = sPeak;
  sPeak = 0;
  return p;
}

EM_JS(int, WebAudioStart, (int frames), {
  var AC = typeof AudioContext !== 'undefined' ? AudioContext
         : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
  if (!AC) return 0;
  var ctx;
  try { ctx = new AC({sampleRate : 44100}); } catch (e) { try { ctx = new AC(); } catch (e2) { return 0; } }
  var node = ctx.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = function(ev) {
    var p = _GrombyAudioFill() >> 2;
    var l = ev.outputBuffer.getChannelData(0), r = ev.outputBuffer.getChannelData(1);
    for (var i = 0; i < frames; i++) { l[i] = HEAPF32[p + 2 * i]; r[i] = HEAPF32[p + 2 * i + 1]; }
  };
  node.connect(ctx.destination);
  var resume = function() { if (ctx.state !== 'running') ctx.resume(); };
  ['keydown', 'mousedown', 'pointerdown', 'touchend'].forEach(function(t) {
    window.addEventListener(t, resume, true);
  });
  Module['grombyAudio'] = {ctx : ctx, node : node, resume : resume};
  return 1;
});

EM_JS(void, WebAudioStop, (), {
  var a = Module['grombyAudio'];
  if (!a) return;
  a.node.disconnect();
  a.ctx.close();
  ['keydown', 'mousedown', 'pointerdown', 'touchend'].forEach(function(t) {
    window.removeEventListener(t, a.resume, true);
  });
  delete Module['grombyAudio'];
});

bool AudioDeviceOpen(int *channels) {
  if (!WebAudioStart(FRAMES)) {
    PlatformSetError("this browser has no Web Audio");
    return false;
  }
  sOpen = true;
  *channels = 2;
  return true;
}

void AudioDeviceClose() {
  if (!sOpen) return;
  WebAudioStop();
  sOpen = false;
}

bool AudioDeviceReady() { return sOpen; }
void AudioDeviceLock() {}
void AudioDeviceUnlock() {}
