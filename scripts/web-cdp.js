// Drives Debian's headless Chromium over the DevTools protocol with Node's own WebSocket (no
// packages, no browser download): opens a page at an exact size, prints its console lines,
// waits for a line, clicks or touches, and saves screenshots. A hard time-out ends it all,
// since a page that blocks its main thread blocks the protocol too.
//
// Usage: node --experimental-websocket scripts/web-cdp.js URL STEPS...
//   size WxH [mobile]   the page's size (mobile: touch and a phone's viewport)
//   wait-line TEXT      until a console line contains TEXT (30 s at most)
//   sleep MS            wall time
//   click X Y | touch X Y   at CSS pixels from the top left
//   shot FILE           a PNG of the page
//   eval JS             prints the value
//   keep NAME JS        keeps the value; same NAME JS: fails unless the value is the same
//   reload              about:blank, then the page again (a new hash alone does not reload)
//   second-tab          the page in a second tab, its console lines with the first's
// What a player does and meets (playerStep below):
//   before-load JS      runs JS in every page before its own scripts (navigator.languages)
//   click-at PATH | touch-at PATH   where the game would tap the widget or 3D object at PATH
//   hold mouse|touch X Y MS         presses at X Y and lets go MS later (wall time)
//   key NAME [down|up]  a key pressed and let go (or only pressed, only let go) in the focused
//                       frame: Enter, Tab, Space, Escape, Shift, Arrow{Left,Right,Up,Down}
//   hold-key NAME MS    a key held for MS (wall time)
//   back                the browser's back button
//   check JS | expect JS | wait-true JS   fails unless JS is true | until it is (30 s at most)
//   no-line TEXT        fails if a console line so far contains TEXT
//   forget              forgets the console lines so far (wait-line waits for a new one)
//   tab-opened TEXT     fails unless the page opened a tab whose address contains TEXT
'use strict';
const fs = require('fs');

const [url, ...steps] = process.argv.slice(2);
const {proc: browser, profile} = require('./web-chromium').start();
const deadline = setTimeout(() => fail('timed out'), Number(process.env.GS_CDP_SECONDS || 120) * 1000);

let finishing = false;
function finish(code) {
  if (finishing) return;
  finishing = true;
  clearTimeout(deadline);
  const tidy = () => {
    try { fs.rmSync(profile, {recursive: true, force: true}); } catch (e) { /* its own tmp */ }
    process.exit(code);
  };
  if (browser.exitCode !== null || browser.signalCode !== null) return tidy();
  browser.once('exit', tidy);
  browser.kill('SIGKILL');
}
function fail(why) {
  console.error('web-cdp: ' + why);
  finish(1);
}

// The keys the game's keyboard play uses: DOM key, code and the virtual key code.
const keys = {
  Enter: ['Enter', 'Enter', 13], Tab: ['Tab', 'Tab', 9], Space: [' ', 'Space', 32],
  Escape: ['Escape', 'Escape', 27], Shift: ['Shift', 'ShiftLeft', 16],
  ArrowLeft: ['ArrowLeft', 'ArrowLeft', 37], ArrowUp: ['ArrowUp', 'ArrowUp', 38],
  ArrowRight: ['ArrowRight', 'ArrowRight', 39], ArrowDown: ['ArrowDown', 'ArrowDown', 40],
};

