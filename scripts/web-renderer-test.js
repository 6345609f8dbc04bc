// The GL renderer's unit tests (tests/engine/render_gl) as a page in headless Chromium, on
// WebGL2: GoogleTest's report is read from the console. Fails on a failed test, on a run
// that does not finish, and on fewer tests than the desktop's suite has (a filter or a
// build that left tests out would pass silently otherwise).
//
// Usage: node --experimental-websocket web-renderer-test.js PAGE_FOLDER SOURCE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const chromium = require('./web-chromium');

const [folder, source] = process.argv.slice(2).map((p) => path.resolve(p));

async function main() {
  // As many tests as the suite's source declares.
  const suite = fs.readFileSync(path.join(source, 'tests', 'engine', 'render_gl', 'GlRendererTest.cpp'), 'utf8');
  const declared = (suite.match(/^TEST(_F)?\(/gm) || []).length;
  const server = await chromium.serve(folder);
  const browser = await chromium.launch();
  let lines;
  try {
    const page = await browser.open(server.url + 'page.html', {width: 320, height: 240, timeFrames: false});
    await page.waitLine(' ran. (', 240000);
    await new Promise((r) => setTimeout(r, 200));  // the summary's last lines
    lines = page.lines;
  } finally {
    await browser.close();
    await server.close();
  }
  for (const l of lines) if (/^\[ *(RUN|OK|FAILED|SKIPPED|PASSED|=+) *\]|Failure|error/.test(l)) console.log(l);
  const passed = Number((lines.find((l) => l.startsWith('[  PASSED  ]')) || '').replace(/\D+/g, ' ').trim().split(' ')[0] || 0);
  const failed = lines.some((l) => l.startsWith('[  FAILED  ]'));
  if (failed || passed < declared) {
    console.log('renderer page: ' + passed + ' of ' + declared + ' tests passed');
    process.exitCode = 1;
  } else {
    console.log('renderer page: all ' + declared + ' tests passed on WebGL2');
  }
}
main().catch((e) => {
  console.error('renderer page: ' + e.message);
  process.exit(1);
});
