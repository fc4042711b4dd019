// SPDX-License-Identifier: MIT
// The results page: builds every part, the one in view first, from the data block of the page,
// deflated and in base64. Texts reach the page only through textContent and attribute values, never as markup.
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
// The characters of a name shown before it is cut.
const kNameWidth = 36;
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

// The length of the column's longest text, without making the texts of its numbers: of whole
// numbers the smallest or the largest is the longest.
function longestText(column, rowCount) {
  let longest = 0;
  if (column.n) {
    let low = Infinity;
    let high = -Infinity;
    for (let row = 0; row < rowCount; ++row) {
      const value = column.n[row];
      if (value === null) continue;
      if (value < low) low = value;
      if (value > high) high = value;
    }
    return low > high ? 0 : Math.max(String(low).length, String(high).length);
  }
  for (let row = 0; row < rowCount; ++row) {
    longest = Math.max(longest, column.s ? column.s[row].length : texts[column.t[row]].length);
  }
  return longest;
}

function columnTexts(column) {
  return column.s || column.t.map((index) => texts[index]);
}

// Decimal numbers as the program writes them, with a point or a comma.
const kNumberPattern = /^[-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?$/;

// The most digits after the decimal point in a column of numbers; 0 when one has an exponent. A
// column the script made says its own (`decimals`).
function decimalPlaces(column) {
  if (column.n) return 0;
  if (column.decimals !== undefined) return column.decimals;
  let places = 0;
  for (const text of columnTexts(column)) {
    if (/[eE]/.test(text)) return 0;
    const point = text.search(/[.,]/);
    if (point >= 0) places = Math.max(places, text.length - point - 1);
  }
  return places;
}

function isNumberColumn(column) {
  if (column.n || column.decimals !== undefined) return true;
  const count = (column.s || column.t).length;
  for (let row = 0; row < count; ++row) {
    const text = cellText(column, row);
    if (text !== "" && !kNumberPattern.test(text)) return false;
  }
  return true;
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

// The column that says whose a row is: the first that names functions, else the first that
// holds authors' names, as the points do; null for neither. Other columns may name functions
// of other authors ("ahead of Move_MVN_SSE2_1").
function authorColumn(table) {
  const names = new Set(data.authorNames.filter((name) => name !== ""));
  const holds = (wanted) => table.columns.find((column) => column.t && column.t.some(wanted));
  return holds((index) => textAuthors[index] >= 0) || holds((index) => names.has(texts[index])) || null;
}

function rowHasAuthor(column, row, author) {
  const index = column.t[row];
  return textAuthors[index] === author || (data.authorNames[author] !== "" && texts[index] === data.authorNames[author]);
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
  // An empty cell reads as 0, which has no speed-up.
  const figure = figures.n ? (row) => Number(figures.n[row]) : (row) => Number(cellText(figures, row).replace(",", "."));
  const rtl = rtlRow < table.rows ? figure(rtlRow) : NaN;
  return Array.from({ length: table.rows }, (_, row) => {
    const value = figure(row);
    if (!(value > 0 && rtl > 0)) return "";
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
    columns.push({ s: speedUps(table), decimals: 2 });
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
    // Numbers stand right-aligned under their headings, their decimal points in a line.
    this.numeric = table.columns.map(isNumberColumn);
    this.decimals = table.columns.map((column, index) => this.numeric[index] ? decimalPlaces(column) : 0);
    // The first column of texts names the row: it stays in view when the table scrolls sideways.
    this.nameColumn = this.numeric.indexOf(false);
    this.authorColumn = authorColumn(table);

    this.box = element("div", "table-box");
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
      if (index === this.nameColumn) heading.classList.add("name");
      row.append(heading);
    });
    this.head.append(row);
  }

  // Widths from the longest text of each column, so that they stay while the rows change.
  columnWidths() {
    const group = element("colgroup");
    this.table.columns.forEach((column, index) => {
      const longest = Math.max((this.table.headings[index] || "").length + 2, longestText(column, this.table.rows));
      const col = element("col");
      col.style.width = Math.min(longest + 2, index === this.nameColumn ? kNameWidth : 60) + "ch";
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
    if (state.author >= 0 && this.authorColumn && rowHasAuthor(this.authorColumn, row, state.author)) {
      line.classList.add("author");
    }
    if (this.marked.has(row)) line.classList.add("marked");
    this.table.columns.forEach((column, index) => line.append(this.makeCell(column, row, index)));
    return line;
  }

  makeCell(column, row, index) {
    const text = cellText(column, row);
    if (!this.numeric[index]) {
      const cell = element("td", index === this.nameColumn ? "name" : "", text);
      // The name column is cut to a width; a long text shows whole on pointing at it.
      if (text.length > kNameWidth) cell.title = text;
      return cell;
    }
    const cell = element("td", "number");
    if (this.decimals[index] === 0) {
      cell.textContent = text;
      return cell;
    }
    // The fraction stands in a box as wide as the column's longest, so the points line up.
    const point = text.search(/[.,]/);
    const whole = point < 0 ? text : text.slice(0, point);
    const fraction = element("span", "fraction", point < 0 ? "" : text.slice(point));
    fraction.style.width = this.decimals[index] + 1 + "ch";
    cell.append(whole, fraction);
    return cell;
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

// The colour of each run as the window's chart gives it, from the style's --run-0, --run-1, ...:
// past --chart-most-series runs, neighbouring runs share a series and its colour.
function runColours(runs) {
  const style = getComputedStyle(document.documentElement);
  const colours = [];
  while (style.getPropertyValue("--run-" + colours.length).trim() !== "") {
    colours.push("var(--run-" + colours.length + ")");
  }
  const series = Math.min(runs.length, Number(style.getPropertyValue("--chart-most-series")));
  const runsPerSeries = Math.ceil(runs.length / series);
  return runs.map((run, index) => colours[Math.floor(index / runsPerSeries) % colours.length]);
}

// Runs up to this many get a legend; more would crowd it, and the tip names each.
const kLegendRuns = 10;

function chartLegend(runs, colours) {
  const legend = element("ul", "legend");
  runs.forEach((run, index) => {
    const item = element("li", "", run.winner);
    const swatch = element("span", "swatch");
    swatch.style.background = colours[index];
    item.prepend(swatch);
    legend.append(item);
  });
  return legend;
}

// Even ticks from at or below `low` to at or above `high`, about five steps of 1, 2, 2.5 or 5
// times a power of ten; a single value stands in the middle.
function niceTicks(low, high) {
  if (high <= low) [low, high] = [low - 1, high + 1];
  const rough = (high - low) / 5;
  const power = Math.pow(10, Math.floor(Math.log10(rough)));
  const step = [1, 2, 2.5, 5, 10].map((multiple) => multiple * power).find((size) => size >= rough);
  const first = Math.floor(low / step);
  const last = Math.max(Math.ceil(high / step), first + 1);
  return Array.from({ length: last - first + 1 }, (_, at) => Number(((first + at) * step).toPrecision(12)));
}

// The plot keeps this many pixels inside its frame at either end of a measure, so that a step
// at the first or last tick does not hide in the frame.
const kPlotPadding = 6;

// An axis over `ticks`: where a value lies along the plot's `length` pixels, from the start.
function linearAxis(ticks, length) {
  const [low, high] = [ticks[0], ticks[ticks.length - 1]];
  return { ticks, at: (value) => kPlotPadding + ((value - low) / (high - low)) * (length - 2 * kPlotPadding) };
}

// The penalty axis as the window draws it: linear, or past 200 steps logarithmic over the
// penalty plus one, which keeps the short first runs apart.
function penaltyAxis(lastPenalty, length) {
  const steps = lastPenalty + 1;
  if (steps <= 200) {
    const axis = linearAxis(niceTicks(0, steps), length);
    return { ...axis, title: "Size penalty", x: (penalty) => axis.at(penalty) };
  }
  const top = Math.log10(steps + 1);
  const ticks = Array.from({ length: Math.floor(top) + 1 }, (_, power) => Math.pow(10, power));
  const at = (value) => kPlotPadding + (Math.log10(value) / top) * (length - 2 * kPlotPadding);
  return { ticks, at, title: "Size penalty + 1 (logarithmic)", x: (penalty) => at(penalty + 1) };
}

function svgText(attributes, text, className = "") {
  const node = svgElement("text", className ? { ...attributes, class: className } : attributes);
  node.textContent = text;
  return node;
}

// The axes, their ticks and titles, and the speed's grid, which serves both measures.
function chartAxes(frame, penalty, speed, size) {
  const { left, top, width, height } = frame;
  const axes = svgElement("g", { class: "axes" });
  const vertical = (name, axis, x, anchor, grid) => {
    const group = svgElement("g", { class: "axis", "data-axis": name });
    for (const tick of axis.ticks) {
      const y = top + height - axis.at(tick);
      if (grid) group.append(svgElement("line", { x1: left, x2: left + width, y1: y, y2: y, class: "grid" }));
      group.append(svgText({ x, y: y + 4, "text-anchor": anchor }, String(tick), "tick"));
    }
    return group;
  };
  axes.append(vertical("speed", speed, left - 6, "end", true), vertical("size", size, left + width + 6, "start", false));
  const across = svgElement("g", { class: "axis", "data-axis": "penalty" });
  for (const tick of penalty.ticks) {
    const x = left + penalty.at(tick);
    across.append(svgElement("line", { x1: x, x2: x, y1: top + height, y2: top + height + 4, class: "grid" }));
    across.append(svgText({ x, y: top + height + 18, "text-anchor": "middle" }, String(tick), "tick"));
  }
  axes.append(across, svgElement("rect", { x: left, y: top, width, height, class: "frame" }));
  const middle = top + height / 2;
  axes.append(
    svgText({ x: left + width / 2, y: top + height + 40, "text-anchor": "middle" }, penalty.title, "axis-title"),
    svgText({ x: 14, y: middle, "text-anchor": "middle", transform: `rotate(-90 14 ${middle})` },
            "Relative speed, % (solid)", "axis-title"),
    svgText({ x: frame.outerWidth - 10, y: middle, "text-anchor": "middle",
              transform: `rotate(90 ${frame.outerWidth - 10} ${middle})` }, "Size, bytes (dashed)", "axis-title"));
  return axes;
}

function describeRun(run) {
  return run.winner + ": penalty " + run.from + (run.to > run.from ? " to " + run.to : "") +
    ", size " + run.size + ", speed " + run.speed + ", relative speed " + run.relative;
}

// The steps as a table, in the page for screen readers and shown on asking.
function chartTable(runs) {
  const box = element("div", "chart-table visually-hidden");
  box.id = "chart-table";
  const table = element("table");
  const head = element("thead");
  const headings = element("tr");
  for (const heading of ["Winner", "Size penalty", "Size, bytes", "Speed", "Relative speed, %"]) {
    headings.append(element("th", "", heading));
  }
  head.append(headings);
  const body = element("tbody");
  for (const run of runs) {
    const line = element("tr");
    const penalties = run.to > run.from ? run.from + "-" + run.to : String(run.from);
    line.append(element("td", "", run.winner));
    for (const value of [penalties, run.size, run.speed, run.relative]) line.append(element("td", "number", String(value)));
    body.append(line);
  }
  table.append(element("caption", "", "The steps of the speed-versus-size chart"), head, body);
  box.append(table);
  const show = element("button", "chart-show-table", "Show the chart as a table");
  show.type = "button";
  show.setAttribute("aria-controls", box.id);
  show.setAttribute("aria-expanded", "false");
  show.addEventListener("click", () => {
    const shown = box.classList.toggle("visually-hidden") === false;
    show.setAttribute("aria-expanded", String(shown));
    show.textContent = shown ? "Hide the chart's table" : "Show the chart as a table";
  });
  return [show, box];
}

// The step of a run: from the value of the run before, up or down to its own, and along its
// penalties.
function stepPath(x1, x2, before, value) {
  return "M" + x1 + " " + before + "V" + value + "H" + x2;
}

// Arrow keys move along the steps, Home and End to the first and last.
function moveAlongSteps(groups, event) {
  const at = groups.indexOf(event.target);
  const moves = { ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1, Home: 0, End: groups.length - 1 };
  if (at < 0 || !(event.key in moves)) return;
  event.preventDefault();
  groups[Math.min(groups.length - 1, Math.max(0, moves[event.key]))].focus();
}

function drawChart(table, view) {
  const runs = chartRuns(table);
  const figure = element("figure", "chart");
  if (runs.length === 0) {
    figure.append(element("p", "", "No speed-versus-size runs."));
    return figure;
  }
  const caption = element("figcaption", "", runs.length <= kLegendRuns ? "Speed versus size: the winner runs"
                                                                        : "Speed versus size: " + runs.length + " winner runs");
  caption.id = "chart-caption";
  figure.setAttribute("aria-labelledby", caption.id);
  const frame = { left: 64, top: 12, width: 520, height: 300, outerWidth: 660 };
  const outerHeight = frame.top + frame.height + 52;
  const penalty = penaltyAxis(runs[runs.length - 1].to, frame.width);
  const speed = linearAxis(niceTicks(Math.min(...runs.map((run) => run.relative)),
                                     Math.max(...runs.map((run) => run.relative))), frame.height);
  const size = linearAxis(niceTicks(0, Math.max(10, 1.05 * Math.max(...runs.map((run) => run.size)))), frame.height);
  const x = (at) => frame.left + penalty.x(at);
  const speedY = (value) => frame.top + frame.height - speed.at(value);
  const sizeY = (value) => frame.top + frame.height - size.at(value);

  const svg = svgElement("svg", { viewBox: `0 0 ${frame.outerWidth} ${outerHeight}`, role: "group",
                                  "aria-label": "Relative speed (solid, left axis) and size (dashed, right axis) of each winner against the size penalty" });
  svg.append(chartAxes(frame, penalty, speed, size));
  const tip = element("p", "chart-tip", "Point at a step for its winner, or move along the steps with the arrow keys; click it or press Enter to mark its rows.");
  const colours = runColours(runs);
  const groups = runs.map((run, index) => {
    const before = runs[index - 1] || run;
    const [x1, x2] = [x(run.from), x(run.to + 1)];
    const group = svgElement("g", { class: "run", role: "button", tabindex: index === 0 ? 0 : -1,
                                    "aria-label": describeRun(run) });
    group.style.stroke = colours[index];
    group.append(svgElement("rect", { x: x1, width: Math.max(1, x2 - x1), y: frame.top, height: frame.height, class: "hit" }),
                 svgElement("path", { d: stepPath(x1, x2, speedY(before.relative), speedY(run.relative)), class: "speed" }),
                 svgElement("path", { d: stepPath(x1, x2, sizeY(before.size), sizeY(run.size)), class: "size" }));
    const describe = () => { tip.textContent = describeRun(run); };
    // Only the step last reached is in the tab order.
    const reach = () => {
      describe();
      for (const other of groups) other.tabIndex = other === group ? 0 : -1;
    };
    const mark = () => {
      describe();
      for (const other of groups) other.classList.toggle("marked", other === group);
      view.mark(run.rows);
    };
    group.addEventListener("mouseenter", describe);
    group.addEventListener("focus", reach);
    group.addEventListener("click", mark);
    group.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" && event.key !== " ") return;
      event.preventDefault();
      mark();
    });
    return group;
  });
  svg.append(...groups);
  svg.addEventListener("keydown", (event) => moveAlongSteps(groups, event));
  figure.append(caption, svg, tip);
  if (runs.length <= kLegendRuns) figure.append(chartLegend(runs, colours));
  figure.append(...chartTable(runs));
  return figure;
}

// --- The comparison with an earlier round --------------------------------------------------

// The comparison's part holds the winners, the points, then a table of each ranking's changes.
const kComparisonPart = "comparison";
const kComparisonCaptions = ["Winners, the changed first", "Points, the changed first"];
const kFirstChangesTable = kComparisonCaptions.length;
// A ranking with more changes draws an even pick of them, the first and last among them.
const kChangeBars = 120;

function factOf(table, label) {
  const fact = table.facts.find(([name]) => name === label);
  return fact ? fact[1] : "";
}

// A table's caption; for a ranking whose RTL function moved beyond the band, a warning too.
function comparisonHead(table, index) {
  if (index < kFirstChangesTable) return [element("h3", "", kComparisonCaptions[index])];
  const head = [element("h3", "", factOf(table, "Ranking"))];
  if (factOf(table, "RTL Drift") === "yes") {
    head.push(element("p", "warning", "The RTL function changed by " + factOf(table, "RTL Change %") +
      "%, beyond the noise band, so the machine or the benchmark changed."));
  }
  return head;
}

const signedPercent = (value) => (value > 0 ? "+" : "") + value.toFixed(2) + "%";

// The functions in both rounds by their change in percent, the largest improvement first.
function measuredChanges(table) {
  const column = (heading) => table.columns[table.headings.indexOf(heading)];
  const [names, kinds, changes] = ["Function Name", "Kind", "Change %"].map(column);
  const measured = [];
  for (let row = 0; row < table.rows; ++row) {
    const change = cellText(changes, row);
    if (change !== "") measured.push({ row, name: cellText(names, row), kind: cellText(kinds, row), change: Number(change) });
  }
  return measured.sort((a, b) => b.change - a.change);
}

function evenPick(items, count) {
  if (items.length <= count) return items;
  return Array.from({ length: count }, (_, i) => items[Math.round((i * (items.length - 1)) / (count - 1))]);
}

// What the chart shows, in words, for readers who cannot see it.
function changesText(ranking, measured, band) {
  if (measured.length === 0) return ranking + ": no function is in both rounds.";
  const count = (kind) => measured.filter((change) => change.kind === kind).length;
  const first = measured[0];
  const last = measured[measured.length - 1];
  return ranking + ": " + measured.length + " functions in both rounds, " + count("improved") + " improved, " +
    count("worse") + " worse, " + count("~") + " within the noise band of \u00b1" + band.toFixed(2) + "%. " +
    "Largest improvement " + first.name + " " + signedPercent(first.change) + "; largest regression " +
    last.name + " " + signedPercent(last.change) + ".";
}

// A bar a function, its change in percent up or down from 0, the largest improvement first:
// improvements solid and above the line, regressions hollow and below it, changes within the
// shaded noise band narrow.
function drawChangesChart(table, view, band) {
  const ranking = factOf(table, "Ranking");
  const measured = measuredChanges(table);
  const figure = element("figure", "chart changes-chart");
  const text = changesText(ranking, measured, band);
  if (measured.length === 0) {
    figure.append(element("figcaption", "", text));
    return figure;
  }
  const bars = evenPick(measured, kChangeBars);
  const width = 520;
  const height = 240;
  const margin = { left: 76, right: 12, top: 12, bottom: 28 };
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const top = niceTicks(0, Math.max(band * 1.5, ...bars.map((bar) => Math.abs(bar.change)))).at(-1);
  const y = (value) => margin.top + (plotHeight * (top - value)) / (2 * top);

  const svg = svgElement("svg", { viewBox: "0 0 " + width + " " + height, role: "img" });
  svg.append(svgElement("title", {}));
  svg.firstChild.textContent = text;
  const axes = svgElement("g", { class: "axes" });
  axes.append(svgElement("rect", { x: margin.left, width: plotWidth, y: y(band), height: y(-band) - y(band), class: "band" }));
  for (const value of [top, top / 2, 0, -top / 2, -top]) {
    axes.append(svgElement("line", { x1: margin.left, x2: width - margin.right, y1: y(value), y2: y(value),
                                     class: value === 0 ? "zero" : "grid" }));
    axes.append(svgText({ x: margin.left - 6, y: y(value) + 4, "text-anchor": "end" }, (value > 0 ? "+" : "") + value + "%"));
  }
  const yTitle = svgText({ x: 16, y: margin.top + plotHeight / 2, "text-anchor": "middle",
                           transform: "rotate(-90 16 " + (margin.top + plotHeight / 2) + ")" }, "Change % (up is better)");
  const xTitle = svgText({ x: margin.left + plotWidth / 2, y: height - 8, "text-anchor": "middle" },
                         (bars.length < measured.length ? bars.length + " of " + measured.length + " functions" : "Functions") +
                           ", largest improvement first; band \u00b1" + band.toFixed(2) + "%");
  axes.append(yTitle, xTitle);
  svg.append(axes);

  const slot = plotWidth / bars.length;
  const tip = element("p", "chart-tip", "Point at a bar for its function; click it to mark its row.");
  bars.forEach((bar, index) => {
    const kind = bar.kind === "improved" ? "improved" : bar.kind === "worse" ? "worse" : "within";
    const group = svgElement("g", { class: "change " + kind, tabindex: 0 });
    const share = kind === "within" ? 0.3 : 0.7;
    group.append(svgElement("rect", { x: margin.left + (index + (1 - share) / 2) * slot, width: Math.max(1, slot * share),
                                      y: Math.min(y(bar.change), y(0)), height: Math.max(1, Math.abs(y(bar.change) - y(0))),
                                      class: "bar" }));
    group.append(svgElement("rect", { x: margin.left + index * slot, width: slot, y: margin.top, height: plotHeight, class: "hit" }));
    const describe = () => {
      tip.textContent = bar.name + ": " + signedPercent(bar.change) + " (" + bar.kind + ")";
    };
    group.addEventListener("mouseenter", describe);
    group.addEventListener("focus", describe);
    group.addEventListener("click", () => {
      describe();
      view.mark([bar.row]);
    });
    svg.append(group);
  });
  const legend = element("ul", "legend");
  for (const [kind, label] of [["improved", "improved: solid, above 0"], ["worse", "worse: hollow, below 0"],
                               ["within", "within the band: narrow"]]) {
    const item = element("li", "", label);
    item.prepend(element("span", "swatch " + kind));
    legend.append(item);
  }
  figure.append(svg, tip, legend, element("figcaption", "", text));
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

// A part's section with its heading; its tables follow when it is first shown (fillPart).
function makePart(part) {
  const section = element("section", "part");
  // Not an id: the browser would scroll to it, past the heading and the tools.
  section.dataset.part = part.id;
  section.append(element("h2", "", part.label));
  const target = part.ranking === "target";
  if (part.title) section.append(element("p", "part-title", target ? "CPU type in its results file: " + part.title : part.title));
  if (target && part.tables.length > 0 && part.tables[0].rows === 0) {
    section.append(element("p", "note", "No results file for " + part.label));
    return section;
  }
  unfilled.set(section, part);
  return section;
}

// The parts whose tables are still to be made, by their sections.
const unfilled = new Map();

// Makes the section's tables, charts and notes, once.
function fillPart(section) {
  const part = unfilled.get(section);
  if (!part) return;
  unfilled.delete(section);
  addRankAndSpeedUp(part);
  const tables = element("div", "tables");
  part.tables.forEach((table, index) => {
    const view = new TableView(table);
    const block = element("div", part.speedVersusSizeChart && index === 0 ? "table-block with-chart" : "table-block");
    const comparing = part.id === kComparisonPart;
    if (comparing && index >= kFirstChangesTable) block.classList.add("changes");
    if (comparing) block.append(...comparisonHead(table, index));
    if (table.facts.length > 0) block.append(makeFacts(table.facts));
    if (part.speedVersusSizeChart && index === 0) block.append(drawChart(table, view));
    if (comparing && index >= kFirstChangesTable) {
      block.append(drawChangesChart(table, view, Number(factOf(part.tables[0], "Noise Band %"))));
    }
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
}

function fillEveryPart() {
  for (const section of [...unfilled.keys()]) fillPart(section);
}

// The parts not yet shown are made one at a time after the part in view, so that the page is
// ready once the data is read and that part is drawn.
function fillTheRest() {
  const next = unfilled.keys().next();
  if (next.done) {
    document.body.dataset.complete = "true";
    return;
  }
  // A task of the lowest priority, after input and drawing. Not requestIdleCallback: with it
  // headless Chromium held a screenshot of the page up for minutes.
  const later = window.scheduler
    ? (task) => scheduler.postTask(task, { priority: "background" })
    : (task) => setTimeout(task, 0);
  later(() => {
    fillPart(next.value);
    fillTheRest();
  });
}

function showPart(sections, links) {
  const wanted = decodeURIComponent(location.hash.slice(1));
  const current = sections.some((section) => section.dataset.part === wanted) ? wanted : sections[0].dataset.part;
  for (const section of sections) section.hidden = section.dataset.part !== current;
  fillPart(sections.find((section) => section.dataset.part === current));
  for (const link of links) {
    if (link.hash.slice(1) === current) link.setAttribute("aria-current", "page");
    else link.removeAttribute("aria-current");
  }
  for (const view of views) if (view.box.isConnected && !view.box.closest("[hidden]")) view.draw();
  // A part opens at the top, where its tab is, not where the page's anchor of its summary was.
  window.scrollTo(0, 0);
}

const byText = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

function authorOption(text, index) {
  const option = element("option", "", text);
  option.value = String(index);
  return option;
}

function makeTools() {
  const tools = element("div", "tools");
  tools.setAttribute("role", "region");
  tools.setAttribute("aria-label", "Filter, author and print");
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
  author.append(authorOption("(none)", -1));
  // The authors by name; initials the authors file names not apart, and the RTL, which is the
  // library's, not at all.
  const named = [];
  const unnamed = element("optgroup");
  unnamed.label = "Initials not in the authors file";
  data.authors.forEach((initials, index) => {
    if (initials === "RTL") return;
    if (data.authorNames[index] !== "") named.push(authorOption(data.authorNames[index], index));
    else unnamed.append(authorOption(initials, index));
  });
  named.sort((a, b) => byText(a.textContent, b.textContent));
  author.append(...named);
  if (unnamed.children.length > 0) author.append(unnamed);
  author.addEventListener("change", () => chooseAuthor(Number(author.value)));
  authorLabel.append(author);
  // Print shows the summary and the chart unless every row is asked for.
  const printLabel = element("label", "", " Print every row");
  const printAll = element("input");
  printAll.type = "checkbox";
  printAll.id = "print-all";
  printAll.addEventListener("change", () => {
    if (printAll.checked) fillEveryPart();
    document.body.classList.toggle("print-all", printAll.checked);
  });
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
    // The summary prints with the chart of speed versus size.
    if (document.body.classList.contains("print-all")) fillEveryPart();
    else fillPart(sections.find((section) => section.dataset.part === "speed-versus-size"));
    printingEveryRow = document.body.classList.contains("print-all");
    if (printingEveryRow) views.forEach((view) => view.setPrinting(true));
  });
  window.addEventListener("afterprint", () => {
    if (printingEveryRow) views.forEach((view) => view.setPrinting(false));
    printingEveryRow = false;
  });
  showPart(sections, links);
  document.body.dataset.ready = "true";
  fillTheRest();
}

readData().then((read) => {
  data = read;
  texts = data.texts;
  textAuthors = data.textAuthors;
  textMatches = new Int8Array(texts.length);
  build();
});
