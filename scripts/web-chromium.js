// Debian's headless Chromium (WebGL2 on SwiftShader) over the DevTools protocol, as a module
// for the browser build's longer checks (the budgets, the screenshots run, the renderer
// suite): open a page with files put into its file system before main, collect its console
// lines and network sizes, wait for a line, evaluate. Node's own WebSocket, no packages.
//
//   const chromium = require('./web-chromium');
//   const browser = await chromium.launch();
//   const page = await browser.open(url, {width, height, files: {'/play.txt': text}});
//   await page.waitLine('over', 60000); await page.eval('1 + 1'); await browser.close();
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kFlags = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--remote-debugging-port=0'];

// Times each animation frame's callbacks (the page's own work, not the GPU's) and when the
// first ended; set before any of the page's scripts run.
const kFrameTimer = `(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.gsFrameMs = [];
  window.gsFirstFrameMs = null;
  window.requestAnimationFrame = (cb) => raf((t) => {
    const a = performance.now();
    cb(t);
    const b = performance.now();
    if (window.gsFirstFrameMs === null) window.gsFirstFrameMs = b;
    window.gsFrameMs.push(b - a);
  });
})();`;

// Files for the page's file system, written in preRun (before main) through the Module
// object the page declares.
function fileInjector(files) {
  return `(() => {
  const files = ${JSON.stringify(files)};
  let module;
  Object.defineProperty(window, 'Module', {configurable: true, get: () => module, set: (m) => {
    // The loader assigns the same object again.
    if (!m || m === module) return;
    module = m;
    m.preRun = [].concat(m.preRun || [], () => {
      for (const [name, text] of Object.entries(files)) {
        const dir = name.slice(0, name.lastIndexOf('/'));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(name, text);
      }
    });
  }});
})();`;
}

// Chromium started headless on a fresh profile folder, its DevTools address on stderr.
// web-cdp.js starts it the same way.
function start() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gs-chromium-'));
  const flags = [...kFlags, '--user-data-dir=' + profile, 'about:blank'];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
  const proc = spawn(process.env.GS_CHROMIUM || 'chromium', flags, {stdio: ['ignore', 'ignore', 'pipe']});
  return {proc, profile};
}

async function launch() {
  const {proc, profile} = start();
  // However the check ends, the browser ends with it.
  process.on('exit', () => proc.kill('SIGKILL'));
  let stderr = '';
  const address = await new Promise((resolve, reject) => {
    proc.stderr.on('data', (chunk) => {
      stderr += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderr);
      if (m) resolve(m[1]);
    });
    proc.on('exit', (code) => reject(new Error('chromium ended (' + code + '): ' + stderr.slice(-500))));
  });
  const ws = new WebSocket(address);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = () => reject(new Error('no DevTools')); });
  let nextId = 1;
  const pending = new Map(), sessions = new Map();
  ws.onmessage = (e) => {
    const msg = JSON.parse(e.data);
    if (msg.id && pending.has(msg.id)) {
      const p = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) p.reject(new Error(JSON.stringify(msg.error))); else p.resolve(msg.result);
    } else if (msg.sessionId && sessions.has(msg.sessionId)) {
      sessions.get(msg.sessionId)(msg);
    }
  };
  function send(method, params = {}, sessionId = undefined) {
    const id = nextId++;
    ws.send(JSON.stringify(sessionId ? {id, method, params, sessionId} : {id, method, params}));
    return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
  }

  async function open(url, {width = 1280, height = 720, files = {}, timeFrames = true, echo = false} = {}) {
    const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
    const lines = [], waiters = [], encoded = new Map(), urls = new Map();
    sessions.set(sessionId, (msg) => {
      let text = null;
      if (msg.method === 'Runtime.consoleAPICalled')
        text = msg.params.args.map((a) => a.value !== undefined ? String(a.value) : a.description || '').join(' ');
      else if (msg.method === 'Runtime.exceptionThrown')
        text = 'exception: ' + (msg.params.exceptionDetails.exception || {}).description;
      else if (msg.method === 'Network.responseReceived')
        urls.set(msg.params.requestId, msg.params.response.url);
      else if (msg.method === 'Network.loadingFinished')
        encoded.set(urls.get(msg.params.requestId), msg.params.encodedDataLength);
      if (text === null) return;
      lines.push(text);
      if (echo) console.log('console: ' + text);
      for (const w of waiters.slice())
        if (text.includes(w.text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
    });
    const call = (method, params) => send(method, params, sessionId);
    await call('Runtime.enable');
    await call('Page.enable');
    await call('Network.enable');
    await call('Network.setCacheDisabled', {cacheDisabled: true});
    await call('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    if (timeFrames) await call('Page.addScriptToEvaluateOnNewDocument', {source: kFrameTimer});
    if (Object.keys(files).length)
      await call('Page.addScriptToEvaluateOnNewDocument', {source: fileInjector(files)});
    await call('Page.navigate', {url});
    return {
      lines,
      encoded,  // url -> bytes over the wire (headers and compressed body)
      waitLine(text, ms = 30000) {
        const seen = lines.find((l) => l.includes(text));
        if (seen) return Promise.resolve(seen);
        return new Promise((resolve, reject) => {
          // Cleared once the line comes, or the timer alone keeps node running.
          const timer = setTimeout(() => reject(new Error('no console line with "' + text + '" in ' + ms + ' ms')), ms);
          waiters.push({text, resolve: (line) => { clearTimeout(timer); resolve(line); }});
        });
      },
      async eval(expression) {
        const r = await call('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
        if (r.exceptionDetails) throw new Error(expression + ': ' + r.exceptionDetails.text);
        return r.result.value;
      },
      async close() {
        sessions.delete(sessionId);
        await send('Target.closeTarget', {targetId});
      },
    };
  }

  async function close() {
    try { ws.close(); } catch (e) { /* already gone */ }
    if (proc.exitCode === null && proc.signalCode === null) {
      const gone = new Promise((r) => proc.once('exit', r));
      proc.kill('SIGKILL');
      await gone;
    }
    // Its helper processes may still be writing into the profile as it goes.
    try {
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    } catch (e) {
      console.log('web-chromium: ' + profile + ' left behind: ' + e.message);
    }
  }
  return {open, close};
}

// The browser build's folder served by scripts/web-serve.js on a free port.
async function serve(folder) {
  const server = spawn(process.execPath, [path.join(__dirname, 'web-serve.js'), folder, '0'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  process.on('exit', () => server.kill());
  let out = '';
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /open (http:\/\/\S+)/.exec(out);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error('web-serve ended (' + code + ')')));
  });
  // Resolves once the server is gone, so nothing outlives the check.
  const gone = new Promise((r) => server.once('exit', r));
  return {url, close: () => { server.kill(); return gone; }};
}

module.exports = {launch, serve, start};
