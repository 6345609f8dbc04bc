// The page as a SCORM 1.2 piece of content: when a learning system launched it, its API
// object is in a parent or opener window. The page then starts a session, marks the lesson
// incomplete (unless it was passed before), and after each judged attempt (the game tells
// Module.onTrainingJudged) reports the pass rate over every session as the score, passed on the
// first safe loadout, the session's time and what the next session resumes from, and commits.
// The session finishes when the game ends (the quit prompt's Quit) or the page goes away, once.
// Without an API the page plays as it always has.
//
// suspend_data holds {"v":1,"judged":N,"safe":M}: the judged and safe attempts of all sessions
// before, so the score stays the pass rate over all of them (a learning system keeps only the
// last score). It is a few dozen characters, far within SCORM 1.2's 4096.
(function() {
  var kMaxParents = 10;          // how far up a window's parents the API is looked for
  var kMaxSuspendData = 4096;    // SCORM 1.2's limit for cmi.suspend_data
  var kMaxCount = 1000000000;    // a count read back beyond this is not ours
  var tag = 'grinder-safety: scorm: ';

  // The standard search: this window and its parents, then the opener and its parents. A
  // window of another origin cannot be read and ends its chain.
  function searchUp(win) {
    for (var depth = 0; win && depth <= kMaxParents; ++depth) {
      try {
        if (win.API && typeof win.API.LMSInitialize === 'function') return win.API;
      } catch (e) {
        return null;
      }
      if (win.parent === win) break;
      win = win.parent;
    }
    return null;
  }
  function findApi() {
    var api = searchUp(window);
    if (!api && window.opener) api = searchUp(window.opener);
    return api;
  }

  var api = findApi();
  if (!api) {
    console.log(tag + 'no learning system (no SCORM API in a parent or opener window); ' +
                'playing on its own');
    return;
  }

  // Each call checked with LMSGetLastError; a failure is logged with the system's own words.
  function failed(what) {
    var code = String(api.LMSGetLastError());
    if (code === '0' || code === '') return false;
    var words = '';
    try { words = api.LMSGetErrorString(code); } catch (e) { words = String(e); }
    console.warn(tag + what + ' failed: error ' + code + ' (' + words + ')');
    return true;
  }
  function get(name) {
    var value = api.LMSGetValue(name);
    return failed('LMSGetValue("' + name + '")') ? '' : String(value);
  }
  function set(name, value) {
    api.LMSSetValue(name, String(value));
    return !failed('LMSSetValue("' + name + '", "' + value + '")');
  }

  var started = Date.now();
  var running = false, finished = false;
  var passed = false;
  var before = {judged: 0, safe: 0};  // the sessions before this one
  var now = {judged: 0, safe: 0};     // this session

  // suspend_data is outside input: anything but our own shape starts the counts afresh.
  function readSuspendData(text) {
    if (text === '') return;
    var data = null;
    try { data = JSON.parse(text); } catch (e) { data = null; }
    var whole = function(n) { return Number.isInteger(n) && n >= 0 && n <= kMaxCount; };
    if (!data || data.v !== 1 || !whole(data.judged) || !whole(data.safe) ||
        data.safe > data.judged) {
      console.warn(tag + 'cmi.suspend_data is not what this game keeps (' +
                   JSON.stringify(text.slice(0, 80)) + '); the counts start at zero');
      return;
    }
    before = {judged: data.judged, safe: data.safe};
    console.log(tag + 'resumed: ' + before.safe + ' of ' + before.judged +
                ' judged attempts safe in earlier sessions');
  }

  // CMITimespan: HHHH:MM:SS.SS.
  function timespan(ms) {
    var cs = Math.max(0, Math.round(ms / 10));
    var h = Math.min(9999, Math.floor(cs / 360000));
    var m = Math.floor(cs / 6000) % 60, s = Math.floor(cs / 100) % 60, f = cs % 100;
    var two = function(n) { return (n < 10 ? '0' : '') + n; };
    return ('000' + h).slice(-4) + ':' + two(m) + ':' + two(s) + '.' + two(f);
  }

  function report() {
    var judged = before.judged + now.judged, safe = before.safe + now.safe;
    if (judged > 0) set('cmi.core.score.raw', Math.round(100 * safe / judged));
    if (safe > 0 && !passed) {
      passed = set('cmi.core.lesson_status', 'passed');
      if (passed) console.log(tag + 'passed');
    }
    var data = JSON.stringify({v: 1, judged: judged, safe: safe});
    if (data.length <= kMaxSuspendData) set('cmi.suspend_data', data);
    else console.warn(tag + 'suspend data of ' + data.length + ' characters not kept');
    set('cmi.core.session_time', timespan(Date.now() - started));
  }

  function commit(why) {
    if (!running) return;
    api.LMSCommit('');
    if (!failed('LMSCommit (' + why + ')')) console.log(tag + 'committed (' + why + ')');
  }

  function finish(why) {
    if (!running || finished) return;
    finished = true;
    set('cmi.core.session_time', timespan(Date.now() - started));
    // Suspended, so that the next session gets suspend_data and the pass rate goes on.
    set('cmi.core.exit', 'suspend');
    api.LMSFinish('');
    running = false;
    if (!failed('LMSFinish (' + why + ')')) console.log(tag + 'finished (' + why + ')');
  }

  var ok = String(api.LMSInitialize(''));
  if (ok !== 'true' || failed('LMSInitialize')) {
    console.warn(tag + 'the learning system did not start a session (' + ok + '); ' +
                 'playing on its own');
    return;
  }
  running = true;
  passed = get('cmi.core.lesson_status') === 'passed';
  readSuspendData(get('cmi.suspend_data'));
  if (!passed) set('cmi.core.lesson_status', 'incomplete');
  set('cmi.core.score.min', 0);
  set('cmi.core.score.max', 100);
  if (before.judged > 0)
    set('cmi.core.score.raw', Math.round(100 * before.safe / before.judged));
  console.log(tag + 'session started' + (passed ? ' (passed before)' : ''));

  Module.onTrainingJudged = function(attempt) {
    if (!running) return;
    now.judged += 1;
    if (attempt.safe) now.safe += 1;
    console.log(tag + 'attempt ' + attempt.number + ' judged ' +
                (attempt.safe ? 'safe' : 'not safe') + ' (this run: ' + attempt.runSafe +
                ' of ' + attempt.runJudged + ' safe)');
    report();
    commit('attempt ' + attempt.number);
  };

  var gameOver = Module.onGameOver;
  Module.onGameOver = function(code) {
    finish('the game ended');
    if (gameOver) gameOver(code);
  };
  // A hidden page may never come back (a phone drops it): what was reported is committed. It
  // finishes only when it goes away, so a learner who looks at another tab plays on.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState !== 'hidden' || !running) return;
    set('cmi.core.session_time', timespan(Date.now() - started));
    commit('page hidden');
  });
  window.addEventListener('pagehide', function() { finish('page closed'); });
  window.addEventListener('beforeunload', function() { finish('page closed'); });
})();
