// SPDX-License-Identifier: MIT
// Opens the results page of the example challenge in Chromium and checks what it shows and does.
//   with_puppeteer.sh NODE_WORK report_page_test.mjs PROGRAM EXAMPLE_FOLDER WORK_FOLDER [SCREENSHOT_FOLDER]
// The screenshots go to SCREENSHOT_FOLDER (default WORK_FOLDER).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [program, example, work, screenshots = work] = process.argv.slice(2);

// Names that would add an element or run a script if the page wrote them as markup.
const kInjected = {
  Move_PLO_SSE_1: "Move_PLO_SSE_<img src=x onerror=alert(1)>",
  Move_KRT_SSE_2: "Move_KRT_SSE_</script><script>alert(2)</script><!--",
};

// A copy of the example with names replaced, and each function line `copies` times more, the
// copies' names ending in _x1, _x2, ...; with `only`, the function lines of that name alone.
function copyChallenge(to, renames, copies, only) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.mkdirSync(to, { recursive: true });
  for (const name of process.env.TALLYFORGE_EXAMPLE_FILES.split("|")) {
    let text = fs.readFileSync(path.join(example, name), "latin1");
    for (const [from, into] of Object.entries(renames)) text = text.split(from).join(into);
    if (only) text = text.replace(/^Move_\w+\t[^\n]*\n/gm, (line) => (line.startsWith(only + "\t") ? line : ""));
    text = text.replace(/^(Move_\w+)(\t.*)$/gm, (line, function_, rest) =>
      [line, ...Array.from({ length: copies }, (_, i) => `${function_}_x${i + 1}${rest}`)].join("\n"));
    fs.writeFileSync(path.join(to, name), text, "latin1");
  }
}

// The batch run's page and JSON of a copy of the example.
function writePage(name, renames, copies = 0, only = undefined) {
  const folder = path.join(work, name);
  copyChallenge(folder, renames, copies, only);
  const page = path.join(work, name + ".html");
  const json = path.join(work, name + ".json");
  execFileSync(program, ["--batch", folder, "--authors", path.join(folder, "Authors.Ini"), "--no-workbook",
                         "--json", json, "--html", page, "--speed-versus-size", "IA32",
                         "--functions-to-remove", "--weights"], { stdio: ["ignore", "ignore", "pipe"] });
  return { url: pathToFileURL(page).href, json: JSON.parse(fs.readFileSync(json, "utf8")) };
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // Chromium refuses its sandbox to root, as in containers.
  args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
});

const requests = [];
const problems = [];

async function open(url, viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    window.__alerts = [];
    window.alert = (text) => window.__alerts.push(String(text));
    document.addEventListener("securitypolicyviolation", (event) => {
      window.__alerts.push("blocked " + event.violatedDirective);
    });
  });
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (request.url().split("#")[0] === url.split("#")[0] && request.isNavigationRequest()) {
      request.continue();
    } else {
      requests.push(request.url());
      request.abort();
    }
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  await page.goto(url);
  await page.waitForSelector("body[data-ready]");
  return page;
}

// The page in a browser without its own base64 reader, as older ones are.
async function openWithoutFromBase64(url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    delete Uint8Array.fromBase64;
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(url);
  await page.waitForSelector("body[data-ready]");
  return page;
}

// The page as a reader without scripts sees it.
async function openWithoutScripts(url) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(url);
  return page;
}

// The texts of the cells of the summary's tables, each table row by row.
async function summaryTables(page) {
  return page.$$eval('section[data-part="summary"] table', (tables) => tables.map((table) =>
    [...table.querySelectorAll("tbody tr")].map((row) => [...row.cells].map((cell) => cell.textContent))));
}

// The number of pages of a PDF document.
const pdfPages = (pdf) => Buffer.from(pdf).toString("latin1").match(/\/Type\s*\/Page[^s]/g).length;

// The texts of the cells of a part's table, row by row, as drawn.
async function tableRows(page, part, table = 0) {
  return page.$$eval(`section[data-part="${part}"] table`, (tables, at) =>
    [...tables[at].querySelectorAll("tbody tr:not(.spacer)")].map((row) =>
      [...row.cells].map((cell) => cell.textContent)), table);
}

// A target's rows as drawn, without the rank and speed-up the page adds: as the JSON has them.
async function targetRows(page, part) {
  return (await tableRows(page, part)).map((row) => row.slice(1, -1));
}

