// SPDX-License-Identifier: MIT
// The results page: builds every part from the data block of the page, deflated and in
// base64. Texts reach the page only through textContent and attribute values, never as markup.
"use strict";

let data;
let texts;
let textAuthors;

// The data block (page_data.h gives its layout), inflated by the browser itself.
async function readData() {
  const text = document.getElementById("report-data").textContent;
  const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text) : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const inflated = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  const block = new Uint8Array(await new Response(inflated).arrayBuffer());
  const end = block.length - 4;
  const read = JSON.parse(new TextDecoder().decode(block.subarray(end - numberAt(block, end, 4), end)));
  let at = 0;
  for (const part of read.parts) {
    for (const table of part.tables) {
      table.columns = Array.from({ length: table.columns }, () => {
        const values = readColumn(block, at, table.rows);
        const kind = block[at];
        at += 10 + block[at + 1] * table.rows;
        return kind & 2 ? { t: values } : { n: values };
      });
    }
  }
  return read;
}

// The number of `width` bytes at `at`, the least significant first.
function numberAt(block, at, width) {
  let number = 0;
  for (let i = width - 1; i >= 0; --i) number = number * 256 + block[at + i];
  return number;
}

// Zig-zag: 0, 1, 2, 3 ... are 0, -1, 1, -2 ...
const fromZigZag = (code) => (code % 2 === 0 ? code / 2 : -(code + 1) / 2);

// A column's values at `at`, null for an empty cell; codes in 32-bit integers when they fit.
function readColumn(block, at, rows) {
  const width = block[at + 1];
  const small = width <= 3;
  const codes = small ? new Int32Array(rows) : new Float64Array(rows);
  for (let plane = 0, scale = 1; plane < width; ++plane, scale *= 256) {
    const bytes = block.subarray(at + 10 + plane * rows, at + 10 + (plane + 1) * rows);
    for (let row = 0; row < rows; ++row) codes[row] += bytes[row] * scale;
  }
  const differences = block[at] & 1;
  let previous = fromZigZag(numberAt(block, at + 2, 8));
  const values = new Array(rows);
  for (let row = 0; row < rows; ++row) {
    const code = codes[row] - 1;
    if (code < 0) {
      values[row] = null;
      continue;
    }
    values[row] = previous + (small ? (code >>> 1) ^ -(code & 1) : fromZigZag(code));
    if (differences) previous = values[row];
  }
  return values;
}

