// The cmi5 package in headless Chromium, launched by a stand-in learning system written
// here, in front of the real learning record store of scripts/web-checks/lrs.js (Learning
// Locker's xapi-statements, every statement checked with @learninglocker/xapi-validation).
// The stand-in serves, on one loopback origin: a launch page that opens the package's page
// (unzipped from the zip make cmi5-package writes) with the cmi5 query parameters; the
// one-time fetch address (a token the first time, cmi5's error 1 after); LMS.LaunchData in
// the state resource (for that token, activity, agent and registration only); the learner
// preferences of the agent profile; the statements
// resource, passed to the store; and the return address. Cases:
//   Normal: a whole attempt to a safe loadout (scripts/play/success.txt, written into the
//     page's file system before main); the store holds initialized, passed, completed,
//     terminated in that order, each once, with the context template, the attempts' own
//     statements in between as allowed ones, all valid; the page then goes to the return
//     address; the page fetched its token once.
//   Left early: the page goes away on the start screen: terminated still arrives (a post
//     that outlives the page), no passed; the page loaded again is refused a second token
//     and says so.
//   Browse: the same attempt judges nothing: initialized and terminated only, no verdicts;
//     this learner's preferences (agent profile cmi5LearnerPreferences: German, no sound)
//     are followed.
//   Live: without cmi5, xapi.endpoint sends the record's statements through fetch() (the
//     same queue as on the desktop, in the page's data folder) to the same store.
//
// Usage: node --experimental-websocket web-cmi5-test.js ZIP SOURCE_DIR
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const crypto = require('crypto');
const {spawn, execFileSync} = require('child_process');

const [zip, src] = process.argv.slice(2);
const key = 'cmi5-room', secret = crypto.randomBytes(12).toString('hex');
const token = Buffer.from(key + ':' + secret).toString('base64');
const au = fs.mkdtempSync(path.join(os.tmpdir(), 'gs-cmi5-au-'));
const playScript = fs.readFileSync(path.join(src, 'scripts/play/success.txt'), 'utf8');
const publisherAu = 'https://grinder-safety.example/xapi/aus/grinder-safety';
const children = [];
let failed = false;

function check(ok, what) {
  console.log((ok ? 'ok: ' : 'FAILED: ') + what);
  if (!ok) failed = true;
}
function tidy(code) {
  for (const c of children) { try { c.kill('SIGKILL'); } catch (e) { /* gone */ } }
  fs.rmSync(au, {recursive: true, force: true});
  process.exit(code);
}
setTimeout(() => { console.error('cmi5 test: timed out'); tidy(1); }, 280000).unref();

// The package as a learning system would unpack it.
execFileSync('python3', ['-m', 'zipfile', '-e', zip, au]);
const structure = fs.readFileSync(path.join(au, 'cmi5.xml'), 'utf8');
check(/<au id="[^"]+" moveOn="Passed" launchMethod="OwnWindow">/.test(structure) &&
      /<url>index.html<\/url>/.test(structure) && !/masteryScore/.test(structure),
      'cmi5.xml has one AU on index.html, moveOn Passed, no mastery score');
check(structure.includes('id="' + publisherAu + '"'), 'the AU id is the publisher id the launch uses');

