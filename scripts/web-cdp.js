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
//   key NAME [down|up]  a key pressed and released (or only pressed, only released) in the
//                       focused frame: Enter, Tab, Space, Escape, Shift, Arrow{Left,Right,Up,Down}
//   expect JS           fails unless the value is true (printed either way)
//   forget              the console lines so far no longer satisfy wait-line
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [url, ...steps] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gs-chromium-'));
const flags = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--remote-debugging-port=0', '--user-data-dir=' + profile,
  'about:blank'];
// The sandbox cannot start as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
const browser = spawn(process.env.GS_CHROMIUM || 'chromium', flags,
  {stdio: ['ignore', 'ignore', 'pipe']});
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

async function run() {
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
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
    } else if (s === 'key') {
      const k = keys[steps[++i]];
      if (!k) throw new Error('unknown key ' + steps[i]);
      const only = steps[i + 1] === 'down' || steps[i + 1] === 'up' ? steps[++i] : null;
      const [key, code, vk] = k;
      const event = {key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk};
      if (only !== 'up') await send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...event});
      if (!only) await new Promise((r) => setTimeout(r, 80));
      if (only !== 'down') await send('Input.dispatchKeyEvent', {type: 'keyUp', ...event});
    } else if (s === 'expect') {
      const expression = steps[++i];
      const r = await send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
      const value = r.result.value;
      console.log('expect: ' + JSON.stringify(value) + ' from ' + expression);
      if (value !== true) throw new Error('not true: ' + expression);
    } else if (s === 'forget') {
      lines.length = 0;
    } else if (s === 'reload') {
      lines.length = 0;
      await send('Page.navigate', {url: 'about:blank'});
      await new Promise((r) => setTimeout(r, 300));
      await send('Page.navigate', {url});
    } else throw new Error('unknown step ' + s);
  }
  if (!opened) await send('Page.navigate', {url});
}
