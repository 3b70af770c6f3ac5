// The GL-free program under node sees the caller's environment (GROMBY_HEADLESS, HOME, ...) as
// a native program does; emscripten gives it a made-up one otherwise.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  for (var k in process.env) ENV[k] = process.env[k];
});