// The page's data decoded afresh, each part's tables as rows of texts, before the script adds
// its columns.
async function decodedParts(page) {
  return page.evaluate(async () => {
    const read = await readData();
    const text = (column, row) =>
      column.n ? (column.n[row] === null ? "" : String(column.n[row])) : read.texts[column.t[row]];
    return read.parts.map((part) => ({
      id: part.id,
      ranking: part.ranking,
      tables: part.tables.map((table) => Array.from({ length: table.rows }, (_, row) =>
        table.columns.map((column) => text(column, row)))),
    }));
  });
}

// The decoded tables are the program's: every target's, the blended rankings' and the function
// sizes', row by row.
async function assertDataIsTheProgramsRows(page, json) {
  const parts = await decodedParts(page);
  const byId = Object.fromEntries(parts.map((part) => [part.id, part.tables]));
  const targets = parts.filter((part) => part.ranking === "target");
  assert.equal(targets.length, json.targets.length);
  for (const target of json.targets) {
    const id = target.name.replace(/ /g, "").toLowerCase();
    assert.deepEqual(byId[id][0], target.table, id);
  }
  assert.deepEqual(byId["blended"][0], json.blended.table);
  assert.deepEqual(byId["blended-size-penalty"][0], json.blendedSizePenalty.table);
  assert.deepEqual(byId["function-sizes"][0], json.functionSizes);
  assert.deepEqual(byId["winners"][0], json.winners);
}

async function clickHeading(page, part, heading) {
  const buttons = await page.$$(`section[data-part="${part}"] th button`);
  for (const button of buttons) {
    if ((await button.evaluate((node) => node.textContent)) === heading) return button.click();
  }
  throw new Error(`no heading ${heading} in ${part}`);
}

async function filterBy(page, text) {
  await page.$eval("#filter", (input) => {
    input.value = "";
    input.dispatchEvent(new Event("input"));
  });
  await page.type("#filter", text);
  await page.waitForFunction((query) => document.querySelector("#filter").value === query, {}, text);
  await new Promise((resolve) => setTimeout(resolve, 300));
}

const lower = (text) => text.replace(/[A-Z]/g, (c) => c.toLowerCase());
const byName = (a, b) => (lower(a) < lower(b) ? -1 : lower(a) > lower(b) ? 1 : 0);