// ---- the store ------------------------------------------------------------------------
function startStore() {
  return new Promise((resolve, reject) => {
    const lrs = spawn('node', [path.join(src, 'scripts/web-checks/lrs.js'), key, secret],
      {stdio: ['pipe', 'pipe', 'inherit']});
    children.push(lrs);
    let out = '';
    lrs.stdout.on('data', (c) => {
      out += c;
      const m = /ready (\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    lrs.on('exit', (code) => reject(new Error('the store ended (' + code + ')')));
  });
}
function request(port, method, url, headers, body) {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, method, path: url, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers,
                                   body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    if (body && body.length) req.write(body);
    req.end();
  });
}

// ---- the stand-in learning system ---------------------------------------------------
const launches = new Map();  // fetch id -> launch
let lmsPort = 0, storePort = 0;
function newLaunch(mode) {
  const fetchId = crypto.randomUUID();
  const l = {
    mode, fetchId, fetches: 0, returned: false,
    registration: crypto.randomUUID(), session: crypto.randomUUID(),
    actor: {objectType: 'Agent', account: {homePage: 'http://127.0.0.1:' + lmsPort,
                                           name: 'learner-' + mode.toLowerCase()}},
  };
  l.launchData = {
    contextTemplate: {
      contextActivities: {grouping: [{id: publisherAu}]},
      extensions: {'https://w3id.org/xapi/cmi5/context/extensions/sessionid': l.session},
    },
    launchMode: mode, moveOn: 'Passed',
    returnURL: 'http://127.0.0.1:' + lmsPort + '/returned/' + fetchId,
  };
  l.activityId = 'http://127.0.0.1:' + lmsPort + '/aus/' + l.registration;
  launches.set(fetchId, l);
  return l;
}
function launchAddress(l, play) {
  const base = 'http://127.0.0.1:' + lmsPort;
  const q = new URLSearchParams({endpoint: base + '/xapi/', fetch: base + '/fetch/' + l.fetchId,
    actor: JSON.stringify(l.actor), registration: l.registration, activityId: l.activityId});
  const args = '--seed 7 --trace -' + (play ? ' --script /play.txt' : '');
  return base + '/au/index.html?' + q + '&args=' + encodeURIComponent(args);
}

const lms = http.createServer(async (req, res) => {
  const chunks = [];
  for await (const c of req) chunks.push(c);
  const body = Buffer.concat(chunks);
  const u = new URL(req.url, 'http://127.0.0.1');
  const reply = (status, type, data) => {
    res.statusCode = status;
    res.setHeader('Content-Type', type);
    res.end(data);
  };
  const json = (status, data) => reply(status, 'application/json', JSON.stringify(data));
  let m;
  if ((m = /^\/launch\/([\w-]+)$/.exec(u.pathname))) {
    const l = launches.get(m[1]);
    if (!l) return json(404, {});
    // The learning system's own page opens the unit in the window (launchMethod OwnWindow).
    const to = launchAddress(l, u.searchParams.get('play') === '1');
    return reply(200, 'text/html', '<!doctype html><title>LMS</title><script>location.replace(' +
                 JSON.stringify(to) + ')</script>');
  }
  if ((m = /^\/fetch\/([\w-]+)$/.exec(u.pathname)) && req.method === 'POST') {
    const l = launches.get(m[1]);
    if (!l) return json(404, {});
    l.fetches += 1;
    if (l.fetches > 1)
      return json(200, {'error-code': '1', 'error-text': 'The authorization token has already been returned.'});
    return json(200, {'auth-token': token});
  }
  if ((m = /^\/returned\/([\w-]+)$/.exec(u.pathname))) {
    const l = launches.get(m[1]);
    if (l) l.returned = true;
    return reply(200, 'text/html', '<!doctype html><title>back</title>');
  }
  if (u.pathname.startsWith('/xapi/')) {
    if (req.headers.authorization !== 'Basic ' + token) return json(401, {});
    if (u.pathname === '/xapi/activities/state' && req.method === 'GET') {
      const p = u.searchParams;
      const l = [...launches.values()].find((x) => x.registration === p.get('registration'));
      let agent = null;
      try { agent = JSON.parse(p.get('agent')); } catch (e) { /* not JSON */ }
      if (!l || p.get('stateId') !== 'LMS.LaunchData' || p.get('activityId') !== l.activityId ||
          !agent || JSON.stringify(agent) !== JSON.stringify(l.actor))
        return json(404, {});
      return json(200, l.launchData);
    }
    if (u.pathname === '/xapi/agents/profile' && req.method === 'GET') {
      // Only the Browse learner has preferences kept: German first, no sound.
      const l = [...launches.values()].find((x) => x.mode === 'Browse' &&
                                                   JSON.stringify(x.actor) === u.searchParams.get('agent'));
      if (!l || u.searchParams.get('profileId') !== 'cmi5LearnerPreferences') return json(404, {});
      return json(200, {languagePreference: 'de-DE,en-US', audioPreference: 'off'});
    }
    if (u.pathname.startsWith('/xapi/statements')) {
      const headers = {...req.headers};
      delete headers.host;
      const r = await request(storePort, req.method, '/xAPI' + req.url.slice('/xapi'.length),
                              headers, body);
      res.statusCode = r.status;
      for (const [k, v] of Object.entries(r.headers))
        if (k !== 'transfer-encoding' && k !== 'connection') res.setHeader(k, v);
      return res.end(r.body);
    }
    return json(404, {});
  }
  if (u.pathname.startsWith('/au/')) {
    const name = path.normalize(decodeURIComponent(u.pathname.slice(4)));
    const file = path.join(au, name);
    if (!file.startsWith(au + path.sep) || !fs.existsSync(file)) return json(404, {});
    let data = fs.readFileSync(file);
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
    if (name === 'index.html') {
      // The test's play-through goes into the page's file system before main.
      const write = '<script>Module.preRun = [function() { FS.writeFile("/play.txt", ' +
                    JSON.stringify(playScript) + '); }];</script>\n';
      data = Buffer.from(data.toString('utf8').replace('<script src="grinder-safety.js">',
                                                        write + '<script src="grinder-safety.js">'));
    }
    return reply(200, types[path.extname(name)] || 'application/octet-stream', data);
  }
  return json(404, {});
});

// ---- the browser ------------------------------------------------------------------------
function cdp(url, steps) {
  return new Promise((resolve) => {
    const p = spawn('node', ['--experimental-websocket', '--no-warnings',
      path.join(src, 'scripts/web-cdp.js'), url, ...steps],
      {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, GS_CDP_SECONDS: '200'}});
    children.push(p);
    let out = '';
    p.stdout.on('data', (c) => { out += c; });
    p.on('exit', (code) => resolve({code, out}));
  });
}
async function storeStatements() {
  const r = await request(storePort, 'GET', '/control/statements', {});
  return JSON.parse(r.body.toString('utf8'));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const cmi5Category = 'https://w3id.org/xapi/cmi5/context/categories/cmi5';
const moveOnCategory = 'https://w3id.org/xapi/cmi5/context/categories/moveon';
const isDefined = (s) => ((s.context.contextActivities || {}).category || []).some((c) => c.id === cmi5Category);
const verbOf = (s) => s.verb.id.replace(/^.*\//, '');
async function sessionStatements(l, until) {
  for (let i = 0; i < 100; ++i) {
    const all = await storeStatements();
    const mine = all.statements.filter((s) => s.context && s.context.registration === l.registration);
    if (!until || mine.some(until)) return {all, mine};
    await sleep(200);
  }
  const all = await storeStatements();
  return {all, mine: all.statements.filter((s) => s.context && s.context.registration === l.registration)};
}
// In the order cmi5 reads them: by timestamp, the store's order among equal ones.
const byTime = (list) => list.map((s, i) => [s, i])
  .sort((a, b) => (a[0].timestamp < b[0].timestamp ? -1 : a[0].timestamp > b[0].timestamp ? 1 : a[1] - b[1]))
  .map((p) => p[0]);
const sessionKey = 'https://w3id.org/xapi/cmi5/context/extensions/sessionid';
function checkCommon(l, mine, all, what) {
  check(mine.every((s) => !all.problems[s.id]), what + ': every statement valid under xapi-validation' +
        (mine.some((s) => all.problems[s.id]) ? ' ' + JSON.stringify(all.problems) : ''));
  check(mine.every((s) => all.taken[s.id] === 1), what + ': each statement taken once');
  check(mine.every((s) => s.context.extensions && s.context.extensions[sessionKey] === l.session &&
        (s.context.contextActivities.grouping || []).some((g) => g.id === publisherAu) &&
        s.actor.account && s.actor.account.name === l.actor.account.name),
        what + ': the context template (session id, publisher) and the launch actor on all');
  const ordered = byTime(mine);
  check(ordered.length > 1 && verbOf(ordered[0]) === 'initialized' &&
        verbOf(ordered[ordered.length - 1]) === 'terminated',
        what + ': initialized first and terminated last');
  const defined = ordered.filter(isDefined);
  check(defined.every((s) => s.object.id === l.activityId), what + ': defined statements are about the AU');
  check(defined.every((s) => ['passed', 'completed'].includes(verbOf(s)) ===
        s.context.contextActivities.category.some((c) => c.id === moveOnCategory)),
        what + ': the moveOn category on passed and completed only');
  return defined.map(verbOf);
}

(async () => {
  storePort = await startStore();
  await new Promise((r) => lms.listen(0, '127.0.0.1', r));
  lmsPort = lms.address().port;
  const lmsBase = 'http://127.0.0.1:' + lmsPort;

  console.log('cmi5 test: Normal, a whole attempt to a safe loadout');
  const normal = newLaunch('Normal');
  let run = await cdp(lmsBase + '/launch/' + normal.fetchId + '?play=1', ['size', '1280x720',
    'wait-line', 'cmi5: launched in Normal mode', 'wait-line', '"line":14,', 'wait-line', '"line":20,',
    'wait-line', '"line":28,', 'wait-line', '"line":33,', 'wait-line', 'grinder-safety: over',
    'eval', '"sound " + !!(Module.SDL2 && Module.SDL2.audioContext)', 'sleep', '1500']);
  check(run.code === 0, 'the page played the attempt' + (run.code ? '\n' + run.out.slice(-3000) : ''));
  let {all, mine} = await sessionStatements(normal, (s) => verbOf(s) === 'terminated');
  let defined = checkCommon(normal, mine, all, 'Normal');
  check(JSON.stringify(defined) === JSON.stringify(['initialized', 'passed', 'completed', 'terminated']),
        'Normal: initialized, passed, completed, terminated, each once (' + defined.join(', ') + ')');
  const passed = mine.find((s) => isDefined(s) && verbOf(s) === 'passed');
  check(passed && passed.result.success === true && /^PT/.test(passed.result.duration),
        'Normal: passed with success and a duration');
  const allowed = mine.filter((s) => !isDefined(s)).map(verbOf);
  check(allowed.includes('attempted') && allowed.length >= 2,
        'Normal: the attempt\'s own statements as allowed ones (' + allowed.join(', ') + ')');
  // The page's own question at the next launch of this registration finds that passed.
  const asked = new URLSearchParams({agent: JSON.stringify(normal.actor),
    registration: normal.registration, activity: normal.activityId,
    verb: 'http://adlnet.gov/expapi/verbs/passed', limit: '1'});
  const found = await request(lmsPort, 'GET', '/xapi/statements?' + asked,
    {Authorization: 'Basic ' + token, 'X-Experience-API-Version': '1.0.3'});
  const foundList = found.status === 200 ? JSON.parse(found.body.toString('utf8')).statements : [];
  check(foundList.length === 1 && foundList[0].id === (passed || {}).id,
        'Normal: the registration\'s passed is found the way the page asks for it');
  check(run.out.includes('eval: "sound true"') &&
        mine.filter((s) => !isDefined(s)).every((s) => /^en/.test(s.context.language || '')),
        'Normal: no preferences kept: the browser\'s language, with sound');
  check(normal.fetches === 1, 'Normal: the token was fetched once');
  check(normal.returned, 'Normal: the page went back to the return address');
  const again = await request(lmsPort, 'POST', '/fetch/' + normal.fetchId, {});
  check(JSON.parse(again.body.toString('utf8'))['error-code'] === '1',
        'Normal: a second fetch is refused with error 1');

  console.log('cmi5 test: Normal, the page goes away on the start screen');
  const early = newLaunch('Normal');
  run = await cdp(lmsBase + '/launch/' + early.fetchId, ['size', '1280x720',
    'wait-line', 'cmi5: launched in Normal mode', 'wait-line', '"name":"StartScreen","type":"screen","shown":true',
    'reload', 'wait-line', 'error 1: The authorization token has already been returned',
    'wait-line', '"name":"StartScreen","type":"screen","shown":true']);
  check(run.code === 0, 'the page was left and loaded again' + (run.code ? '\n' + run.out.slice(-3000) : ''));
  ({all, mine} = await sessionStatements(early, (s) => verbOf(s) === 'terminated'));
  defined = checkCommon(early, mine, all, 'Left early');
  check(JSON.stringify(defined) === JSON.stringify(['initialized', 'terminated']),
        'Left early: initialized and terminated only (' + defined.join(', ') + ')');
  check(early.fetches === 2 && !run.out.includes(token) && !run.out.includes(secret),
        'Left early: the second load asked again and was refused; the token never shown');

  console.log('cmi5 test: Browse, the same attempt judges nothing');
  const browse = newLaunch('Browse');
  run = await cdp(lmsBase + '/launch/' + browse.fetchId + '?play=1', ['size', '1280x720',
    'wait-line', 'cmi5: launched in Browse mode', 'wait-line', '"line":14,', 'wait-line', '"line":20,',
    'wait-line', '"line":28,', 'wait-line', '"line":33,', 'wait-line', 'grinder-safety: over',
    'eval', '"sound " + !!(Module.SDL2 && Module.SDL2.audioContext)', 'sleep', '1500']);
  check(run.code === 0, 'the page played the attempt' + (run.code ? '\n' + run.out.slice(-3000) : ''));
  ({all, mine} = await sessionStatements(browse, (s) => verbOf(s) === 'terminated'));
  defined = checkCommon(browse, mine, all, 'Browse');
  check(JSON.stringify(defined) === JSON.stringify(['initialized', 'terminated']),
        'Browse: initialized and terminated only (' + defined.join(', ') + ')');
  check(!mine.some((s) => ['passed', 'failed', 'completed'].includes(verbOf(s))),
        'Browse: no verdict of any kind');
  check(mine.some((s) => verbOf(s) === 'attempted'), 'Browse: the attempt itself is still told');
  check(mine.filter((s) => !isDefined(s)).every((s) => /^de/.test(s.context.language || '')) &&
        run.out.includes('eval: "sound false"'),
        'Browse: the learner preferences kept by the learning system: German, no sound');

  console.log('cmi5 test: live statements without cmi5 (xapi.endpoint), through fetch()');
  const known = new Set(all.statements.map((s) => s.id));
  const args = '--seed 7 --trace - --script /play.txt --set xapi.endpoint=' + lmsBase +
               '/xapi/ --set xapi.key=' + key + ' --set xapi.secret=' + secret;
  // The run's last statement ("completed", made as it ends) waits in the data folder's queue
  // for the next visit; the page loaded again sends it.
  const page = lmsBase + '/au/index.html?args=' + encodeURIComponent(args);
  run = await cdp(page, ['size', '1280x720',
    'wait-line', '"line":14,', 'wait-line', '"line":20,', 'wait-line', '"line":28,',
    'wait-line', '"line":33,', 'wait-line', 'grinder-safety: over', 'sleep', '1000',
    'eval', "FS.readFile('/data/xapi-queue.jsonl',{encoding:'utf8'}).includes('/verbs/completed')",
    'sleep', '500', 'reload', 'wait-line', '"name":"StartScreen","type":"screen","shown":true',
    'sleep', '3000']);
  check(run.code === 0, 'the page played the attempt and was loaded again' +
        (run.code ? '\n' + run.out.slice(-3000) : ''));
  check(run.out.includes('eval: true'),
        'live: "completed" waited in the queue of the page\'s data folder');
  all = await storeStatements();
  const live = all.statements.filter((s) => !known.has(s.id));
  const liveVerbs = live.map(verbOf);
  check(['attempted', 'passed', 'completed'].every((v) => liveVerbs.includes(v)),
        'live: the run\'s statements reached the store (' + liveVerbs.join(', ') + ')');
  check(live.every((s) => !all.problems[s.id] && all.taken[s.id] === 1),
        'live: each valid and taken once');
  check(!run.out.includes(secret),
        'live: the secret is never written to the console');
  await request(storePort, 'GET', '/control/stop', {}).catch(() => {});
  console.log(failed ? 'cmi5 test: FAILED' : 'cmi5 test: passed');
  tidy(failed ? 1 : 0);
})().catch((e) => { console.error('cmi5 test: ' + e.stack); tidy(1); });
