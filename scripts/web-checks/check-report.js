// Checks a report page as outside tools see it: html-validate's recommended rules on the file
// as written, and axe-core's rules on the page as headless Chromium lays it out. Prints one
// JSON object {"markup": [...], "axe": [...]} (empty lists: nothing found) and exits 0 when
// both ran, 2 when a tool could not run.
//
//   node check-report.js PAGE.html WORK_FOLDER

"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { HtmlValidate } = require("html-validate");

async function markup(page) {
  const validator = new HtmlValidate({ extends: ["html-validate:recommended"] });
  const report = await validator.validateFile(page);
  const found = [];
  for (const result of report.results)
    for (const m of result.messages)
      found.push({ rule: m.ruleId, line: m.line, column: m.column, message: m.message });
  return found;
}

function axe(page, work) {
  const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  // The finished run writes its violations into the page, where --dump-dom reads them.
  const runner = `<script>${axeSource}</script><script>
axe.run(document, { resultTypes: ["violations"] }).then((r) => {
  const out = document.createElement("pre");
  out.id = "axe-result";
  out.textContent = JSON.stringify(r.violations.map((v) => ({
    rule: v.id, impact: v.impact, help: v.help,
    nodes: v.nodes.map((n) => n.target.join(" ") + ": " + n.failureSummary) })));
  document.body.appendChild(out);
});</script>`;
  const html = fs.readFileSync(page, "utf8");
  const at = html.lastIndexOf("</body>");
  const withAxe = path.join(work, "axe-page.html");
  fs.writeFileSync(withAxe, html.slice(0, at) + runner + html.slice(at));
  const args = ["--headless", "--disable-gpu", "--hide-scrollbars",
                "--user-data-dir=" + path.join(work, "axe-profile"),
                "--virtual-time-budget=20000", "--dump-dom", "file://" + withAxe];
  // Root runs no sandbox.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const dom = execFileSync("chromium", args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"],
                                               timeout: 120000 });
  const match = dom.match(/<pre id="axe-result">([\s\S]*?)<\/pre>/);
  if (!match) throw new Error("axe-core did not finish in the page");
  const text = match[1].replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"')
                       .replace(/&#39;/g, "'").replace(/&amp;/g, "&");
  return JSON.parse(text);
}

(async () => {
  const [page, work] = process.argv.slice(2);
  if (!page || !work) {
    console.error("usage: node check-report.js PAGE.html WORK_FOLDER");
    process.exit(2);
  }
  try {
    const result = { markup: await markup(page), axe: axe(page, work) };
    console.log(JSON.stringify(result));
  } catch (e) {
    console.error("check-report: " + e.message);
    process.exit(2);
  }
})();