let ws, nextId = 1, session = null;
const pending = new Map(), lines = [], waiters = [], kept = new Map();
function send(method, params = {}, sid = session) {
  const id = nextId++;
  const msg = {id, method, params};
  if (sid) msg.sessionId = sid;
  ws.send(JSON.stringify(msg));
  return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
}
function onLine(text) {
  lines.push(text);
  console.log('console: ' + text);
  for (const w of waiters.slice()) if (text.includes(w.text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(); }
}
function waitLine(text) {
  if (lines.some((l) => l.includes(text))) return Promise.resolve();
  return new Promise((resolve, reject) => {
    const w = {text, resolve};
    waiters.push(w);
    setTimeout(() => reject(new Error('no console line with "' + text + '"')), 30000);
  });
}

let stderr = '';
browser.stderr.on('data', async (chunk) => {
  stderr += chunk;
  const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
  if (!m || ws) return;
  ws = new WebSocket(m[1]);
  ws.onmessage = (e) => {
    const msg = JSON.parse(e.data);
    if (msg.id && pending.has(msg.id)) {
      const p = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) p.reject(new Error(JSON.stringify(msg.error))); else p.resolve(msg.result);
    } else if (msg.method === 'Runtime.consoleAPICalled') {
      onLine(msg.params.args.map((a) => a.value !== undefined ? String(a.value) : a.description || '').join(' '));
    } else if (msg.method === 'Runtime.exceptionThrown') {
      onLine('exception: ' + (msg.params.exceptionDetails.exception || {}).description);
    }
  };
  ws.onopen = () => run().then(() => finish(0), (e) => fail(e.message));
});
browser.on('exit', (code) => {
  if (!ws && !finishing) fail('chromium ended (' + code + '): ' + stderr.slice(-500));
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function value(expression) {
  const r = await send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
  if (r.exceptionDetails) throw new Error(expression + ': ' + r.exceptionDetails.text);
  return r.result.value;
}
async function pointAt(path) {
  const p = await value('Module.gsPage.where(' + JSON.stringify(path) + ')');
  if (!p || p.error !== undefined) throw new Error('no place for ' + path + ': ' + (p && p.error));
  return p;
}
async function mouse(x, y, down, up) {
  await send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
  if (down) await send('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
  if (up) await send('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
}
async function touch(x, y, down, up) {
  if (down) await send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  if (down && up) await sleep(100);
  if (up) await send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}
let mainTarget = null;  // the game's own tab
// One of the steps above; false when `s` is none of them. `arg()` takes the next argument,
// `peek()` looks at it without taking it.
async function playerStep(s, arg, peek) {
  if (s === 'before-load') {
    await send('Page.addScriptToEvaluateOnNewDocument', {source: arg()});
  } else if (s === 'click-at' || s === 'touch-at') {
    const path = arg();
    const p = await pointAt(path);
    console.log(s + ' ' + path + ': ' + Math.round(p.x) + ' ' + Math.round(p.y));
    if (s === 'click-at') await mouse(p.x, p.y, true, true); else await touch(p.x, p.y, true, true);
  } else if (s === 'hold') {
    const how = arg(), x = Number(arg()), y = Number(arg()), ms = Number(arg());
    const act = how === 'touch' ? touch : mouse;
    await act(x, y, true, false);
    await sleep(ms);
    await act(x, y, false, true);
  } else if (s === 'key' || s === 'hold-key') {
    const name = arg(), k = keys[name];
    if (!k) throw new Error('unknown key ' + name);
    let only = null, ms = 50;
    if (s === 'hold-key') ms = Number(arg());
    else if (peek() === 'down' || peek() === 'up') only = arg();
    const [key, code, vk] = k;
    const base = {key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk};
    if (only !== 'up')
      await send('Input.dispatchKeyEvent', Object.assign({type: 'keyDown', text: key === ' ' ? ' ' : undefined}, base));
    if (!only) await sleep(ms);
    if (only !== 'down') await send('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, base));
  } else if (s === 'back') {
    await value('history.back()');
  } else if (s === 'check' || s === 'expect') {
    const js = arg();
    if ((await value(js)) !== true) throw new Error('not true: ' + js);
    console.log('check: ' + js);
  } else if (s === 'wait-true') {
    const js = arg(), until = Date.now() + 30000;
    while ((await value(js)) !== true) {
      if (Date.now() > until) throw new Error('never true: ' + js);
      await sleep(100);
    }
    console.log('true: ' + js);
  } else if (s === 'no-line') {
    const text = arg();
    if (lines.some((l) => l.includes(text))) throw new Error('a console line has "' + text + '"');
  } else if (s === 'forget') {
    lines.length = 0;
  } else if (s === 'tab-opened') {
    // A tab the game's tab opened; its address shows once the browser has begun to load it.
    const text = arg(), until = Date.now() + 5000;
    let tab, infos;
    do {
      await sleep(100);
      infos = (await send('Target.getTargets', {}, null)).targetInfos;
      tab = infos.find((t) => t.type === 'page' && t.openerId === mainTarget);
    } while ((!tab || !tab.url.includes(text)) && Date.now() < until);
    if (!tab || !tab.url.includes(text))
      throw new Error('no tab opened at an address with "' + text + '": ' + infos.map((t) => t.url).join(' '));
    console.log('tab-opened: ' + tab.url);
    // Closed again, so the game's tab is in front and draws.
    await send('Target.closeTarget', {targetId: tab.targetId}, null);
    await send('Page.bringToFront');
  } else {
    return false;
  }
  return true;
}

async function run() {
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  mainTarget = targetId;
  ({sessionId: session} = await send('Target.attachToTarget', {targetId, flatten: true}));
  await send('Runtime.enable');
  await send('Page.enable');
  let opened = false;
  for (let i = 0; i < steps.length; ++i) {
    const s = steps[i];
    if (s === 'size') {
      const [w, h] = steps[++i].split('x').map(Number);
      const mobile = steps[i + 1] === 'mobile';
      if (mobile) ++i;
      await send('Emulation.setDeviceMetricsOverride', {width: w, height: h, deviceScaleFactor: 1, mobile});
      if (mobile) await send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
      continue;
    }
    if (s === 'before-load' && (await playerStep(s, () => steps[++i], () => steps[i + 1]))) continue;
    if (!opened) { await send('Page.navigate', {url}); opened = true; }
    if (s === 'wait-line') await waitLine(steps[++i]);
    else if (s === 'sleep') await new Promise((r) => setTimeout(r, Number(steps[++i])));
    else if (s === 'click') {
      const x = Number(steps[++i]), y = Number(steps[++i]);
      for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
        await send('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
    } else if (s === 'touch') {
      const x = Number(steps[++i]), y = Number(steps[++i]);
      await send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
      await new Promise((r) => setTimeout(r, 100));
      await send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    } else if (s === 'shot') {
      const {data} = await send('Page.captureScreenshot', {format: 'png'});
      fs.writeFileSync(steps[++i], Buffer.from(data, 'base64'));
    } else if (s === 'eval') {
      const r = await send('Runtime.evaluate', {expression: steps[++i], returnByValue: true, awaitPromise: true});
      console.log('eval: ' + JSON.stringify(r.result.value));
    } else if (s === 'keep' || s === 'same') {
      const name = steps[++i], expression = steps[++i];
      const r = await send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
      const value = JSON.stringify(r.result.value);
      console.log(s + ' ' + name + ': ' + value);
      if (s === 'keep') kept.set(name, value);
      else if (kept.get(name) !== value || value === undefined)
        throw new Error(name + ' changed: ' + kept.get(name) + ' then ' + value);
    } else if (s === 'second-tab') {
      // The same page in a tab of its own; its console lines join the first's.
      const {targetId: other} = await send('Target.createTarget', {url: 'about:blank'}, null);
      const {sessionId: sid} = await send('Target.attachToTarget', {targetId: other, flatten: true}, null);
      await send('Runtime.enable', {}, sid);
      await send('Page.navigate', {url}, sid);
    } else if (s === 'reload') {
      lines.length = 0;
      await send('Page.navigate', {url: 'about:blank'});
      await new Promise((r) => setTimeout(r, 300));
      await send('Page.navigate', {url});
    } else if (!(await playerStep(s, () => steps[++i], () => steps[i + 1]))) throw new Error('unknown step ' + s);
  }
  if (!opened) await send('Page.navigate', {url});
}
