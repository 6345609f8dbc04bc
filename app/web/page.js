// What a player meets around the game in the page (the game's side is PageBridge.cpp): the
// prompt to turn a phone held upright (the game waits meanwhile), the line on the splash while
// the browser keeps the sound off until a first touch or click, the screen after Quit (a page
// cannot close a tab it did not open, so it says the tab can be closed and offers to play
// again), the browser's back button as the game's back key on a touch screen, and new tabs
// opened from inside the press. Every text comes from the game, in the game's language.
(function() {
  'use strict';
  var texts = null, splashShown = false, over = false, armed = false;
  var style = document.createElement('style');
  style.textContent =
    '.gs-layer { position: fixed; inset: 0; display: none; flex-direction: column; gap: 24px;' +
    ' align-items: center; justify-content: center; text-align: center; padding: 24px;' +
    ' box-sizing: border-box; color: #f2efe9; background: #1c1f24;' +
    ' font: 600 22px "DejaVu Sans", Verdana, sans-serif; }' +
    '.gs-layer.gs-shown { display: flex; }' +
    '.gs-phone { width: 48px; height: 80px; border: 5px solid #f2efe9; border-radius: 9px;' +
    ' animation: gs-turn 2.4s ease-in-out infinite; }' +
    '@keyframes gs-turn { 0%, 25% { transform: rotate(0deg); } 55%, 100% { transform: rotate(-90deg); } }' +
    '@media (prefers-reduced-motion: reduce) { .gs-phone { animation: none; transform: rotate(-90deg); } }' +
    // Above the splash's progress bar, clear of the ad banner under it.
    '#gs-sound { position: fixed; left: 50%; bottom: 21%; transform: translateX(-50%);' +
    ' display: none; max-width: 90%; padding: 8px 18px; border-radius: 8px; text-align: center;' +
    ' color: #f2efe9; background: rgba(20, 18, 16, 0.85); pointer-events: none;' +
    ' font: 600 18px "DejaVu Sans", Verdana, sans-serif; }' +
    '#gs-sound.gs-shown { display: block; }' +
    '#gs-again { font: inherit; padding: 12px 28px; border: 0; border-radius: 8px;' +
    ' background: #e8a33d; color: #1c1f24; cursor: pointer; }';
  document.head.appendChild(style);
  var make = function(tag, id, cls) {
    var e = document.createElement(tag);
    if (id) e.id = id;
    if (cls) e.className = cls;
    return e;
  };
  var turn = make('div', 'gs-turn', 'gs-layer');
  turn.setAttribute('role', 'alert');
  turn.appendChild(make('div', null, 'gs-phone'));
  var turnText = turn.appendChild(make('p'));
  var sound = make('div', 'gs-sound');
  var done = make('div', 'gs-over', 'gs-layer');
  var doneText = done.appendChild(make('p'));
  var again = done.appendChild(make('button', 'gs-again'));
  again.type = 'button';
  again.addEventListener('click', function() { location.reload(); });
  document.addEventListener('DOMContentLoaded', function() {
    document.body.appendChild(turn);
    document.body.appendChild(sound);
    document.body.appendChild(done);
  });

  var audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
  // Held upright: a touch screen taller than wide, no wider than a phone.
  var upright = function() {
    var touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
    return touch && window.innerHeight > window.innerWidth && window.innerWidth < 768;
  };
  var show = function(e, on) { e.classList.toggle('gs-shown', on); };
  var update = function() {
    if (!texts) return;
    var ctx = audio();
    var held = !over && upright();
    show(turn, held);
    show(sound, !over && !held && splashShown && !!ctx && ctx.state !== 'running');
    show(done, over);
  };
  window.addEventListener('resize', update);

  var page = Module.gsPage = {};
  page.texts = function(json) {
    texts = JSON.parse(json);
    document.documentElement.lang = texts.lang;
    turnText.textContent = texts.turn;
    sound.textContent = texts.sound;
    doneText.textContent = texts.closeTab;
    again.textContent = texts.playAgain;
    update();
  };
  page.splash = function(shown) {
    splashShown = shown;
    update();
  };
  page.holdsTheGame = function() {
    update();
    return !over && upright();
  };
  // Opened only from inside a press (window.event is the press being handled), else a browser
  // blocks it; the new tab gets no hold on this one.
  page.openTab = function(url) {
    var e = window.event;
    var tab = window.open(url, '_blank');
    if (tab) tab.opener = null;
    console.log('grinder-safety: tab ' + (tab ? 'opened' : 'refused') + ' during ' +
                (e ? e.type : 'no event'));
    return !!tab;
  };

  // Back on a touch screen: one entry of the page's own, so that back stays in the game. It is
  // pushed again at the next press, since browsers skip entries pushed without one.
  var touchScreen = function() { return navigator.maxTouchPoints > 0; };
  var arm = function() {
    if (armed || over || !touchScreen()) return;
    armed = true;
    history.pushState({grinderSafety: true}, '');
  };
  window.addEventListener('popstate', function() {
    if (!armed) return;
    armed = false;
    if (!over && Module._gs_web_back) Module._gs_web_back();
  });

  // After SDL's own listeners, so the press is in SDL's queue: the game plays it at once.
  page.listen = function() {
    var first = function() {
      var ctx = audio();
      if (ctx && ctx.state !== 'running') ctx.resume().then(update, update);
      arm();
    };
    var played = function(e) {
      // A held key repeats; the frames already play it.
      if (e.repeat) return;
      if (Module._gs_web_gesture) Module._gs_web_gesture();
    };
    ['mousedown', 'touchstart', 'keydown'].forEach(function(t) { window.addEventListener(t, first); });
    // Down and up each: a press and its release in one frame would be spread over two.
    ['mousedown', 'mouseup', 'touchstart', 'touchend', 'keydown'].forEach(function(t) {
      window.addEventListener(t, played);
    });
  };

  // For the browser tests: the CSS point where `tap PATH` would press, or {error}.
  page.where = function(path) {
    var canvas = Module.canvas;
    page.asked = path;
    page.found = null;
    Module._gs_web_where(canvas.width, canvas.height);
    var f = page.found;
    if (!f || f.error !== undefined) return f;
    var sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
    return {x: f.x * sx, y: (canvas.height - f.y) * sy};
  };

  var logged = Module.onGameOver;
  Module.onGameOver = function(code) {
    if (logged) logged(code);
    over = true;
    armed = false;
    update();
    // Allowed only where a script opened the tab; elsewhere the screen above stays.
    try { window.close(); } catch (e) { /* the browser keeps the tab */ }
  };
})();
