// SPDX-License-Identifier: MIT
// Measures results pages in headless Chromium, each load in a browser of its own: the time from
// the start of the load to the page being ready; the time its script takes merely to decode the
// data block (readData once more on the loaded page, once it has made every part); the time to
// open each tab (a click on its link until the part is laid out), of which it gives the slowest;
// the time a click on the first target's "Benchmark" heading takes to sort that table and lay it
// out; and the renderer's peak resident memory (VmHWM) once the first view is ready and after
// every tab was opened. The page's own clock gives the moment it became ready (the ready time
// above is when the test sees it, later while the page makes its other parts) and the moment its
// file was parsed. Prints one line per page, medians of RUNS (default 3) loads:
//   <page> <ready ms> <decode ms> <slowest tab ms> <its part> <sort ms> <rows> <first view MiB> <peak MiB>
//   <ready by the page's clock ms> <file parsed by the page's clock ms>
//   with_puppeteer.sh NODE_WORK report_bench.mjs PAGE...
import fs from "node:fs";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const runs = Number(process.env.RUNS || 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The processes below `pid`, as /proc shows them.
function descendants(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // The process ended meanwhile.
    }
  }
  const below = (parent) => [...parents].filter(([, of]) => of === parent).flatMap(([child]) => [child, ...below(child)]);
  return below(pid);
}

// The largest peak resident size, in MiB, of the browser's renderer processes.
function rendererPeakMiB(browser) {
  let peak = 0;
  for (const pid of descendants(browser.process().pid)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) continue;
      const hwm = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"));
      if (hwm) peak = Math.max(peak, Number(hwm[1]) / 1024);
    } catch {
      // The process ended meanwhile.
    }
  }
  return peak;
}

async function measure(file) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((changes, observer) => {
        if (document.body?.dataset.ready) {
          window.__readyAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { attributes: true, subtree: true, childList: true });
    });
    const start = Date.now();
    await page.goto(pathToFileURL(file).href + "#penryn");
    await page.waitForSelector("body[data-ready]", { timeout: 120000 });
    const ready = Date.now() - start;
    const firstView = rendererPeakMiB(browser);
    const clock = await page.evaluate(() => ({
      readyAt: window.__readyAt,
      parsedAt: performance.getEntriesByType("navigation")[0].domInteractive,
    }));
    await page.waitForSelector("body[data-complete]", { timeout: 120000 });
    const decode = await page.evaluate(async () => {
      const begin = performance.now();
      await readData();
      return performance.now() - begin;
    });
    const sort = await page.evaluate(() => {
      const section = document.querySelector('section[data-part="penryn"]');
      const button = [...section.querySelectorAll("th button")].find((b) => b.textContent === "Benchmark");
      const begin = performance.now();
      button.click();
      void section.querySelector("table").offsetHeight;
      return { ms: performance.now() - begin, rows: section.querySelector(".row-count").textContent };
    });
    const tabs = await page.evaluate(async () => {
      const opened = [];
      for (const link of document.querySelectorAll("nav a")) {
        if (link.hash === location.hash) continue;
        const part = link.hash.slice(1);
        const section = document.querySelector(`section[data-part="${part}"]`);
        const begin = performance.now();
        await new Promise((resolve) => {
          window.addEventListener("hashchange", resolve, { once: true });
          link.click();
        });
        void section.offsetHeight;
        opened.push({ part, ms: performance.now() - begin });
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      }
      return opened;
    });
    const slowest = tabs.reduce((a, b) => (b.ms > a.ms ? b : a));
    return { ready, decode, sort: sort.ms, rows: sort.rows, slowest, firstView, peak: rendererPeakMiB(browser),
             readyAt: clock.readyAt, parsedAt: clock.parsedAt };
  } finally {
    await browser.close();
  }
}

for (const file of process.argv.slice(2)) {
  const loads = [];
  for (let run = 0; run < runs; ++run) loads.push(await measure(file));
  const slowest = loads.map((load) => load.slowest).sort((a, b) => a.ms - b.ms)[Math.floor(runs / 2)];
  const figure = (key, digits = 0) => median(loads.map((load) => load[key])).toFixed(digits);
  console.log([file, figure("ready"), figure("decode"), slowest.ms.toFixed(1), slowest.part, figure("sort", 1),
               loads[0].rows.replace(/ rows?$/, ""), figure("firstView"), figure("peak"), figure("readyAt"),
               figure("parsedAt")].join(" "));
}
