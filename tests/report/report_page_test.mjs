// SPDX-License-Identifier: MIT
// Opens the results page of the example challenge in Chromium and checks what it shows and does.
//   with_puppeteer.sh NODE_WORK report_page_test.mjs PROGRAM EXAMPLE_FOLDER WORK_FOLDER [SCREENSHOT_FOLDER]
// The screenshots go to SCREENSHOT_FOLDER (default WORK_FOLDER).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { createRequire } from "node:module";
import puppeteer from "puppeteer-core";

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const [program, example, work, screenshots = work] = process.argv.slice(2);

// Names that would add an element or run a script if the page wrote them as markup.
const kInjected = {
  Move_PLO_SSE_1: "Move_PLO_SSE_<img src=x onerror=alert(1)>",
  Move_KRT_SSE_2: "Move_KRT_SSE_</script><script>alert(2)</script><!--",
};

// A copy of the example with names replaced, and each function line `copies` times more, the
// copies' names ending in _x1, _x2, ...; the file `without` is left out, and with `only`, the
// function lines of that name alone are kept.
function copyChallenge(to, renames, copies, { without = "", only = undefined } = {}) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.mkdirSync(to, { recursive: true });
  for (const name of process.env.TALLYFORGE_EXAMPLE_FILES.split("|").filter((file) => file !== without)) {
    let text = fs.readFileSync(path.join(example, name), "latin1");
    for (const [from, into] of Object.entries(renames)) text = text.split(from).join(into);
    if (only) text = text.replace(/^Move_\w+\t[^\n]*\n/gm, (line) => (line.startsWith(only + "\t") ? line : ""));
    text = text.replace(/^(Move_\w+)(\t.*)$/gm, (line, function_, rest) =>
      [line, ...Array.from({ length: copies }, (_, i) => `${function_}_x${i + 1}${rest}`)].join("\n"));
    fs.writeFileSync(path.join(to, name), text, "latin1");
  }
}

// An earlier round of the example in `to`: every function's figures taken by one of a few
// steps in turn, some beyond the noise band and some inside it.
function writeEarlierRound(to) {
  copyChallenge(to, {}, 0);
  const steps = [0.8, 0.97, 1.0, 1.012, 1.15, 0.9, 1.3, 0.995, 1.06];
  for (const name of fs.readdirSync(to).filter((file) => file.includes("_Benchmark_"))) {
    let line = 0;
    const text = fs.readFileSync(path.join(to, name), "latin1").replace(/^(Move_\w+)(\t.*)$/gm, (all, name_, rest) => {
      const step = steps[line++ % steps.length];
      return name_ + rest.replace(/\d+/g, (figure) => String(Math.round(Number(figure) * step)));
    });
    fs.writeFileSync(path.join(to, name), text, "latin1");
  }
  return to;
}

