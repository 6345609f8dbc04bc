// app/web/scorm.js on its own under node: the page's script run in a made-up window with a
// recording SCORM 1.2 API, to check what the browser test cannot reach easily: where the API
// is looked for (parents, a bounded depth, another origin, the opener), a session the system
// refuses, suspend data that is not ours, call errors logged, and the time format.
// Run: node --test tests/app/web/scorm.test.js (ctest does, in the web build)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const source = fs.readFileSync(path.join(__dirname, '../../../app/web/scorm.js'), 'utf8');

// An API that keeps what it is told; `fail` names calls that fail with error 101.
function fakeApi(values = {}, fail = []) {
  const api = {calls: [], values: Object.assign({}, values), last: '0'};
  const call = (name, result) => (...args) => {
    api.calls.push([name, ...args]);
    api.last = fail.includes(name) || fail.includes(args[0]) ? '101' : '0';
    return api.last === '0' ? result(...args) : 'false';
  };
  api.LMSInitialize = call('LMSInitialize', () => 'true');
  api.LMSGetValue = call('LMSGetValue', (k) => api.values[k] || '');
  api.LMSSetValue = call('LMSSetValue', (k, v) => { api.values[k] = v; return 'true'; });
  api.LMSCommit = call('LMSCommit', () => 'true');
  api.LMSFinish = call('LMSFinish', () => 'true');
  api.LMSGetLastError = () => api.last;
  api.LMSGetErrorString = (code) => 'error text ' + code;
  api.count = (name) => api.calls.filter((c) => c[0] === name).length;
  return api;
}

// A window `depth` frames below the top, with `top` (and its opener) as given; runs the page's
// script in it. Returns the window's Module, its log and its event handlers.
function run({api, depth = 1, foreignAt = -1, opener = null, now = () => 0}) {
  let top = {API: api};
  top.parent = top;
  let win = top;
  for (let i = 0; i < depth; ++i) {
    const child = {parent: win};
    if (i === foreignAt) {
      // Another origin: reading anything of it throws.
      const foreign = new Proxy({}, {get() { throw new Error('SecurityError'); }});
      child.parent = foreign;
    }
    win = child;
  }
  const handlers = {};
  win.opener = opener;
  win.addEventListener = (type, fn) => { handlers[type] = fn; };
  const document = {visibilityState: 'visible',
    addEventListener: (type, fn) => { handlers['document:' + type] = fn; }};
  const log = [];
  const cons = {log: (t) => log.push(t), warn: (t) => log.push('WARN ' + t)};
  const Module = {onGameOver: () => log.push('over')};
  const context = {window: win, document, console: cons, Module, JSON, Math, Number, String,
    Date: {now}};
  vm.runInNewContext(source, context);
  return {Module, log, handlers, document};
}

test('the API is found up the parents, within a bound, not past another origin, then in the opener', () => {
  const cases = [
    {name: 'the parent', opts: {depth: 1}, found: true},
    {name: 'ten frames down', opts: {depth: 10}, found: true},
    {name: 'twelve frames down', opts: {depth: 12}, found: false},
    {name: 'behind another origin', opts: {depth: 3, foreignAt: 1}, found: false},
  ];
  for (const c of cases) {
    const api = fakeApi();
    const {log} = run(Object.assign({api}, c.opts));
    assert.strictEqual(api.count('LMSInitialize'), c.found ? 1 : 0, c.name);
    if (!c.found) assert.match(log.join('\n'), /no learning system/, c.name);
  }
  // Only the opener's chain has it.
  const api = fakeApi();
  const opener = {API: api};
  opener.parent = opener;
  run({api: null, opener});
  assert.strictEqual(api.count('LMSInitialize'), 1);
});

