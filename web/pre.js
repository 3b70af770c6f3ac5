// The page's side of the program: the player's folder kept in IndexedDB, the run's options from
// the address, and what the page needs at the end of a run. The page (index.html) defines Module
// before this runs.
var GROMBY_KEEP = '/home/web_user/.local/share';  // holds the game's data folder (HOME's XDG place)

// A replay dropped on the page is played from a file of its own. The run's arguments are taken
// when this script loads, before any preRun: they are chosen here.
var GROMBY_DROPPED = '/tmp/dropped.rpl';
if (Module['grombyPage'] && Module['grombyPage'].replay) Module['arguments'] = ['--replay', GROMBY_DROPPED];

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var page = Module['grombyPage'] || {};
  // The environment a desktop run would have been given (GROMBY_SOAK_TARGET=WxH in tests).
  for (var k in page.env || {}) ENV[k] = page.env[k];
  // The files kept across visits are read in before the game starts. Reading them in writes
  // them to the folder: those are no changes to write back (a sync started then would see a
  // half-read folder and could delete the rest from IndexedDB).
  FS.mkdirTree(GROMBY_KEEP);
  FS.mount(IDBFS, {}, GROMBY_KEEP);
  addRunDependency('gromby-files');
  var loading = true;
  FS.syncfs(true, function(err) {
    loading = false;
    if (err) failed(err);
    removeRunDependency('gromby-files');
  });

  // A sync's writes are one IndexedDB transaction: all of them or none. IDBFS hears of a failed
  // request, but a transaction the browser aborts when it commits (a full quota) would leave its
  // sync unanswered, and every later one waiting behind it: an abort answers it too.
  var reconcile = IDBFS.reconcile;
  IDBFS.reconcile = function(src, dst, callback) {
    var db = src.type === 'remote' ? src.db : dst.db, answered = false;
    function once(err) {
      if (answered) return;
      answered = true;
      callback(err);
    }
    db.transaction = function() {
      var t = IDBDatabase.prototype.transaction.apply(db, arguments);
      t.addEventListener('abort', function() { once(t.error || new Error('IndexedDB gave up the write')); });
      return t;
    };
    try { reconcile(src, dst, once); } finally { delete db.transaction; }
  };

  // Every change under the folder is written to IndexedDB right after the frame that made it;
  // one sync at a time, and a change during a sync brings one more.
  var dirty = false, busy = false, told = false;
  function failed(err) {
    if (told) return;
    told = true;  // once: the previous copy in IndexedDB stays as it was
    if (page.notice) page.notice('Progress could not be kept in this browser: ' + (err && err.message || err));
  }
  function sync() {
    if (busy || !dirty) return;
    dirty = false;
    busy = true;
    FS.syncfs(false, function(err) {
      busy = false;
      if (err) failed(err);
      if (Module['grombySynced']) Module['grombySynced'](err);
      if (dirty) setTimeout(sync, 0);
    });
  }
  function changed(path) {
    if (loading || typeof path !== 'string' || path.indexOf(GROMBY_KEEP + '/') !== 0) return;
    if (!dirty) setTimeout(sync, 0);
    dirty = true;
  }
  Module['grombySync'] = function() { dirty = true; sync(); };
  var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
  FS.close = function(stream) {
    var wrote = stream && (stream.flags & 3) !== 0 && stream.path;
    var r = close.apply(this, arguments);
    if (wrote) changed(stream.path);
    return r;
  };
  FS.rename = function(from, to) { var r = rename.apply(this, arguments); changed(to); return r; };
  FS.unlink = function(path) { var r = unlink.apply(this, arguments); changed(path); return r; };
  FS.rmdir = function(path) { var r = rmdir.apply(this, arguments); changed(path); return r; };
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') Module['grombySync']();
  });
  window.addEventListener('pagehide', function() { Module['grombySync'](); });

  if (page.replay) FS.writeFile(GROMBY_DROPPED, page.replay);
});

// The end of a run (a scripted one in tests, a dropped replay): its status and soak log.
Module['onExit'] = function(status) {
  var log = null;
  try { log = FS.readFile('bot_log.txt', {encoding : 'utf8'}); } catch (e) {}
  if (Module['grombyPage'] && Module['grombyPage'].ended) Module['grombyPage'].ended(status, log);
};
