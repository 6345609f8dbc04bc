// Runs before main: mounts /data on IndexedDB and loads it, so the game starts with the
// settings and training record of the last visit; sets up the coalesced saves.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/data');
  if (typeof IDBFS === 'undefined' || typeof indexedDB === 'undefined') return;
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gs-data');
  FS.syncfs(true, function(err) {
    if (err) console.warn('grinder-safety: the saved data could not be read: ' + err);
    removeRunDependency('gs-data');
  });
  var saving = false, again = false;
  var save = function() {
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
