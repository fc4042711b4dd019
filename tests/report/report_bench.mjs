// SPDX-License-Identifier: MIT
// Measures results pages in headless Chromium: for each page, the time from the start of the
// load to the page being ready, and the time a click on the first target's "Benchmark" heading
// takes to sort that table and lay it out. Prints one line per page: "<page> <ready ms> <sort ms>
// <rows>", medians of RUNS (default 3) loads.
//   with_puppeteer.sh NODE_WORK report_bench.mjs PAGE...
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const runs = Number(process.env.RUNS || 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
});
try {
  for (const file of process.argv.slice(2)) {
    const ready = [];
    const sort = [];
    let rows = 0;
    for (let run = 0; run < runs; ++run) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 900 });
      const start = Date.now();
      await page.goto(pathToFileURL(file).href + "#penryn");
      await page.waitForSelector("body[data-ready]", { timeout: 120000 });
      ready.push(Date.now() - start);
      const measured = await page.evaluate(() => {
        const section = document.querySelector('section[data-part="penryn"]');
        const button = [...section.querySelectorAll("th button")].find((b) => b.textContent === "Benchmark");
        const begin = performance.now();
        button.click();
        void section.querySelector("table").offsetHeight;
        return { ms: performance.now() - begin, rows: section.querySelector(".row-count").textContent };
      });
      sort.push(measured.ms);
      rows = measured.rows;
      await page.close();
    }
    console.log(`${file} ${median(ready)} ${median(sort).toFixed(1)} ${rows}`);
  }
} finally {
  await browser.close();
}