test('a session: incomplete at start, a commit per judged attempt, passed on the first safe one, one finish', () => {
  let t = 0;
  const api = fakeApi({'cmi.core.lesson_status': 'not attempted'});
  const {Module, handlers, log} = run({api, now: () => t});
  assert.strictEqual(api.values['cmi.core.lesson_status'], 'incomplete');
  assert.strictEqual(api.values['cmi.core.score.min'], '0');
  assert.strictEqual(api.values['cmi.core.score.max'], '100');
  t = 3723450;  // 1 h 2 min 3.45 s
  Module.onTrainingJudged({safe: false, number: 1, runJudged: 1, runSafe: 0});
  assert.strictEqual(api.values['cmi.core.lesson_status'], 'incomplete');
  assert.strictEqual(api.values['cmi.core.score.raw'], '0');
  assert.strictEqual(api.values['cmi.core.session_time'], '0001:02:03.45');
  Module.onTrainingJudged({safe: true, number: 2, runJudged: 2, runSafe: 1});
  Module.onTrainingJudged({safe: true, number: 3, runJudged: 3, runSafe: 2});
  assert.strictEqual(api.values['cmi.core.lesson_status'], 'passed');
  assert.strictEqual(api.values['cmi.core.score.raw'], '67');
  assert.strictEqual(api.values['cmi.suspend_data'], '{"v":1,"judged":3,"safe":2}');
  assert.strictEqual(api.count('LMSCommit'), 3);
  Module.onGameOver(0);
  handlers.pagehide();
  handlers.beforeunload();
  assert.strictEqual(api.count('LMSFinish'), 1);
  assert.strictEqual(api.values['cmi.core.exit'], 'suspend');
  assert.deepStrictEqual(log.filter((l) => l === 'over'), ['over'], 'the page is told too');
  // After the finish nothing more goes to the system.
  const calls = api.calls.length;
  Module.onTrainingJudged({safe: true, number: 4, runJudged: 4, runSafe: 3});
  assert.strictEqual(api.calls.length, calls);
});

test('a hidden page commits and plays on; only its going away finishes', () => {
  const api = fakeApi();
  const {handlers, document} = run({api});
  document.visibilityState = 'hidden';
  handlers['document:visibilitychange']();
  assert.strictEqual(api.count('LMSCommit'), 1);
  assert.strictEqual(api.count('LMSFinish'), 0);
  handlers.pagehide();
  assert.strictEqual(api.count('LMSFinish'), 1);
});

test('suspend data: ours resumes the counts, anything else starts them at zero', () => {
  const cases = [
    {data: '{"v":1,"judged":4,"safe":1}', raw: '40'},  // 2 of 5 after one safe attempt
    {data: '', raw: '100'},
    {data: 'bookmark=12', raw: '100', warned: true},
    {data: '{"v":1,"judged":1,"safe":3}', raw: '100', warned: true},
    {data: '{"v":2,"judged":4,"safe":1}', raw: '100', warned: true},
    {data: '{"v":1,"judged":-1,"safe":0}', raw: '100', warned: true},
    {data: '{"v":1,"judged":1.5,"safe":0}', raw: '100', warned: true},
  ];
  for (const c of cases) {
    const api = fakeApi({'cmi.suspend_data': c.data, 'cmi.core.lesson_status': 'passed'});
    const {Module, log} = run({api});
    assert.strictEqual(api.calls.some((x) => x[1] === 'cmi.core.lesson_status' && x[0] === 'LMSSetValue'),
                       false, 'passed stays: ' + c.data);
    Module.onTrainingJudged({safe: true, number: 1, runJudged: 1, runSafe: 1});
    assert.strictEqual(api.values['cmi.core.score.raw'], c.raw, c.data);
    assert.strictEqual(log.some((l) => /not what this game keeps/.test(l)), !!c.warned, c.data);
  }
});

test('a refused session plays on its own; a failed call is logged with the error text', () => {
  const refused = fakeApi({}, ['LMSInitialize']);
  const one = run({api: refused});
  assert.match(one.log.join('\n'), /did not start a session/);
  assert.strictEqual(one.Module.onTrainingJudged, undefined);
  assert.strictEqual(refused.count('LMSSetValue'), 0);

  const api = fakeApi({}, ['cmi.core.score.raw', 'LMSCommit']);
  const two = run({api});
  two.Module.onTrainingJudged({safe: true, number: 1, runJudged: 1, runSafe: 1});
  const text = two.log.join('\n');
  assert.match(text, /WARN .*LMSSetValue\("cmi.core.score.raw", "100"\) failed: error 101 \(error text 101\)/);
  assert.match(text, /WARN .*LMSCommit \(attempt 1\) failed: error 101/);
  assert.strictEqual(api.values['cmi.core.lesson_status'], 'passed', 'the rest still goes through');
});
