// Times the web page in headless Chromium on this machine: from the start of
// loading the page (served on 127.0.0.1) to its first prompt, and the
// example's plan, from ENTER on the increment screen to the save prompt.
// Prints the median and the range over the runs, and the size of the page's
// files. bench/plan_interval.py sets the plan side by side with the desktop
// program's same interval.
//   node bench/web_page.js [runs]      (after scripts/build-web.sh and
//                                       npm ci in tests/web)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { launchBrowser, serveSite, site } = require('../tests/web/support');

const runs = Number(process.argv[2] || 15);

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)].toFixed(1)} ms ` +
         `(${sorted[0].toFixed(1)} to ${sorted[sorted.length - 1].toFixed(1)} ms)`;
}

(async () => {
  const server = await serveSite();
  const browser = await launchBrowser();
  const loads = [];
  const plans = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext();
    const page = await context.newPage();
    // The page's own script has run once its document is parsed.
    await page.goto(server.url, { waitUntil: 'domcontentloaded' });
    loads.push(await page.evaluate(async () => {
      await window.vortell.settled(1);
      return window.vortell.firstPromptAt;
    }));
    for (let i = 0; i < 8; ++i) {
      await page.keyboard.press('Enter');
      await page.evaluate((n) => window.vortell.settled(n), i + 2);
    }
    plans.push(await page.evaluate(async () => {
      const begin = performance.now();
      document.getElementById('screen').dispatchEvent(
          new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true }));
      await window.vortell.settled(10);
      return performance.now() - begin;
    }));
    await context.close();
  }
  await browser.close();
  server.close();
  console.log(`page load to the first prompt: ${summary(loads)}`);
  console.log(`the example's plan (ENTER on the increment screen to the save prompt): ${summary(plans)}`);
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.statSync(path.join(site, name)).size;
    console.log(`${name.padEnd(20)} ${String(bytes).padStart(8)} bytes`);
  }
})();
