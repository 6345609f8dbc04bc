// The page's side of the browser front end: the data folder in the browser's storage
// (IndexedDB through emscripten's IDBFS at /data), saved soon after each durable write and
// when the page is hidden, and what SDL's audio needs from emscripten's library.
mergeInto(LibraryManager.library, {
  gs_web_persist_soon__deps: ['$autoResumeAudioContext', '$dynCall'],
  gs_web_persist_soon: function() {
    if (!Module.gsPersist) return;
    Module.gsPersist();
  },
});