// The batch run's page and JSON of a copy of the example, with `more` options; `without` and
// `only` as for copyChallenge.
function writePage(name, renames, copies = 0, { more = [], without = "", only = undefined } = {}) {
  const folder = path.join(work, name);
  copyChallenge(folder, renames, copies, { without, only });
  const page = path.join(work, name + ".html");
  const json = path.join(work, name + ".json");
  execFileSync(program, ["--batch", folder, "--authors", path.join(folder, "Authors.Ini"), "--no-workbook",
                         "--json", json, "--html", page, "--speed-versus-size", "IA32",
                         "--functions-to-remove", "--weights", ...more], { stdio: ["ignore", "ignore", "pipe"] });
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

// The page with its scripts, in the viewport; `forAxe` lets axe-core in past the page's policy.
async function open(url, viewport = { width: 1280, height: 900 }, forAxe = false) {
  const page = await browser.newPage();
  await page.setBypassCSP(forAxe);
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
  await page.waitForSelector("body[data-complete]");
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
  await page.waitForSelector("body[data-complete]");
  return page;
}

// The page in a browser that never runs a task of the lowest priority, so that a part is made
// only when it is shown.
async function openWithoutBackgroundTasks(url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  await page.evaluateOnNewDocument(() => {
    window.scheduler.postTask = () => new Promise(() => {});
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(url);
  await page.waitForSelector("body[data-ready]");
  return page;
}

const madeParts = (page) => page.$$eval("section.part", (sections) =>
  sections.filter((section) => section.querySelector("table")).map((section) => section.dataset.part));

// The page as a reader without scripts sees it.
async function openWithoutScripts(url, forAxe = false) {
  const page = await browser.newPage();
  await page.setBypassCSP(forAxe);
  await page.setJavaScriptEnabled(false);
  await page.goto(url);
  return page;
}

// The texts of the cells of the summary's tables, each table row by row.
async function summaryTables(page) {
  return page.$$eval('section[data-part="summary"] table', (tables) => tables.map((table) =>
    [...table.querySelectorAll("tbody tr")].map((row) => [...row.cells].map((cell) => cell.textContent))));
}

// The WCAG contrast of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// The colours of the page's text, its muted text, a chosen author's row and the chart's runs,
// each with the colour it stands on.
async function colourPairs(page) {
  return page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    const page = getComputedStyle(document.body).backgroundColor === "rgba(0, 0, 0, 0)"
      ? getComputedStyle(document.documentElement).backgroundColor : getComputedStyle(document.body).backgroundColor;
    const probe = document.createElement("span");
    document.body.append(probe);
    const runs = Array.from({ length: 10 }, (_, i) => {
      probe.style.color = `var(--run-${i})`;
      return [`--run-${i}`, getComputedStyle(probe).color, page, 3];
    });
    probe.remove();
    const author = style("tr.author");
    return [["text", style("body").color, page, 4.5], ["muted", style(".made").color, page, 4.5],
            ["author row", author.backgroundColor, page, 3], ["author text", author.color, author.backgroundColor, 4.5],
            ...runs];
  });
}

// The violations axe-core finds on the page as it stands.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run(document)).violations.map((violation) =>
    `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).slice(0, 3).join(", ")}`));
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

