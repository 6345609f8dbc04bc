// Runs before main: mounts /data on IndexedDB and loads it, so the game starts with the
// settings and training record of the last visit; sets up the coalesced saves. One tab owns
// the data (a Web Lock held for the tab's life): another tab reads it but keeps its own
// changes in memory, as a second copy of the desktop game does, and says so.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/data');
  if (typeof IDBFS === 'undefined' || typeof indexedDB === 'undefined') return;
  FS.mount(IDBFS, {}, '/data');
  var owner = true;
  addRunDependency('gs-data');
  var load = function() {
    FS.syncfs(true, function(err) {
      if (err) console.warn('grinder-safety: the saved data could not be read: ' + err);
      removeRunDependency('gs-data');
    });
  };
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('grinder-safety-data', {ifAvailable: true}, function(lock) {
      owner = !!lock;
      if (!owner)
        console.warn('grinder-safety: the game is open in another tab; changes made in this ' +
                     'tab are not kept');
      load();
      // Held until the tab goes away.
      return owner ? new Promise(function() {}) : undefined;
    });
  } else {
    load();
  }
  var saving = false, again = false;
  var save = function() {
    if (!owner) return;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function(err) {
      saving = false;
      if (err) console.warn('grinder-safety: the data could not be saved: ' + err);
      if (again) { again = false; save(); }
    });
  };
  var timer = 0;
  Module.gsPersist = function() {
    if (timer) return;
    timer = setTimeout(function() { timer = 0; save(); }, 100);
  };
  var now = function() { if (document.visibilityState === 'hidden') save(); };
  document.addEventListener('visibilitychange', now);
  window.addEventListener('pagehide', save);
});
