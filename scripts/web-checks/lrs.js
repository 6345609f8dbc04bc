// A learning record store for the tests, on loopback: Learning Locker's xapi-statements
// service with its models in memory, behind a small front the test steers. The front checks
// nothing itself: the store answers every statement post (its own validation, conflicts,
// credentials through the client-info address this script serves for the one key it knows).
// The front can play an unreachable store (it drops the connection) and a store that refuses
// one statement (the first "responded" one it sees, with 400, for good); it counts every
// statement the store took, so a statement sent twice shows.
//
//   node lrs.js KEY SECRET       prints "ready PORT" once the store answers, then serves:
//   GET  /control/up | /control/down | /control/refuse-one
//   GET  /control/statements     {"statements": [...], "problems": {id: [...]}, "taken": {id: n},
//                                 "refused": id}; each statement checked with
//                                 @learninglocker/xapi-validation
//   GET  /control/stop           ends the store and this script
//   anything else                passed to the store (/xAPI/...)

"use strict";
const http = require("http");
const net = require("net");
const path = require("path");
const { fork } = require("child_process");
const validate = require("@learninglocker/xapi-validation").default;

const [key, secret] = process.argv.slice(2);
const expected = "Basic " + Buffer.from(key + ":" + secret).toString("base64");
let down = false, refuseOne = false, refusedId = null;
const taken = {};

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

// The store asks here who a client is: one client, for the one key.
const clients = http.createServer((req, res) => {
  if (req.headers.authorization !== expected) { res.statusCode = 404; return res.end("{}"); }
  res.setHeader("Content-Type", "application/json");
  res.end(JSON.stringify({
    _id: "5a1b2c3d4e5f60718293a4b5", title: "Grinder Safety tests",
    authority: { objectType: "Agent", mbox: "mailto:trainer@example.org" }, isTrusted: true,
    lrs_id: "5a1b2c3d4e5f60718293a4b6", organisation: "5a1b2c3d4e5f60718293a4b7", scopes: ["all"],
  }));
});

function toStore(port, method, url, headers, body) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, method, path: url, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers,
                                    body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    if (body) req.write(body);
    req.end();
  });
}

async function allStatements(port) {
  const headers = { Authorization: expected, "X-Experience-API-Version": "1.0.3" };
  let url = "/xAPI/statements?limit=100&ascending=true";
  const out = [];
  while (url) {
    const r = await toStore(port, "GET", url, headers);
    const page = JSON.parse(r.body.toString("utf8"));
    out.push(...page.statements);
    url = page.more || "";
  }
  return out;
}

(async () => {
  await new Promise((r) => clients.listen(0, "127.0.0.1", r));
  const storePort = await freePort();
  const main = require.resolve("@learninglocker/xapi-statements/dist/index.js");
  const store = fork(main, [], {
    cwd: path.join(__dirname), silent: true,
    env: { ...process.env, AUTH_REPO: "fetch", EVENTS_REPO: "test", MODELS_REPO: "memory",
           STORAGE_REPO: "memory", EXPRESS_PORT: String(storePort),
           LL_CLIENT_INFO_ENDPOINT: `http://127.0.0.1:${clients.address().port}/`,
           WINSTON_CONSOLE_LEVEL: "error", EXPRESS_MORGAN_DIRECTORY: path.join(require("os").tmpdir(), "gs-lrs-logs") },
  });
  store.stdout.resume();
  store.stderr.resume();
  await new Promise((resolve) => store.on("message", (m) => m === "ready" && resolve()));

  const front = http.createServer(async (req, res) => {
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const body = Buffer.concat(chunks);
    const u = req.url;
    const reply = (status, json) => {
      res.statusCode = status;
      res.setHeader("Content-Type", "application/json");
      res.end(JSON.stringify(json));
    };
    if (u === "/control/up") { down = false; return reply(200, {}); }
    if (u === "/control/down") { down = true; return reply(200, {}); }
    if (u === "/control/refuse-one") { refuseOne = true; return reply(200, {}); }
    if (u === "/control/stop") { reply(200, {}); store.kill(); setTimeout(() => process.exit(0), 100); return; }
    if (u === "/control/statements") {
      const statements = await allStatements(storePort);
      const problems = {};
      for (const s of statements) {
        const found = validate(s);
        if (found.length) problems[s.id] = found.map((w) => w.path.join(".") + ": " + w.name);
      }
      return reply(200, { statements, problems, taken, refused: refusedId });
    }
    if (down) return req.socket.destroy();
    let batch = null;
    if (req.method === "POST" && u.startsWith("/xAPI/statements")) {
      try { batch = JSON.parse(body.toString("utf8")); } catch (e) { batch = null; }
      if (!Array.isArray(batch)) batch = batch ? [batch] : null;
      if (batch && refuseOne) {
        if (!refusedId) {
          const first = batch.find((s) => s.verb && /\/responded$/.test(s.verb.id));
          if (first) refusedId = first.id;
        }
        if (refusedId && batch.some((s) => s.id === refusedId))
          return reply(400, { message: "statement " + refusedId + " refused for the test" });
      }
    }
    const headers = { ...req.headers };
    delete headers.host;
    const r = await toStore(storePort, req.method, u, headers, body);
    if (batch && r.status >= 200 && r.status < 300)
      for (const s of batch) taken[s.id] = (taken[s.id] || 0) + 1;
    res.statusCode = r.status;
    for (const [k, v] of Object.entries(r.headers))
      if (k !== "transfer-encoding" && k !== "connection") res.setHeader(k, v);
    res.end(r.body);
  });
  front.listen(0, "127.0.0.1", () => console.log("ready " + front.address().port));
  // Never outlive the test that started it.
  setTimeout(() => { store.kill(); process.exit(3); }, 600000).unref();
  process.stdin.on("end", () => { store.kill(); process.exit(0); });
  process.stdin.resume();
})().catch((e) => { console.error("lrs: " + e.stack); process.exit(2); });