// The decoded tables are the program's: every target's, the blended rankings', the function
// sizes' and the winners', row by row.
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
  // The winners' table says "no winner" where the JSON document has none, and adds each
  // winner's author, speed-up and margins after the two columns the document has.
  assert.deepEqual(byId["winners"][0].map((row) => row.slice(0, 2)),
                   json.winners.map(([category, winner]) => [category, winner || "no winner"]));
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
  // The winners' part tells beside each winner its author, speed-up and margins.
  const winnerRows = await tableRows(page, "winners", 0);
  assert.deepEqual(winnerRows.map((row) => row.slice(0, 2)), example.json.winners);
  for (const row of winnerRows) assert.match(row[4], /^(\d+\.\d\d% (ahead of|behind) |tie with |no runner-up)/, row.join(" | "));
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

  // The author choice names the authors of the authors file, the RTL not at all; choosing one
  // marks that author's functions, winners and points and no other.
  const authorChoices = await page.$$eval("#author option", (options) => options.map((option) => option.textContent));
  assert.deepEqual(authorChoices.slice(1), [...example.json.points.map((row) => row[0]).sort(), "PLO"]);
  assert.equal(await page.$eval("#author optgroup", (group) => group.textContent), "PLO");
  await page.select("#author", await page.$eval("#author", (select) =>
    [...select.options].find((option) => option.textContent === "Karin Trevelyan").value));
  const marked = await page.$$eval('section[data-part="penryn"] tbody tr.author', (rows) =>
    rows.map((row) => row.cells[1].textContent));
  assert.deepEqual(marked.sort(), penryn.map((row) => row[0]).filter((name) => /^[^_]+_([^_]+_)?KRT(_|$)/.test(name)).sort());
  await page.goto(example.url + "#winners");
  const markedIn = (table) => page.$$eval('section[data-part="winners"] table', (tables, at) =>
    [...tables[at].querySelectorAll("tbody tr.author")].map((row) => row.cells[0].textContent), table);
  assert.deepEqual(await markedIn(1), ["Karin Trevelyan"], "the author's points row");
  assert.deepEqual(await markedIn(0), example.json.winners.filter((row) => /_KRT_/.test(row[1])).map((row) => row[0]));
  for (const [what, colour, ground, least] of await colourPairs(page)) {
    assert.ok(contrast(colour, ground) >= least, `${what}: ${colour} on ${ground} is ${contrast(colour, ground).toFixed(2)}:1`);
  }

  // The speed-versus-size chart: a step per run of one winner, beside its table.
  await page.goto(example.url + "#speed-versus-size");
  await page.waitForFunction(() => !document.querySelector('section[data-part="speed-versus-size"]').hidden);
  const versus = example.json.speedVersusSize.table;
  const chartRuns = [];
  versus.forEach((row, at) => {
    if (row[1] === "") return;
    if (at > 0 && versus[at - 1][1] === row[1]) chartRuns.at(-1).rows.push(at);
    else chartRuns.push({ winner: row[1], rows: [at] });
  });
  const relative = versus.filter((row) => row[1] !== "").map((row) => Number(row[4]));
  assert.ok(chartRuns.length >= 3 && Math.min(...relative) > 20, "the example has a few runs, all fast");
  assert.equal(await page.$$eval(".chart .run", (runs) => runs.length), chartRuns.length);
  assert.equal(await page.$$eval(".chart .legend li", (items) => items.length), chartRuns.length);
  await page.hover(".chart .run:nth-of-type(2) .hit");
  assert.match(await page.$eval(".chart-tip", (tip) => tip.textContent), /^Move_\w+: penalty \d+/);

  // Titled axes with even ticks of 1, 2, 2.5 or 5 times a power of ten; the speed's fitted to
  // the speeds drawn.
  assert.deepEqual(await page.$$eval(".chart .axis-title", (titles) => titles.map((title) => title.textContent)),
                   ["Size penalty", "Relative speed, % (solid)", "Size, bytes (dashed)"]);
  const ticks = (axis) => page.$$eval(`.chart [data-axis="${axis}"] .tick`, (labels) =>
    labels.map((label) => Number(label.textContent)));
  for (const axis of ["penalty", "speed", "size"]) {
    const values = await ticks(axis);
    const step = values[1] - values[0];
    const power = Math.pow(10, Math.floor(Math.log10(step)));
    assert.ok([1, 2, 2.5, 5].some((multiple) => Math.abs(step - multiple * power) < 1e-9 * step), `${axis} step ${step}`);
    values.forEach((value, at) => assert.ok(Math.abs(value - (values[0] + at * step)) < 1e-9 * step, `${axis} ${values}`));
  }
  const speedTicks = await ticks("speed");
  const speedStep = speedTicks[1] - speedTicks[0];
  assert.ok(speedTicks[0] <= Math.min(...relative) && Math.min(...relative) - speedTicks[0] < speedStep, `${speedTicks}`);
  assert.ok(speedTicks.at(-1) >= Math.max(...relative) && speedTicks.at(-1) - Math.max(...relative) < speedStep);

  // Each step rises or falls from where the one before ends: one step line per measure.
  const ends = await page.$$eval(".chart .run", (runs) => runs.map((run) => ["speed", "size"].map((measure) => {
    const path = run.querySelector("." + measure);
    const end = path.getPointAtLength(path.getTotalLength());
    const start = path.getPointAtLength(0);
    return { start: [start.x, start.y], end: [end.x, end.y] };
  })));
  for (let at = 1; at < ends.length; ++at) {
    for (const measure of [0, 1]) assert.deepEqual(ends[at][measure].start, ends[at - 1][measure].end, `run ${at}`);
  }

  // The runs take the colours of the window's chart in turn, each at 3:1 or more on the page.
  const colours = await page.evaluate(() => {
    const linear = (channel) => (channel <= 0.03928 ? channel / 12.92 : Math.pow((channel + 0.055) / 1.055, 2.4));
    const luminance = (colour) => {
      const [r, g, b] = colour.match(/\d+/g).slice(0, 3).map((value) => linear(Number(value) / 255));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const contrast = (a, b) => {
      const [lighter, darker] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (lighter + 0.05) / (darker + 0.05);
    };
    const background = getComputedStyle(document.body).backgroundColor;
    const root = getComputedStyle(document.documentElement);
    const palette = [];
    for (let at = 0; root.getPropertyValue("--run-" + at) !== ""; ++at) {
      const probe = document.body.appendChild(document.createElement("i"));
      probe.style.color = "var(--run-" + at + ")";
      palette.push(getComputedStyle(probe).color);
      probe.remove();
    }
    const strokes = [...document.querySelectorAll(".chart .run .speed")].map((path) => getComputedStyle(path).stroke);
    return { strokes, palette, contrasts: palette.map((colour) => contrast(colour, background)) };
  });
  assert.equal(colours.palette.length, 10);
  assert.deepEqual(colours.strokes, colours.palette.slice(0, chartRuns.length));
  for (const contrast of colours.contrasts) assert.ok(contrast >= 3, `contrast ${colours.contrasts}`);

  // A step marks its rows of the table whether clicked or pressed with Enter or Space; the
  // arrow keys move along the steps.
  const markedRows = () => page.$$eval('section[data-part="speed-versus-size"] tr.marked', (rows) =>
    rows.map((row) => Number(row.dataset.row)));
  const steps = await page.$$(".chart .run");
  await steps[1].click();
  assert.deepEqual(await markedRows(), chartRuns[1].rows);
  // Tab leaves the chart and comes back to the step last reached.
  await page.keyboard.press("Tab");
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")),
               await steps[1].evaluate((step) => step.getAttribute("aria-label")));
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")),
               await steps[2].evaluate((step) => step.getAttribute("aria-label")));
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement.querySelector(".hit")).stroke),
                  "none", "the focused step shows its focus");
  await page.keyboard.press("Enter");
  assert.deepEqual(await markedRows(), chartRuns[2].rows);
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.press("Space");
  assert.deepEqual(await markedRows(), chartRuns[1].rows);

  // Screen readers find the steps as buttons and the steps as a table, which shows on asking.
  const nodes = (node) => [node, ...(node.children || []).flatMap(nodes)];
  const readable = nodes(await page.accessibility.snapshot());
  assert.deepEqual(readable.filter((node) => node.role === "button" && node.name.startsWith("Move_"))
    .map((node) => node.name.split(":")[0]), chartRuns.map((run) => run.winner));
  const alternative = () => page.$$eval(".chart-table tbody tr", (rows) => rows.map((row) =>
    [...row.cells].map((cell) => cell.textContent)));
  assert.deepEqual((await alternative()).map((row) => row[0]), chartRuns.map((run) => run.winner));
  const tableWidth = () => page.$eval(".chart-table", (box) => box.getBoundingClientRect().width);
  const hiddenWidth = await tableWidth();
  assert.ok(hiddenWidth <= 1, `the table of the chart takes ${hiddenWidth} pixels`);
  await page.click(".chart-show-table");
  const shownWidth = await tableWidth();
  assert.ok(shownWidth > 100, `the table of the chart shows ${shownWidth} pixels wide`);
  await page.click(".chart-show-table");
  assert.ok((await tableWidth()) <= 1, "the table of the chart hides again");

  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, "screenshot-report-chart.png") });
  await page.goto(example.url + "#summary");
  await page.screenshot({ path: path.join(screenshots, "screenshot-report.png") });
  const narrow = await open(example.url + "#penryn", { width: 400, height: 800, isMobile: true, deviceScaleFactor: 1 });
  await narrow.screenshot({ path: path.join(screenshots, "screenshot-report-narrow.png") });
  const bodyWidth = await narrow.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(bodyWidth <= 400, `the narrow page is ${bodyWidth} pixels wide`);

  // The weights' rows are labelled, and the decimal points of each column stand in a line.
  await page.goto(example.url + "#weights");
  const weights = await tableRows(page, "weights");
  assert.deepEqual(weights.map((row) => row[0]), ["Penryn", "Northwood", "Yonah", "Conroe", "AMD 64 X2", "Phenom", "Sum", "Weight"]);
  assert.match(weights[7][1], /^\d+\.\d+$/);
  const decimalPoints = await page.$$eval('section[data-part="weights"] tbody tr', (rows) => rows.map((row) =>
    [...row.cells].slice(1).map((cell) => cell.querySelector(".fraction")?.getBoundingClientRect().left)));
  for (let col = 0; col < decimalPoints[0].length; ++col) {
    const lefts = decimalPoints.map((row) => row[col]);
    assert.ok(lefts.every((left) => Number.isFinite(left) && Math.abs(left - lefts[0]) < 0.5), `column ${col + 1}: ${lefts}`);
  }

  // Dark when the reader asks for it, with the same contrasts; paper stays light.
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const [, text, ground] = (await colourPairs(page))[0];
  assert.ok(contrast(ground, "rgb(0, 0, 0)") < 2, `the dark page stands on ${ground}`);
  for (const [what, colour, under, least] of await colourPairs(page)) {
    assert.ok(contrast(colour, under) >= least, `dark ${what}: ${colour} on ${under} is ${contrast(colour, under).toFixed(2)}:1`);
  }
  await page.screenshot({ path: path.join(screenshots, "screenshot-report-dark.png") });
  await page.emulateMediaType("print");
  const [, paperText, paperGround] = (await colourPairs(page))[0];
  assert.ok(contrast(paperGround, "rgb(255, 255, 255)") < 1.1 && contrast(paperText, paperGround) >= 4.5,
            `print is ${paperText} on ${paperGround}, not ${text} on ${ground}`);
  await page.emulateMediaType(null);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);

  // axe-core finds nothing on the page, light and dark, with its script and without.
  for (const scheme of ["light", "dark"]) {
    const scripted = await open(example.url + "#penryn", undefined, true);
    await scripted.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    await scripted.select("#author", await scripted.$eval("#author", (select) => select.options[1].value));
    assert.deepEqual(await axeViolations(scripted), [], `the ${scheme} penryn part`);
    await scripted.goto(example.url + "#winners");
    assert.deepEqual(await axeViolations(scripted), [], `the ${scheme} winners part`);
    await scripted.close();
    // Scripts on again after the load, for axe's timers: the page's own never ran.
    const bare = await openWithoutScripts(example.url, true);
    await bare.setJavaScriptEnabled(true);
    assert.equal(await bare.evaluate(() => document.body.dataset.ready), undefined);
    await bare.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    assert.deepEqual(await axeViolations(bare), [], `the ${scheme} page without scripts`);
    await bare.close();
  }

  // A target without a results file says so, in its part, among the winners and in the core.
  const missing = writePage("Missing", {}, 0, { without: "Move_1.3_Benchmark_AMD_64.txt" });
  const gap = await open(missing.url + "#phenom");
  assert.equal(await gap.$eval('section[data-part="phenom"]', (s) => s.querySelector("table") === null &&
    s.querySelector(".note").textContent), "No results file for Phenom");
  assert.deepEqual((await tableRows(gap, "winners", 0)).find((row) => row[0] === "Phenom").slice(0, 2), ["Phenom", "no winner"]);
  await gap.close();
  const gapCore = await openWithoutScripts(missing.url);
  assert.ok((await gapCore.$eval("main", (m) => m.textContent)).includes("No results file for Phenom"));
  assert.ok((await summaryTables(gapCore))[0].some((row) => row[0] === "Phenom" && row[1] === "no winner"));
  await gapCore.close();

  // A name of 105 characters is cut to a width with the whole name on it, the Benchmark column
  // stays on the screen, and the headings and the names stay in view as the table scrolls.
  const longName = ("Move_MVN_SSE3_" + "UnrolledPrefetchNonTemporal".repeat(4)).slice(0, 105);
  const longNamed = writePage("LongName", { Move_MVN_SSE3_1: longName });
  const placed = async (view, scroll) => view.evaluate((name, [down, across]) => {
    const section = document.querySelector('section[data-part="penryn"]');
    const box = section.querySelector(".table-box");
    box.scrollTop = down ? box.scrollHeight : 0;
    box.scrollLeft = across ? box.scrollWidth : 0;
    const rect = (node) => {
      const { top, left, right, height } = node.getBoundingClientRect();
      return { top, left, right, height };
    };
    const headings = [...section.querySelectorAll("th")];
    const cells = [...section.querySelectorAll("td.name")];
    const inView = cells.find((cell) => rect(cell).top >= rect(box).top + rect(headings[0]).height);
    return { box: rect(box), page: document.documentElement.clientWidth,
             benchmark: rect(headings.find((th) => th.textContent === "Benchmark")),
             heading: rect(headings[1]), name: rect(inView), scrolled: [box.scrollTop, box.scrollLeft],
             title: cells.find((cell) => cell.textContent === name).title };
  }, longName, scroll);
  const wide = await open(longNamed.url + "#penryn");
  const atRest = await placed(wide, [false, false]);
  assert.equal(atRest.title, longName);
  assert.ok(atRest.benchmark.right <= Math.min(atRest.box.right, atRest.page), `Benchmark ends at ${atRest.benchmark.right}`);
  const scrolledDown = await placed(wide, [true, false]);
  assert.ok(scrolledDown.scrolled[0] > 0, "the table scrolls in its box");
  assert.ok(Math.abs(scrolledDown.heading.top - scrolledDown.box.top) <= 2, "the headings stay at the top");
  await wide.close();
  // Without scripts the summary's tables, which hold the name as a winner and a top row, fit too.
  const wideCore = await openWithoutScripts(longNamed.url);
  await wideCore.setViewport({ width: 1280, height: 900 });
  assert.deepEqual(await wideCore.$$eval(".summary .table-box", (boxes) =>
    boxes.filter((box) => box.scrollWidth > box.clientWidth || box.getBoundingClientRect().right > innerWidth)
      .map((box) => box.getAttribute("aria-label"))), []);
  await wideCore.close();
  const phone = await open(longNamed.url + "#penryn", { width: 400, height: 800, isMobile: true, deviceScaleFactor: 1 });
  const across = await placed(phone, [true, true]);
  assert.ok(across.scrolled[1] > 0, "the narrow table scrolls sideways");
  assert.ok(Math.abs(across.name.left - across.box.left) <= 2 && Math.abs(across.heading.top - across.box.top) <= 2,
            `the names stay at the left (${across.name.left} in a box from ${across.box.left})`);
  // Before the data, the heading, the tabs and the tools take a few lines on a phone.
  const [dataTop, pageTop] = await phone.$eval('section[data-part="penryn"] h2', (h) => [h.getBoundingClientRect().top + scrollY, scrollY]);
  assert.equal(pageTop, 0, "a part opens at its top");
  assert.ok(dataTop <= 220, `the part begins ${dataTop} pixels down`);
  await phone.close();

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

  // The comparison with an earlier round: the winners and points changed first, then a table
  // of each ranking's changes as the JSON has them, largest first, each with its chart.
  const earlier = writeEarlierRound(path.join(work, "Earlier"));
  const compared = writePage("Compared", {}, 0, { more: ["--compare", earlier] });
  const comparison = compared.json.comparison;
  const changing = comparison.rankings.filter((ranking) => ranking.changes.length > 0);
  assert.ok(changing.length >= 3);
  const cmp = await open(compared.url + "#comparison");
  const changedFirst = (rows, changed) => [...rows.filter(changed), ...rows.filter((row) => !changed(row))];
  assert.deepEqual(await tableRows(cmp, "comparison", 0),
                   changedFirst(comparison.winners, (winner) => winner.changed)
                     .map((winner) => [winner.category, winner.old, winner.new, winner.changed ? "yes" : "no"]));
  assert.deepEqual(await tableRows(cmp, "comparison", 1),
                   changedFirst(comparison.points, (points) => points.difference !== 0)
                     .map((points) => [points.author, points.old, points.new, points.difference].map(String)));
  const percent = (value) => (value === null ? "" : value.toFixed(2));
  const changeColumn = 8;
  for (const [at, ranking] of changing.entries()) {
    const rows = await tableRows(cmp, "comparison", 2 + at);
    assert.deepEqual(rows.map((row) => [row[0], row[changeColumn]]),
                     ranking.changes.map((change) => [change.name, percent(change.changePercent)]), ranking.name);
  }
  const firstRows = await tableRows(cmp, "comparison", 2);
  assert.ok(firstRows.some((row) => row[1] === "~") && firstRows.some((row) => row[1] === "improved") &&
            firstRows.some((row) => row[1] === "worse"), "changes of every kind");
  const charts = await cmp.$$eval('section[data-part="comparison"] .changes-chart', (figures) => figures.map((figure) =>
    ({ bars: figure.querySelectorAll(".change").length, band: figure.querySelectorAll(".band").length,
       title: figure.querySelector("svg title").textContent, caption: figure.querySelector("figcaption").textContent })));
  assert.equal(charts.length, changing.length);
  assert.equal(await cmp.$$eval('section[data-part="comparison"] .changes .warning', (warnings) => warnings.length),
               changing.filter((ranking) => ranking.rtlDrift).length);
  for (const [at, ranking] of changing.entries()) {
    const measured = ranking.changes.filter((change) => change.changePercent !== null);
    assert.equal(charts[at].bars, Math.min(measured.length, 120), ranking.name);
    assert.equal(charts[at].band, 1);
    assert.equal(charts[at].title, charts[at].caption);
    assert.match(charts[at].caption, new RegExp("^" + ranking.name + ": " + measured.length + " functions in both rounds"));
  }
  fs.mkdirSync(screenshots, { recursive: true });
  await cmp.setViewport({ width: 1280, height: 1500 });
  await cmp.evaluate(() => window.scrollTo(0, 0));
  await cmp.screenshot({ path: path.join(screenshots, "screenshot-report-comparison.png") });

  const narrowComparison = await open(compared.url + "#comparison", { width: 400, height: 800, isMobile: true, deviceScaleFactor: 1 });
  const comparisonWidth = await narrowComparison.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(comparisonWidth <= 400, `the narrow comparison is ${comparisonWidth} pixels wide`);
  await narrowComparison.close();

  // Sorting by the change both ways, empty cells last; filtering keeps the rows that match.
  const byChange = (rows) => rows.map((row) => row[changeColumn]);
  const measuredFirst = (values, direction) => [...values.filter((value) => value !== "")
    .sort((a, b) => direction * (Number(a) - Number(b))), ...values.filter((value) => value === "")];
  await clickHeading(cmp, "comparison", "Change %");
  assert.deepEqual(byChange(await tableRows(cmp, "comparison", 2)), measuredFirst(byChange(firstRows), 1));
  await clickHeading(cmp, "comparison", "Change %");
  const sortedRows = await tableRows(cmp, "comparison", 2);
  assert.deepEqual(byChange(sortedRows), measuredFirst(byChange(firstRows), -1));
  await filterBy(cmp, "krt_");
  const krt = (await tableRows(cmp, "comparison", 2)).map((row) => row[0]);
  assert.ok(krt.length > 0);
  assert.deepEqual(krt, sortedRows.map((row) => row[0]).filter((name) => name.toLowerCase().includes("krt_")));
  await filterBy(cmp, "");
  assert.deepEqual(await cmp.evaluate(() => window.__alerts), [], "nothing blocked in the comparison");

  // Without scripts the summary tells the comparison in short.
  const plainComparison = await openWithoutScripts(compared.url);
  const summaryText = await plainComparison.$eval('section[data-part="summary"]', (section) => section.textContent);
  assert.match(summaryText, /This round, in Compared, beside the earlier round in Earlier\./);
  const counts = (await summaryTables(plainComparison)).at(-1);
  assert.deepEqual(counts.map((row) => row.slice(0, 6)), changing.map((ranking) =>
    [ranking.name, ...["improved", "worse", "unchanged", "new", "gone"].map((kind) => String(ranking.counts[kind]))]));
  await plainComparison.close();

  // The comparison's warnings, bars and tables read as well as the rest, light and dark.
  for (const scheme of ["light", "dark"]) {
    const checked = await open(compared.url + "#comparison", undefined, true);
    await checked.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
    assert.deepEqual(await axeViolations(checked), [], `the ${scheme} comparison part`);
    await checked.close();
  }

  // Names that are markup show as text in the comparison too.
  const injectedCompared = writePage("InjectedCompared", kInjected, 0, { more: ["--compare", earlier] });
  const hostileComparison = await open(injectedCompared.url + "#comparison");
  const comparedNames = (await tableRows(hostileComparison, "comparison", 2)).map((row) => row[0]);
  for (const name of Object.values(kInjected)) assert.ok(comparedNames.includes(name), `${name} is shown`);
  assert.equal(await hostileComparison.$$eval("img", (images) => images.length), 0);
  assert.equal(await hostileComparison.$$eval("script", (scripts) => scripts.length), 2);
  assert.deepEqual(await hostileComparison.evaluate(() => window.__alerts), []);
  const hostileCore = await openWithoutScripts(injectedCompared.url);
  assert.equal(await hostileCore.$$eval("img", (images) => images.length), 0);
  await hostileCore.close();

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

  // Ready with only the part in view made; one made when first shown takes the filter and the
  // author already chosen and sorts, and "Print every row" makes every part.
  const busy = await openWithoutBackgroundTasks(example.url + "#summary");
  assert.deepEqual(await madeParts(busy), ["summary"]);
  await filterBy(busy, "mvn_");
  await busy.select("#author", await busy.$eval("#author", (select) =>
    [...select.options].find((option) => option.textContent === "Karin Trevelyan").value));
  await busy.goto(example.url + "#penryn");
  await busy.waitForFunction(() => !document.querySelector('section[data-part="penryn"]').hidden);
  assert.deepEqual(await madeParts(busy), ["summary", "penryn"]);
  const mvn = penryn.filter((row) => row[0].toLowerCase().includes("mvn_"));
  assert.deepEqual(await targetRows(busy, "penryn"), mvn);
  assert.deepEqual(await busy.$$eval('section[data-part="penryn"] tbody tr.author', (rows) =>
    rows.map((row) => row.cells[1].textContent)), mvn.map((row) => row[0]).filter((name) => /_KRT(_|$)/.test(name)));
  await clickHeading(busy, "penryn", "Benchmark");
  assert.deepEqual(await targetRows(busy, "penryn"),
                   [...mvn].sort((a, b) => Number(a[benchmark]) - Number(b[benchmark])));
  await busy.$eval("#print-all", (box) => box.click());
  assert.equal((await madeParts(busy)).length, await busy.$$eval("nav a", (links) => links.length));
  await busy.close();

  // A challenge of one function: every table of one row or none.
  const single = writePage("Single", {}, 0, { only: "Move_RTL_IA32" });
  const one = await open(single.url + "#penryn");
  await assertDataIsTheProgramsRows(one, single.json);
  assert.deepEqual((await targetRows(one, "penryn")).map((row) => row[0]), ["Move_RTL_IA32"]);
  await one.close();

  // Print holds the summary and the chart by default and every row when asked; the page of
  // 10,000 functions prints.
  const paper = await open(example.url + "#penryn");
  await paper.emulateMediaType("print");
  const printed = (at) => paper.$eval(`section[data-part="${at}"]`, (s) => getComputedStyle(s).display !== "none");
  assert.deepEqual([await printed("summary"), await printed("penryn"), await printed("speed-versus-size")],
                   [true, false, true]);
  // The chart at the width of the paper, without its hints.
  const chartWidth = await paper.$eval(".chart svg", (svg) => svg.getBoundingClientRect().width / document.body.clientWidth);
  assert.ok(chartWidth > 0.9, `the chart prints at ${chartWidth} of the width`);
  assert.deepEqual(await paper.$$eval(".chart-tip, .chart-show-table", (hints) =>
    hints.map((hint) => getComputedStyle(hint).display)), ["none", "none"]);
  await paper.$eval("#print-all", (box) => box.click());
  assert.deepEqual([await printed("summary"), await printed("penryn")], [true, true]);
  await paper.close();
  const examplePdf = path.join(work, "Move.pdf");
  fs.writeFileSync(examplePdf, await (await open(example.url)).pdf({ format: "A4" }));
  execFileSync("pdftoppm", ["-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", examplePdf,
                            path.join(screenshots, "screenshot-report-print")]);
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