try {
  const example = writePage("Move", {});
  const penryn = example.json.targets[0].table;
  const page = await open(example.url + "#winners");

  // The winners and points the JSON holds, and the example's heading.
  assert.deepEqual(await tableRows(page, "winners", 0), example.json.winners);
  assert.deepEqual(await tableRows(page, "winners", 1), example.json.points);
  assert.equal(await page.$eval("h1", (h) => h.textContent), "Move 1.3");
  await assertDataIsTheProgramsRows(page, example.json);

  // Without scripts the page still names the challenge, every winner with its author, and
  // every author's points, ranked.
  const plain = await openWithoutScripts(example.url);
  assert.equal(await plain.title(), "Move 1.3 results");
  assert.equal(await plain.$eval("h1", (h) => h.textContent), "Move 1.3");
  const [winners, points, penrynTop] = await summaryTables(plain);
  assert.deepEqual(winners.map((row) => row.slice(0, 2)), example.json.winners);
  for (const row of winners) assert.ok(row[2] !== "", `${row[1]} has an author`);
  assert.deepEqual(points.map((row) => row.slice(1)), example.json.points);
  assert.deepEqual(points.map((row) => row[0]), ["1", "2", "3", "4", "5", "5", "7"]);
  assert.ok(winners.some((row) => row[1] === "Move_KRT_SSSE3_1" && row[2] === "Karin Trevelyan"));
  assert.deepEqual(penrynTop.map((row) => row[1]), penryn.slice(0, 5).map((row) => row[0]));
  // The summary, the nine sheets, the function sizes and the three analyses.
  assert.equal(await plain.$$eval("nav a", (links) => links.length), 14);
  await plain.close();

  // Each part has its address.
  await page.goto(example.url + "#penryn");
  await page.waitForFunction(() => !document.querySelector('section[data-part="penryn"]').hidden);
  assert.equal(await page.$eval('section[data-part="winners"]', (s) => s.hidden), true);
  assert.deepEqual(await targetRows(page, "penryn"), penryn);
  assert.equal(await page.$eval('section[data-part="penryn"] dd', (d) => d.textContent),
               example.json.targets[0].speedUpOverRtl);

  // A target's table ranks its rows and gives each function's speed-up over the RTL function.
  const rtl = penryn.find((row) => /^[^_]+_RTL_/.test(row[0]));
  const ranked = await tableRows(page, "penryn");
  assert.deepEqual(ranked.map((row) => row[0]), penryn.map((row, at) => String(at + 1)));
  assert.deepEqual(ranked.map((row) => row[row.length - 1]),
                   penryn.map((row) => (Number(row[5]) / Number(rtl[5])).toFixed(2)));
  assert.equal(ranked.find((row) => row[1] === rtl[0]).at(-1), "1.00");
  assert.deepEqual(await page.$$eval('section[data-part="penryn"] .facts > *', (items) =>
    items.map((item) => item.textContent)).then((texts) => texts.slice(-2)), ["Benchmark", "higher is better"]);

  // Sorting: numbers as numbers, both ways, and names without regard to case.
  const benchmark = 5;
  await clickHeading(page, "penryn", "Benchmark");
  const ascending = [...penryn].sort((a, b) => Number(a[benchmark]) - Number(b[benchmark]));
  assert.deepEqual(await targetRows(page, "penryn"), ascending);
  await clickHeading(page, "penryn", "Benchmark");
  const descending = [...penryn].sort((a, b) => Number(b[benchmark]) - Number(a[benchmark]));
  assert.deepEqual(await targetRows(page, "penryn"), descending);
  await clickHeading(page, "penryn", "Function Name");
  const names = (await targetRows(page, "penryn")).map((row) => row[0]);
  assert.deepEqual(names, penryn.map((row) => row[0]).sort(byName));
  assert.notDeepEqual(names, penryn.map((row) => row[0]).sort(), "case is ignored");

  // Filtering by author and instruction set; the rows keep the sorted order.
  await filterBy(page, "mvn_");
  assert.deepEqual((await targetRows(page, "penryn")).map((row) => row[0]),
                   names.filter((name) => name.toLowerCase().includes("mvn_")));
  await filterBy(page, "SSE2");
  const sse2 = (await targetRows(page, "penryn")).map((row) => row[0]);
  assert.deepEqual(sse2, names.filter((name) => name.includes("SSE2")));
  assert.ok(sse2.length > 1);
  await filterBy(page, "");

  // Choosing an author marks that author's functions and no other.
  await page.select("#author", await page.$eval("#author", (select) =>
    [...select.options].find((option) => option.textContent === "KRT").value));
  const marked = await page.$$eval('section[data-part="penryn"] tbody tr.author', (rows) =>
    rows.map((row) => row.cells[1].textContent));
  assert.deepEqual(marked.sort(), penryn.map((row) => row[0]).filter((name) => /^[^_]+_([^_]+_)?KRT(_|$)/.test(name)).sort());

  // The speed-versus-size chart: a step per run of one winner, beside its table.
  await page.goto(example.url + "#speed-versus-size");
  await page.waitForFunction(() => !document.querySelector('section[data-part="speed-versus-size"]').hidden);
  const winnersInARow = example.json.speedVersusSize.table
    .filter((row, i, rows) => row[1] !== "" && (i === 0 || rows[i - 1][1] !== row[1])).length;
  assert.equal(await page.$$eval(".chart .run", (runs) => runs.length), winnersInARow);
  assert.equal(await page.$$eval(".chart .legend li", (items) => items.length), winnersInARow);
  await page.hover(".chart .run:nth-of-type(2) .hit");
  assert.match(await page.$eval(".chart-tip", (tip) => tip.textContent), /^Move_\w+: penalty \d+/);

  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, "screenshot-report-chart.png") });
  await page.goto(example.url + "#summary");
  await page.screenshot({ path: path.join(screenshots, "screenshot-report.png") });
  const narrow = await open(example.url + "#penryn", { width: 400, height: 800, isMobile: true, deviceScaleFactor: 1 });
  await narrow.screenshot({ path: path.join(screenshots, "screenshot-report-narrow.png") });
  const bodyWidth = await narrow.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(bodyWidth <= 400, `the narrow page is ${bodyWidth} pixels wide`);

  // Names that are markup show as text, add no element and run nothing.
  const injected = writePage("Injected", kInjected);
  const hostile = await open(injected.url + "#penryn");
  const cells = (await targetRows(hostile, "penryn")).map((row) => row[0]);
  for (const name of Object.values(kInjected)) assert.ok(cells.includes(name), `${name} is shown`);
  await hostile.goto(injected.url + "#functions-to-remove");
  await hostile.goto(injected.url + "#speed-versus-size");
  assert.equal(await hostile.$$eval("img", (images) => images.length), 0);
  assert.equal(await hostile.$$eval("script", (scripts) => scripts.length), 2);
  assert.deepEqual(await hostile.evaluate(() => window.__alerts), []);
  assert.deepEqual(await page.evaluate(() => window.__alerts), []);

  // A long table draws the rows in view only, and scrolling, sorting and filtering reach them all.
  const long = writePage("Long", {}, 9);
  const rows = long.json.targets[0].table;
  assert.ok(rows.length > 300);
  const tall = await open(long.url + "#penryn");
  await assertDataIsTheProgramsRows(tall, long.json);
  const older = await openWithoutFromBase64(long.url);
  assert.equal(await older.evaluate(() => typeof Uint8Array.fromBase64), "undefined");
  await assertDataIsTheProgramsRows(older, long.json);
  await older.close();
  const drawn = await targetRows(tall, "penryn");
  assert.ok(drawn.length < rows.length / 2, `${drawn.length} of ${rows.length} rows drawn`);
  assert.deepEqual(drawn, rows.slice(0, drawn.length));
  const lastRows = async () => {
    await tall.$eval('section[data-part="penryn"] .table-box', (box) => { box.scrollTop = box.scrollHeight; });
    await new Promise((resolve) => setTimeout(resolve, 200));
    return (await targetRows(tall, "penryn")).slice(-3);
  };
  assert.deepEqual(await lastRows(), rows.slice(-3));
  await clickHeading(tall, "penryn", "Benchmark");
  await clickHeading(tall, "penryn", "Benchmark");
  const byBenchmark = [...rows].sort((a, b) => Number(b[benchmark]) - Number(a[benchmark]));
  assert.deepEqual(await lastRows(), byBenchmark.slice(-3));
  await filterBy(tall, "_x7");
  const x7 = byBenchmark.filter((row) => row[0].includes("_x7"));
  assert.deepEqual(await targetRows(tall, "penryn"), x7);
  assert.equal(await tall.$eval('section[data-part="penryn"] .row-count', (p) => p.textContent),
               `${x7.length} of ${rows.length} rows`);

  // A challenge of one function: every table of one row or none.
  const single = writePage("Single", {}, 0, "Move_RTL_IA32");
  const one = await open(single.url + "#penryn");
  await assertDataIsTheProgramsRows(one, single.json);
  assert.deepEqual((await targetRows(one, "penryn")).map((row) => row[0]), ["Move_RTL_IA32"]);
  await one.close();

  // Print holds the summary and the chart by default and every row when asked; the page of
  // 10,000 functions prints.
  const paper = await open(example.url + "#penryn");
  await paper.emulateMediaType("print");
  await paper.screenshot({ path: path.join(screenshots, "screenshot-report-print.png"), fullPage: true });
  const printed = (at) => paper.$eval(`section[data-part="${at}"]`, (s) => getComputedStyle(s).display !== "none");
  assert.deepEqual([await printed("summary"), await printed("penryn"), await printed("speed-versus-size")],
                   [true, false, true]);
  await paper.$eval("#print-all", (box) => box.click());
  assert.deepEqual([await printed("summary"), await printed("penryn")], [true, true]);
  await paper.close();
  const large = writePage("Large", {}, 299);
  assert.ok(large.json.functionSizes.length >= 10000, `${large.json.functionSizes.length} functions`);
  const largePage = await open(large.url);
  const summaryPdf = await largePage.pdf({ format: "A4", timeout: 120000 });
  const summaryPages = pdfPages(summaryPdf);
  assert.ok(summaryPages <= 12, `the summary prints on ${summaryPages} pages`);
  assert.match(Buffer.from(summaryPdf).toString("latin1"), /^%PDF/);
  await largePage.close();

  assert.deepEqual(requests, [], "the page makes no request");
  assert.deepEqual(problems, [], "no script error");
  console.log("report page: all checks passed");
} finally {
  await browser.close();
}
