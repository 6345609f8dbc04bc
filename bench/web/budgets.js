// The browser build's budgets, measured in Debian's headless Chromium (WebGL2 on SwiftShader)
// beside a bare page that only clears a WebGL2 canvas (bench/web/bare.html), both served by
// scripts/web-serve.js as a player would get them:
//   first frame     at most 1.5 x the bare page's first frame + 300 ms (median of a few loads)
//   frame work      the game's own work per animation frame (its callbacks, not the GPU's),
//                   median over a whole attempt played at 1280x720: at most 1 ms
//   download        what the browser fetched for the wasm, the script and the data,
//                   compressed as sent: at most 2.5 MB
//   heap            the wasm memory after that whole attempt: at most 64 MiB
// Prints each figure beside its goal and whether it is met; exits 1 when one is not. A
// benchmark, not a test: the machine's load moves the times.
//
// Usage: node --experimental-websocket bench/web/budgets.js WWW_FOLDER SOURCE_DIR [LOADS]
'use strict';
const fs = require('fs');
const path = require('path');
const chromium = require('../../scripts/web-chromium');

const [www, source, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg || 3);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function firstFrame(browser, url) {
  const page = await browser.open(url);
  const deadline = Date.now() + 60000;
  let ms = null;
  while (ms === null && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 50));
    ms = await page.eval('window.gsFirstFrameMs');
  }
  await page.close();
  if (ms === null) throw new Error(url + ': no frame in 60 s');
  return ms;
}

async function main() {
  const game = await chromium.serve(www);
  const bare = await chromium.serve(path.join(__dirname));
  const browser = await chromium.launch();
  try {
    const gameUrl = game.url + '?args=--seed%207';
    const bareTimes = [], gameTimes = [];
    for (let i = 0; i < loads; ++i) {
      bareTimes.push(await firstFrame(browser, bare.url + 'bare.html'));
      gameTimes.push(await firstFrame(browser, gameUrl));
    }
    const bareFirst = median(bareTimes), gameFirst = median(gameTimes);

    // A whole attempt (splash to the success screen) from the play-through script.
    const script = fs.readFileSync(path.join(source, 'scripts', 'play', 'success.txt'), 'utf8');
    const page = await browser.open(game.url + '?args=--seed%207%20--script%20/bench/play.txt',
                                     {files: {'/bench/play.txt': script}});
    await page.waitLine('grinder-safety: over', 180000);
    const frames = await page.eval('window.gsFrameMs');
    const heap = await page.eval("(typeof wasmMemory !== 'undefined' ? wasmMemory.buffer : HEAP8.buffer).byteLength");
    let download = 0;
    const parts = [];
    for (const [url, bytes] of page.encoded) {
      if (!/\.(wasm|js|data)$/.test(new URL(url).pathname)) continue;
      download += bytes;
      parts.push(path.basename(new URL(url).pathname) + ' ' + (bytes / 1e6).toFixed(2) + ' MB');
    }
    await page.close();
    // The page's own scripts count too; without the three big parts the figure means nothing.
    const got = parts.map((p) => p.split(' ')[0]);
    for (const want of ['grinder-safety.wasm', 'grinder-safety.js', 'grinder-safety.data'])
      if (!got.includes(want)) throw new Error('no ' + want + ' among the downloads: ' + parts.join(', '));

    const rows = [
      ['first frame', gameFirst.toFixed(0) + ' ms (bare page ' + bareFirst.toFixed(0) + ' ms)',
        '<= ' + (1.5 * bareFirst + 300).toFixed(0) + ' ms', gameFirst <= 1.5 * bareFirst + 300],
      ['frame work', median(frames).toFixed(2) + ' ms median of ' + frames.length + ' frames at 1280x720',
        '<= 1 ms', median(frames) <= 1],
      ['download', (download / 1e6).toFixed(2) + ' MB compressed', '<= 2.5 MB', download <= 2.5e6],
      ['heap', (heap / 1048576).toFixed(1) + ' MiB after a whole attempt', '<= 64 MiB',
        heap <= 64 * 1048576],
    ];
    for (const [name, figure, goal, met] of rows)
      console.log(name.padEnd(12) + figure.padEnd(72) + goal.padEnd(12) + (met ? 'met' : 'NOT MET'));
    console.log('  (download: ' + parts.join(', ') + ')');
    const missed = rows.filter((r) => !r[3]).length;
    console.log(missed ? 'budgets: ' + missed + ' of ' + rows.length + ' not met' :
                         'budgets: all ' + rows.length + ' met');
    process.exitCode = missed ? 1 : 0;
  } finally {
    await browser.close();
    await game.close();
    await bare.close();
  }
}
main().catch((e) => {
  console.error('budgets: ' + e.message);
  process.exit(1);
});
