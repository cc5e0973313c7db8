// The web page's load, against a least page (a canvas and a script that
// draws into it) served the same way (scripts/serve-web.sh's server, the
// files compressed): for each pair, both in fresh browser contexts side by
// side, the time from the start of loading to the page's first prompt and to
// the least page's first drawing; then the second visit of each (a reload:
// the page from its service worker, the least page from the browser's
// cache). Prints the medians and their ratios. Then the same with the
// browser's processor slowed four times (as on an old tablet), and on a
// slow line (1.6 Mbit/s each way, 150 ms round trip), both tabs alike.
//   node bench/web_load.js [pairs]     (after scripts/build-web.sh and
//                                       npm ci in tests/web)
'use strict';

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { launchBrowser, site } = require('../tests/web/support');

const pairs = Number(process.argv[2] || 21);
const server = path.join(__dirname, '../src/web/serve-site.py');

// Starts the server on folder; resolves to { url, stop } once it listens.
function serve(folder) {
  const child = childProcess.spawn('python3', [server, folder, '0'],
                                   { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    readline.createInterface({ input: child.stdout }).once('line', (line) => {
      const url = /(http:\S+)/.exec(line)?.[1];
      if (!url) reject(new Error(`the server said: ${line}`));
      resolve({ url, stop: () => child.kill() });
    });
    child.once('error', reject);
  });
}

function leastPage() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortell-least-'));
  fs.writeFileSync(path.join(folder, 'index.html'),
                   '<!doctype html><title>least</title><canvas id="c" width="640" height="480">' +
                   '</canvas><script src="least.js"></script>');
  fs.writeFileSync(path.join(folder, 'least.js'),
                   "const c = document.getElementById('c').getContext('2d');\n" +
                   "c.fillStyle = '#aaa'; c.fillRect(0, 0, 640, 480);\n" +
                   'window.firstFrame = performance.now();\n');
  return folder;
}

// How a tab is slowed: its processor (Emulation.setCPUThrottlingRate) and
// its line (Network.emulateNetworkConditions), both through the DevTools
// protocol.
const kConditions = [
  { name: 'as it comes' },
  { name: 'the processor slowed 4 times', cpuRate: 4 },
  { name: 'a slow line (1.6 Mbit/s, 150 ms round trip)',
    line: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
            uploadThroughput: 1.6e6 / 8 } },
];

async function slowDown(context, tab, conditions) {
  if (!conditions.cpuRate && !conditions.line) return;
  const cdp = await context.newCDPSession(tab);
  if (conditions.cpuRate) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: conditions.cpuRate });
  }
  if (conditions.line) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', conditions.line);
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Measures the pairs with the page at pageUrl and the least page at leastUrl.
async function measure(browser, pageUrl, leastUrl, conditions) {
  const times = { page: [], least: [], pageAgain: [], leastAgain: [] };
  const visitPage = async (tab) => {
    await tab.goto(pageUrl);
    return tab.evaluate(async () => {
      await window.vortell.settled(1);
      return window.vortell.firstPromptAt;
    });
  };
  const visitLeast = async (tab) => {
    await tab.goto(leastUrl);
    return tab.evaluate(() => window.firstFrame);
  };
  for (let pair = 0; pair < pairs; ++pair) {
    const contexts = [await browser.newContext(), await browser.newContext()];
    const [pageTab, leastTab] = [await contexts[0].newPage(), await contexts[1].newPage()];
    await slowDown(contexts[0], pageTab, conditions);
    await slowDown(contexts[1], leastTab, conditions);
    // Side by side, the one started first taking turns.
    const [a, b] = pair % 2 === 0
      ? await Promise.all([visitPage(pageTab), visitLeast(leastTab)])
      : (await Promise.all([visitLeast(leastTab), visitPage(pageTab)])).reverse();
    times.page.push(a);
    times.least.push(b);
    await pageTab.evaluate(() => navigator.serviceWorker.ready);
    const [c, d] = await Promise.all([visitPage(pageTab), visitLeast(leastTab)]);
    times.pageAgain.push(c);
    times.leastAgain.push(d);
    for (const context of contexts) await context.close();
  }
  return times;
}

function show(what, mine, base) {
  const ratios = mine.map((v, i) => v / base[i]);
  console.log(`${what}: the page ${median(mine).toFixed(1)} ms, ` +
              `the least page ${median(base).toFixed(1)} ms, ` +
              `median of the pairs' ratios ${median(ratios).toFixed(2)}`);
}

(async () => {
  const least = leastPage();
  const page = await serve(site);
  const other = await serve(least);
  const browser = await launchBrowser();
  const results = [];
  try {
    for (const conditions of kConditions) {
      results.push([conditions, await measure(browser, page.url, other.url, conditions)]);
    }
  } finally {
    await browser.close();
    page.stop();
    other.stop();
    fs.rmSync(least, { recursive: true, force: true });
  }
  console.log(`${pairs} pairs each`);
  for (const [conditions, times] of results) {
    console.log(conditions.name);
    show('  first visit, to the first prompt', times.page, times.least);
    show('  second visit (reload)', times.pageAgain, times.leastAgain);
  }
})();