// Tables longer than this draw only the rows in view.
const kAllRowsLimit = 200;
const kExtraRows = 20;
const kSvgNamespace = "http://www.w3.org/2000/svg";

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function svgElement(tag, attributes) {
  const node = document.createElementNS(kSvgNamespace, tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  return node;
}

// --- Cells ---------------------------------------------------------------------------------

// A column holds integers (n), indexes into the texts (t), or texts the script made (s).
function cellText(column, row) {
  if (column.n) return column.n[row] === null ? "" : String(column.n[row]);
  if (column.s) return column.s[row];
  return texts[column.t[row]];
}

function columnTexts(column) {
  return column.s || column.t.map((index) => texts[index]);
}

// Decimal numbers as the program writes them, with a point or a comma.
const kNumberPattern = /^[-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?$/;

function isNumberColumn(column) {
  if (column.n) return true;
  return columnTexts(column).every((text) => text === "" || kNumberPattern.test(text));
}

// The program's order of names: ASCII letters folded to small ones, then by character.
function nameKey(text) {
  return text.replace(/[A-Z]+/g, (capitals) => capitals.toLowerCase());
}

// A key per row; empty cells get null and go last in both directions.
function sortKeys(column, rowCount) {
  const keys = new Array(rowCount);
  if (column.n) {
    for (let row = 0; row < rowCount; ++row) keys[row] = column.n[row];
  } else if (isNumberColumn(column)) {
    const cells = columnTexts(column);
    for (let row = 0; row < rowCount; ++row) {
      keys[row] = cells[row] === "" ? null : Number(cells[row].replace(",", "."));
    }
  } else {
    const byText = new Map();
    for (let row = 0; row < rowCount; ++row) {
      const index = column.t[row];
      let key = byText.get(index);
      if (key === undefined) {
        key = texts[index] === "" ? null : nameKey(texts[index]);
        byText.set(index, key);
      }
      keys[row] = key;
    }
  }
  return keys;
}

// --- What every table shares: the filter and the chosen author -----------------------------

const views = [];
const state = { query: "", author: -1 };

function rowHasAuthor(table, row, author) {
  return table.columns.some((column) => column.t && textAuthors[column.t[row]] === author);
}

// Whether a text contains the query, worked out once per text of the dictionary.
let textMatches;

function rowMatches(table, row) {
  if (state.query === "") return true;
  for (const column of table.columns) {
    if (!column.t) {
      if (cellText(column, row).includes(state.query)) return true;
      continue;
    }
    const index = column.t[row];
    if (textMatches[index] === 0) {
      textMatches[index] = texts[index].toLowerCase().includes(state.query) ? 1 : 2;
    }
    if (textMatches[index] === 1) return true;
  }
  return false;
}

function applyFilter(query) {
  state.query = query.trim().toLowerCase();
  textMatches = new Int8Array(texts.length);
  for (const view of views) view.refilter();
}

function chooseAuthor(author) {
  state.author = author;
  for (const view of views) view.draw();
}

// --- Rankings ------------------------------------------------------------------------------

// The speed-ups of a target's functions over its first library function, by the benchmark
// figures of the last column; "" where a figure is missing.
function speedUps(table) {
  const [names] = table.columns;
  const figures = table.columns[table.columns.length - 1];
  const isRtl = (row) => names.t && data.authors[textAuthors[names.t[row]]] === "RTL";
  let rtlRow = 0;
  while (rtlRow < table.rows && !isRtl(rtlRow)) ++rtlRow;
  const figure = (row) => Number(cellText(figures, row).replace(",", "."));
  const rtl = rtlRow < table.rows ? figure(rtlRow) : NaN;
  return Array.from({ length: table.rows }, (_, row) => {
    const value = figure(row);
    if (!(value > 0 && rtl > 0) || cellText(figures, row) === "") return "";
    return (data.largerIsBetter ? value / rtl : rtl / value).toFixed(2);
  });
}

// A ranking's table, best first, gets its rank as the first column; a target's also the
// speed-up of each function as the last, and a fact on which way its figures are better.
function addRankAndSpeedUp(part) {
  if (!part.ranking || part.tables.length === 0) return;
  const table = part.tables[0];
  const columns = [{ n: Array.from({ length: table.rows }, (_, row) => row + 1) }, ...table.columns];
  const headings = ["Rank", ...table.headings];
  if (part.ranking === "target" && table.columns.length > 1) {
    columns.push({ s: speedUps(table) });
    headings.push("Speed-up over RTL");
    const figure = table.headings[table.headings.length - 1];
    table.facts = [...table.facts, [figure, data.largerIsBetter ? "higher is better" : "lower is better"]];
  }
  table.columns = columns;
  table.headings = headings;
}

// --- A table with sorting headings and, when long, only the rows in view drawn ------------

class TableView {
  constructor(table) {
    this.table = table;
    this.order = Array.from({ length: table.rows }, (_, row) => row);
    this.shown = this.order;
    this.sorted = { column: -1, descending: false };
    this.marked = new Set();
    this.printing = false;
    this.virtual = table.rows > kAllRowsLimit;
    this.rowHeight = 0;
    // Numbers stand right-aligned under their headings.
    this.numeric = table.columns.map(isNumberColumn);

    this.box = element("div", this.virtual ? "table-box virtual" : "table-box");
    this.element = element("table");
    this.box.append(this.element);
    this.count = element("p", "row-count");
    this.head = element("thead");
    this.body = element("tbody");
    this.element.append(this.head, this.body);
    this.makeHeadings();
    if (this.virtual) {
      this.element.classList.add("fixed");
      this.element.insertBefore(this.columnWidths(), this.head);
      this.box.addEventListener("scroll", () => this.draw(), { passive: true });
    }
    views.push(this);
  }

  makeHeadings() {
    const row = element("tr");
    this.table.columns.forEach((column, index) => {
      const heading = element("th");
      const button = element("button", "sort", this.table.headings[index] || "");
      button.type = "button";
      button.title = "Sort by this column";
      button.addEventListener("click", () => this.sortBy(index));
      heading.append(button);
      heading.setAttribute("aria-sort", "none");
      if (this.numeric[index]) heading.classList.add("number");
      row.append(heading);
    });
    this.head.append(row);
  }

  // Widths from the longest text of each column, so that they stay while the rows change.
  columnWidths() {
    const group = element("colgroup");
    this.table.columns.forEach((column, index) => {
      let longest = (this.table.headings[index] || "").length + 2;
      for (let row = 0; row < this.table.rows; ++row) {
        longest = Math.max(longest, cellText(column, row).length);
      }
      const col = element("col");
      col.style.width = Math.min(longest + 2, 60) + "ch";
      group.append(col);
    });
    return group;
  }

  sortBy(index) {
    const descending = this.sorted.column === index ? !this.sorted.descending : false;
    this.sorted = { column: index, descending };
    const keys = sortKeys(this.table.columns[index], this.table.rows);
    const direction = descending ? -1 : 1;
    this.order = Array.from({ length: this.table.rows }, (_, row) => row);
    this.order.sort((a, b) => {
      const ka = keys[a];
      const kb = keys[b];
      if (ka === null || kb === null) return ka === kb ? 0 : ka === null ? 1 : -1;
      return ka < kb ? -direction : ka > kb ? direction : 0;
    });
    this.head.querySelectorAll("th").forEach((heading, at) => {
      heading.setAttribute("aria-sort", at !== index ? "none" : descending ? "descending" : "ascending");
    });
    this.refilter();
  }

  refilter() {
    this.shown = state.query === "" ? this.order : this.order.filter((row) => rowMatches(this.table, row));
    this.count.textContent =
      this.shown.length === this.table.rows
        ? this.table.rows + (this.table.rows === 1 ? " row" : " rows")
        : this.shown.length + " of " + this.table.rows + " rows";
    this.draw();
  }

  makeRow(row) {
    const line = element("tr");
    line.dataset.row = String(row);
    if (state.author >= 0 && rowHasAuthor(this.table, row, state.author)) line.classList.add("author");
    if (this.marked.has(row)) line.classList.add("marked");
    this.table.columns.forEach((column, index) => {
      line.append(element("td", this.numeric[index] ? "number" : "", cellText(column, row)));
    });
    return line;
  }

  spacer(height) {
    const line = element("tr", "spacer");
    const cell = element("td");
    cell.colSpan = Math.max(1, this.table.columns.length);
    line.style.height = height + "px";
    line.append(cell);
    return line;
  }

  // The rows to draw: all of them, or those in view and a few around them.
  range() {
    if (!this.virtual || this.printing) return [0, this.shown.length];
    const height = this.rowHeight || 24;
    const count = Math.ceil((this.box.clientHeight || 600) / height) + 2 * kExtraRows;
    // After a filter the box may still stand below its fewer rows.
    const first = Math.min(Math.max(0, Math.floor(this.box.scrollTop / height) - kExtraRows),
                           Math.max(0, this.shown.length - count));
    return [first, Math.min(this.shown.length, first + count)];
  }

  draw() {
    const [first, last] = this.range();
    const height = this.rowHeight || 24;
    const lines = [];
    if (first > 0) lines.push(this.spacer(first * height));
    for (let at = first; at < last; ++at) lines.push(this.makeRow(this.shown[at]));
    if (last < this.shown.length) lines.push(this.spacer((this.shown.length - last) * height));
    this.body.replaceChildren(...lines);
    if (this.virtual && !this.rowHeight && last > first) {
      const measured = this.body.querySelector("tr:not(.spacer)").getBoundingClientRect().height;
      if (measured > 0) {
        this.rowHeight = measured;
        this.draw();
      }
    }
  }

  // Marks `rows` and scrolls the first of them into view.
  mark(rows) {
    this.marked = new Set(rows);
    const at = this.shown.indexOf(rows[0]);
    if (at >= 0 && this.virtual) this.box.scrollTop = at * (this.rowHeight || 24);
    this.draw();
    const line = this.body.querySelector('tr[data-row="' + rows[0] + '"]');
    if (line && !this.virtual) line.scrollIntoView({ block: "nearest" });
  }

  setPrinting(printing) {
    this.printing = printing;
    this.draw();
  }
}

// --- The speed-versus-size chart -----------------------------------------------------------

const kRunColours = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                     "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"];

// Rows of one winner in a row of the table, as one step of the chart, with the numbers of its
// last row.
function chartRuns(table) {
  const [penalty, winner, size, speed, relative] = table.columns;
  const runs = [];
  for (let row = 0; row < table.rows; ++row) {
    const name = cellText(winner, row);
    const value = (column) => Number(cellText(column, row).replace(",", "."));
    const last = runs[runs.length - 1];
    if (last && last.winner === name) {
      Object.assign(last, { to: value(penalty), size: value(size), speed: value(speed), relative: value(relative) });
      last.rows.push(row);
    } else if (name !== "") {
      runs.push({ winner: name, from: value(penalty), to: value(penalty), size: value(size),
                  speed: value(speed), relative: value(relative), rows: [row] });
    }
  }
  return runs;
}

// Runs up to this many get a legend; more would crowd it, and the tip names each.
const kLegendRuns = 10;

function chartLegend(runs) {
  const legend = element("ul", "legend");
  runs.forEach((run, index) => {
    const item = element("li", "", run.winner);
    const swatch = element("span", "swatch");
    swatch.style.background = kRunColours[index % kRunColours.length];
    item.prepend(swatch);
    legend.append(item);
  });
  return legend;
}

function niceMaximum(value) {
  if (value <= 0) return 1;
  const power = Math.pow(10, Math.floor(Math.log10(value)));
  return [1, 2, 5, 10].map((step) => step * power).find((top) => top >= value);
}

function drawChart(table, view) {
  const runs = chartRuns(table);
  const figure = element("figure", "chart");
  if (runs.length === 0) {
    figure.append(element("p", "", "No speed-versus-size runs."));
    return figure;
  }
  const width = 520;
  const height = 340;
  const margin = { left: 44, right: 44, top: 12, bottom: 40 };
  const lastPenalty = runs[runs.length - 1].to + 1;
  const logarithmic = lastPenalty > 200;
  const scaleX = (penalty) => {
    const fraction = logarithmic ? Math.log(penalty + 1) / Math.log(lastPenalty + 1) : penalty / lastPenalty;
    return margin.left + fraction * (width - margin.left - margin.right);
  };
  const topSpeed = niceMaximum(Math.max(...runs.map((run) => run.relative)));
  const topSize = niceMaximum(Math.max(...runs.map((run) => run.size)));
  const plotHeight = height - margin.top - margin.bottom;
  const speedY = (value) => margin.top + plotHeight * (1 - value / topSpeed);
  const sizeY = (value) => margin.top + plotHeight * (1 - value / topSize);

  const svg = svgElement("svg", { viewBox: "0 0 " + width + " " + height, role: "img" });
  svg.append(svgElement("title", {}));
  svg.firstChild.textContent = "Relative speed (solid, left axis) and size (dashed, right axis) of each winner against the size penalty";
  const axes = svgElement("g", { class: "axes" });
  for (let tick = 0; tick <= 4; ++tick) {
    const y = margin.top + (plotHeight * tick) / 4;
    axes.append(svgElement("line", { x1: margin.left, x2: width - margin.right, y1: y, y2: y, class: "grid" }));
    const left = svgElement("text", { x: margin.left - 6, y: y + 4, "text-anchor": "end" });
    left.textContent = String(Math.round(topSpeed * (1 - tick / 4)));
    const right = svgElement("text", { x: width - margin.right + 6, y: y + 4 });
    right.textContent = String(Math.round(topSize * (1 - tick / 4)));
    axes.append(left, right);
  }
  for (const penalty of [0, Math.round(lastPenalty / 4), Math.round(lastPenalty / 2), lastPenalty]) {
    const label = svgElement("text", { x: scaleX(penalty), y: height - margin.bottom + 16, "text-anchor": "middle" });
    label.textContent = String(penalty);
    axes.append(label);
  }
  const axisName = svgElement("text", { x: width / 2, y: height - 6, "text-anchor": "middle" });
  axisName.textContent = logarithmic ? "Size penalty (logarithmic, penalty + 1)" : "Size penalty";
  axes.append(axisName);
  svg.append(axes);

  const tip = element("p", "chart-tip", "Point at a step for its winner; click it to mark its rows.");
  runs.forEach((run, index) => {
    const colour = kRunColours[index % kRunColours.length];
    const x1 = scaleX(run.from);
    const x2 = scaleX(run.to + 1);
    const group = svgElement("g", { class: "run", tabindex: 0 });
    group.append(svgElement("line", { x1, x2, y1: speedY(run.relative), y2: speedY(run.relative), stroke: colour, class: "speed" }));
    group.append(svgElement("line", { x1, x2, y1: sizeY(run.size), y2: sizeY(run.size), stroke: colour, class: "size" }));
    group.append(svgElement("rect", { x: x1, width: Math.max(1, x2 - x1), y: margin.top, height: plotHeight, class: "hit" }));
    const describe = () => {
      tip.textContent = run.winner + ": penalty " + run.from + (run.to > run.from ? " to " + run.to : "") +
        ", size " + run.size + ", speed " + run.speed + ", relative speed " + run.relative;
    };
    group.addEventListener("mouseenter", describe);
    group.addEventListener("focus", describe);
    group.addEventListener("click", () => {
      describe();
      view.mark(run.rows);
    });
    svg.append(group);
  });
  figure.append(svg, tip);
  if (runs.length <= kLegendRuns) figure.append(chartLegend(runs));
  return figure;
}

// --- The parts and their tabs --------------------------------------------------------------

function makeFacts(facts) {
  const list = element("dl", "facts");
  for (const [label, value] of facts) {
    list.append(element("dt", "", label), element("dd", "", value));
  }
  return list;
}

function makePart(part) {
  addRankAndSpeedUp(part);
  const section = element("section", "part");
  // Not an id: the browser would scroll to it, past the heading and the tools.
  section.dataset.part = part.id;
  section.append(element("h2", "", part.label));
  if (part.title) section.append(element("p", "part-title", part.title));
  const tables = element("div", "tables");
  part.tables.forEach((table, index) => {
    const view = new TableView(table);
    const block = element("div", part.speedVersusSizeChart && index === 0 ? "table-block with-chart" : "table-block");
    if (table.facts.length > 0) block.append(makeFacts(table.facts));
    if (part.speedVersusSizeChart && index === 0) block.append(drawChart(table, view));
    block.append(view.count, view.box);
    tables.append(block);
    view.refilter();
  });
  section.append(tables);
  if (part.text.length > 0) {
    const lines = element("div", "notes");
    for (const line of part.text) lines.append(element("p", "", line));
    section.append(lines);
  }
  return section;
}

function showPart(sections, links) {
  const wanted = decodeURIComponent(location.hash.slice(1));
  const current = sections.some((section) => section.dataset.part === wanted) ? wanted : sections[0].dataset.part;
  for (const section of sections) section.hidden = section.dataset.part !== current;
  for (const link of links) {
    if (link.hash.slice(1) === current) link.setAttribute("aria-current", "page");
    else link.removeAttribute("aria-current");
  }
  for (const view of views) if (view.box.isConnected && !view.box.closest("[hidden]")) view.draw();
}

function makeTools() {
  const tools = element("div", "tools");
  const filterLabel = element("label", "", "Filter ");
  const filter = element("input");
  filter.type = "search";
  filter.id = "filter";
  filter.placeholder = "name, author, instruction set";
  let pending = 0;
  filter.addEventListener("input", () => {
    clearTimeout(pending);
    pending = setTimeout(() => applyFilter(filter.value), 120);
  });
  filterLabel.append(filter);
  const authorLabel = element("label", "", "Author ");
  const author = element("select");
  author.id = "author";
  author.append(element("option", "", "(none)"));
  author.firstChild.value = "-1";
  data.authors.forEach((initials, index) => {
    const option = element("option", "", initials);
    option.value = String(index);
    author.append(option);
  });
  author.addEventListener("change", () => chooseAuthor(Number(author.value)));
  authorLabel.append(author);
  // Print shows the summary and the chart unless every row is asked for.
  const printLabel = element("label", "", " Print every row");
  const printAll = element("input");
  printAll.type = "checkbox";
  printAll.id = "print-all";
  printAll.addEventListener("change", () => document.body.classList.toggle("print-all", printAll.checked));
  printLabel.prepend(printAll);
  tools.append(filterLabel, authorLabel, printLabel);
  return tools;
}

// The program wrote the heading, a link to every part and the summary; the script adds the other
// parts as tabs after the summary.
function build() {
  const links = [...document.querySelectorAll("nav a")];
  const main = document.querySelector("main");
  const summary = main.querySelector('section[data-part="summary"]');
  // The anchors serve the page without a script; as tabs they would scroll past the tools.
  for (const anchor of summary.querySelectorAll("[id]")) anchor.removeAttribute("id");
  const sections = [summary];
  for (const part of data.parts) {
    const section = makePart(part);
    sections.push(section);
    main.append(section);
  }
  document.querySelector("header").after(makeTools());
  window.addEventListener("hashchange", () => showPart(sections, links));
  let printingEveryRow = false;
  window.addEventListener("beforeprint", () => {
    printingEveryRow = document.body.classList.contains("print-all");
    if (printingEveryRow) views.forEach((view) => view.setPrinting(true));
  });
  window.addEventListener("afterprint", () => {
    if (printingEveryRow) views.forEach((view) => view.setPrinting(false));
    printingEveryRow = false;
  });
  showPart(sections, links);
  document.body.dataset.ready = "true";
}

readData().then((read) => {
  data = read;
  texts = data.texts;
  textAuthors = data.textAuthors;
  textMatches = new Int8Array(texts.length);
  build();
});
