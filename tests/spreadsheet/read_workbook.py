# SPDX-License-Identifier: MIT
"""Reads a written workbook back with independent readers and prints what it holds.

Usage: read_workbook.py xls|xlsx WORKBOOK
       read_workbook.py stream COMPOUND_FILE OUTPUT   (copies the "Workbook" stream)

Prints one tab-separated line per fact; texts are given as hex of their UTF-8 bytes:
  log      <a line xlrd wrote to its log: warnings about the file>
  problem  <a rule of the format the file breaks, or a text the two .xlsx readings disagree on>
  sheet    <index from 1> <name>
  freeze   <sheet> <rows frozen at the top>
  print    <sheet> <orientation> <pages wide> <pages tall> <rows on every page "1:3"|-> <filtered range "A3:H37"|-> <footer>
  width    <sheet> <column from 1> <width in characters>
  cell     <sheet> <row from 1> <column from 1> <type> <bold 0|1> <points> <fill RRGGBB|-> <borders L,R,T,B> <text>
A number cell's text is the number as its number format shows it.
"""

import io
import re
import struct
import sys
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl
import xlrd
from xlrd import compdoc

LINE_STYLES = {0: "none", 1: "thin"}
CELL_TYPES = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_BLANK: "blank", xlrd.XL_CELL_NUMBER: "number"}


def emit(*fields):
    print("\t".join(str(field) for field in fields))


def hexed(text):
    return text.encode("utf-8").hex()


def emit_log(log):
    for line in log.getvalue().splitlines():
        if line.strip():
            emit("log", line)


def rgb_hex(rgb):
    return "%02X%02X%02X" % rgb if rgb else "-"


def shown(value, number_format):
    """A number as the formats the workbooks use show it: "0", "0.00", "0.000", ..."""
    match = re.fullmatch(r"0(?:\.(0+))?", number_format)
    if match is None:
        return "<number %r in format %r>" % (value, number_format)
    return "%.*f" % (len(match.group(1) or ""), value)


# ----- .xls: xlrd with formatting, and the records themselves


def read_xls(path):
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, ragged_rows=True, logfile=log, verbosity=0)
    for index, sheet in enumerate(book.sheets(), start=1):
        emit("sheet", index, hexed(sheet.name))
        emit("freeze", index, sheet.horz_split_pos if sheet.panes_are_frozen else 0)
        for col, info in sorted(sheet.colinfo_map.items()):
            emit("width", index, col + 1, "%.4f" % ((info.width / 256 * 7 - 5) / 7))
        for row in range(sheet.nrows):
            for col in range(sheet.row_len(row)):
                cell_type = sheet.cell_type(row, col)
                if cell_type == xlrd.XL_CELL_EMPTY:
                    continue
                xf = book.xf_list[sheet.cell_xf_index(row, col)]
                font = book.font_list[xf.font_index]
                fill = "-"
                if xf.background.fill_pattern == 1:
                    fill = rgb_hex(book.colour_map[xf.background.pattern_colour_index])
                border = xf.border
                lines = [border.left_line_style, border.right_line_style, border.top_line_style,
                         border.bottom_line_style]
                text = sheet.cell_value(row, col)
                if cell_type == xlrd.XL_CELL_NUMBER:
                    text = shown(text, book.format_map[xf.format_key].format_str)
                emit("cell", index, row + 1, col + 1, CELL_TYPES.get(cell_type, cell_type), int(font.bold),
                     font.height // 20, fill, ",".join(LINE_STYLES.get(line, str(line)) for line in lines),
                     hexed(text))
    with open(path, "rb") as file:
        stream = compdoc.CompDoc(file.read(), logfile=log).get_named_stream("Workbook")
    emit_xls_print_setup(book, stream)
    for problem in record_problems(stream):
        emit("problem", problem)
    emit_log(log)


def area_text(first_row, last_row, first_col, last_col):
    return "%s%d:%s%d" % (openpyxl.utils.get_column_letter(first_col), first_row,
                          openpyxl.utils.get_column_letter(last_col), last_row)


def emit_xls_print_setup(book, stream):
    """The page setup records of each sheet and the built-in names xlrd reads."""
    titles, filters = {}, {}
    for name in book.name_obj_list:
        _, _, row_lo, row_hi, col_lo, col_hi = name.result.value[0].coords
        if name.name == "Print_Titles":
            titles[name.scope] = "%d:%d" % (row_lo + 1, row_hi)
        elif name.name == "_FilterDatabase":
            filters[name.scope] = area_text(row_lo + 1, row_hi, col_lo + 1, col_hi)
    offsets = [struct.unpack_from("<I", data)[0] for _, record_type, data in records(stream) if record_type == 0x0085]
    for index, offset in enumerate(offsets):
        orientation, wide, tall, footer = "-", "-", "-", ""
        for _, record_type, data in records(stream, offset):
            if record_type == 0x0081 and not struct.unpack_from("<H", data)[0] & 0x0100:
                wide = tall = "unfitted"
            elif record_type == 0x00A1:
                _, _, _, fit_wide, fit_tall, flags = struct.unpack_from("<6H", data)
                orientation = "portrait" if flags & 0x0002 else "landscape"
                if wide != "unfitted":
                    wide, tall = fit_wide, fit_tall
            elif record_type == 0x0015 and data:
                length, flags = struct.unpack_from("<HB", data)
                footer = data[3:3 + length * (2 if flags & 1 else 1)].decode("utf-16-le" if flags & 1 else "latin-1")
        emit("print", index + 1, orientation, wide, tall, titles.get(index, "-"), filters.get(index, "-"), hexed(footer))


def records(stream, position=0):
    while position + 4 <= len(stream):
        record_type, size = struct.unpack_from("<HH", stream, position)
        yield position, record_type, stream[position + 4:position + 4 + size]
        position += 4 + size
        if record_type == 0x000A:  # EOF
            return


def record_problems(stream):
    """Rules that xlrd does not enforce but the spreadsheet application does."""
    problems = []
    fonts, xfs, sheet_offsets, active_sheet = 0, 0, [], None
    for position, record_type, data in records(stream):
        if len(data) > 8224:
            problems.append("globals record 0x%04X at %d holds %d bytes" % (record_type, position, len(data)))
        if record_type == 0x0031:
            fonts += 1
        elif record_type == 0x003D:
            active_sheet = struct.unpack_from("<H", data, 10)[0]
        elif record_type == 0x0085:
            sheet_offsets.append(struct.unpack_from("<I", data)[0])
        elif record_type == 0x00E0:
            xfs += 1
            font = struct.unpack_from("<H", data)[0]
            if font == 4 or font > fonts:
                problems.append("XF %d uses font %d of %d" % (xfs - 1, font, fonts))
    if xfs < 16:
        problems.append("only %d XF records" % xfs)
    selected = []
    for index, offset in enumerate(sheet_offsets):
        cells, dimensions, windows = [], None, []
        for position, record_type, data in records(stream, offset):
            if len(data) > 8224:
                problems.append("sheet %d record 0x%04X holds %d bytes" % (index + 1, record_type, len(data)))
            if record_type in (0x00FD, 0x0201, 0x0203, 0x027E):  # LABELSST, BLANK, NUMBER, RK
                row, col, xf = struct.unpack_from("<HHH", data)
                cells.append((row, col))
                if xf < 15 or xf >= xfs:
                    problems.append("sheet %d cell (%d, %d) uses XF %d" % (index + 1, row, col, xf))
            elif record_type == 0x0200:
                dimensions = struct.unpack_from("<IIHH", data)
            elif record_type == 0x023E:
                windows.append(struct.unpack_from("<H", data)[0])
        if cells != sorted(set(cells)):
            problems.append("sheet %d cells are not in ascending row and column order" % (index + 1))
        expected = (0, 0, 0, 0)
        if cells:
            expected = (min(r for r, _ in cells), max(r for r, _ in cells) + 1,
                        min(c for _, c in cells), max(c for _, c in cells) + 1)
        if dimensions != expected:
            problems.append("sheet %d DIMENSIONS %s, cells need %s" % (index + 1, dimensions, expected))
        if len(windows) != 1:
            problems.append("sheet %d has %d WINDOW2 records" % (index + 1, len(windows)))
        selected += [index for flags in windows if flags & 0x0200]
    if selected != [active_sheet]:
        problems.append("selected sheets %s, WINDOW1 names sheet %s" % (selected, active_sheet))
    return problems


# ----- .xlsx: xlrd for the texts, the XML for the formatting

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
      "p": "http://schemas.openxmlformats.org/package/2006/relationships"}


def xml(archive, name):
    return ElementTree.fromstring(archive.read(name))


def xlsx_styles(archive):
    styles = xml(archive, "xl/styles.xml")
    fonts = [(font.find("m:b", NS) is not None, float(font.find("m:sz", NS).get("val")))
             for font in styles.find("m:fonts", NS)]
    fills = []
    for fill in styles.find("m:fills", NS):
        pattern = fill.find("m:patternFill", NS)
        colour = pattern.find("m:fgColor", NS) if pattern is not None else None
        solid = pattern is not None and pattern.get("patternType") == "solid"
        fills.append(colour.get("rgb")[-6:] if solid and colour is not None else "-")
    borders = [",".join((border.find("m:" + side, NS).get("style") or "none") if border.find("m:" + side, NS)
                        is not None else "none" for side in ("left", "right", "top", "bottom"))
               for border in styles.find("m:borders", NS)]
    number_formats = {0: "General", 1: "0", 2: "0.00"}
    for number_format in styles.iterfind("m:numFmts/m:numFmt", NS):
        number_formats[int(number_format.get("numFmtId"))] = number_format.get("formatCode")
    formats = []
    for xf in styles.find("m:cellXfs", NS):
        bold, points = fonts[int(xf.get("fontId", 0))]
        formats.append((int(bold), int(points), fills[int(xf.get("fillId", 0))],
                        borders[int(xf.get("borderId", 0))], number_formats[int(xf.get("numFmtId", 0))]))
    return formats


def cell_position(reference):
    letters, digits = re.match(r"([A-Z]+)(\d+)", reference).groups()
    col = 0
    for letter in letters:
        col = col * 26 + ord(letter) - ord("A") + 1
    return int(digits), col


def unescaped(text):
    """The text with OOXML's escapes "_xHHHH_" (characters XML cannot hold) turned back."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda match: chr(int(match.group(1), 16)), text or "")


def string_item_text(item):
    return unescaped("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))


def xml_cell_text(cell, shared):
    """A cell's text as its XML holds it: an inline string or an index into the shared strings."""
    if cell.get("t") == "inlineStr":
        return string_item_text(cell.find("m:is", NS))
    if cell.get("t") == "s":
        return shared[int(cell.find("m:v", NS).text)]
    return ""


def frozen_rows(worksheet):
    """The rows openpyxl finds frozen at the top: "A4" freezes three."""
    if worksheet.freeze_panes is None:
        return 0
    return int(re.fullmatch(r"A(\d+)", worksheet.freeze_panes).group(1)) - 1


def openpyxl_text(cell):
    if isinstance(cell.value, (int, float)) and not isinstance(cell.value, bool):
        return "number", shown(cell.value, cell.number_format)
    return "text", unescaped(cell.value) if cell.value is not None else ""


def read_xlsx(path):
    log = io.StringIO()
    book = xlrd.open_workbook(path, ragged_rows=True, logfile=log, verbosity=0)
    second = openpyxl.load_workbook(path)
    archive = zipfile.ZipFile(path)
    formats = xlsx_styles(archive)
    shared = []
    if "xl/sharedStrings.xml" in archive.namelist():
        shared = [string_item_text(item) for item in xml(archive, "xl/sharedStrings.xml")]
    targets = {rel.get("Id"): rel.get("Target") for rel in xml(archive, "xl/_rels/workbook.xml.rels")}
    for index, entry in enumerate(xml(archive, "xl/workbook.xml").find("m:sheets", NS), start=1):
        sheet = book.sheet_by_index(index - 1)
        name = unescaped(entry.get("name"))
        if name != sheet.name:
            emit("problem", "sheet %d: xlrd reads the name %r, the XML holds %r" % (index, sheet.name, name))
        emit("sheet", index, hexed(name))
        worksheet = second.worksheets[index - 1]
        emit("freeze", index, frozen_rows(worksheet))
        setup = worksheet.page_setup
        fitted = worksheet.sheet_properties.pageSetUpPr is not None and worksheet.sheet_properties.pageSetUpPr.fitToPage
        footer = worksheet.oddFooter
        emit("print", index, setup.orientation or "-", setup.fitToWidth if fitted else "unfitted",
             setup.fitToHeight if fitted else "unfitted",
             (worksheet.print_title_rows or "-").replace("$", ""), worksheet.auto_filter.ref or "-",
             hexed("".join("&%s%s" % (side, part.text) for side, part in (("L", footer.left), ("C", footer.center),
                                                                          ("R", footer.right)) if part.text)))
        part = xml(archive, "xl/" + targets[entry.get("{%s}id" % NS["r"])])
        for col in part.iterfind("m:cols/m:col", NS):
            for number in range(int(col.get("min")), int(col.get("max")) + 1):
                emit("width", index, number, "%.4f" % ((float(col.get("width")) * 7 - 5) / 7))
        for cell in part.iterfind("m:sheetData/m:row/m:c", NS):
            row, col = cell_position(cell.get("r"))
            cell_type, text = "blank", ""
            if row <= sheet.nrows and col <= sheet.row_len(row - 1) and \
                    sheet.cell_type(row - 1, col - 1) != xlrd.XL_CELL_EMPTY:
                cell_type = CELL_TYPES.get(sheet.cell_type(row - 1, col - 1))
                text = str(sheet.cell_value(row - 1, col - 1))
            bold, points, fill, borders, number_format = formats[int(cell.get("s", 0))]
            if cell_type == "number":
                text = shown(sheet.cell_value(row - 1, col - 1), number_format)
            elif text != xml_cell_text(cell, shared):
                emit("problem", "sheet %d cell (%d, %d): xlrd reads %r, the XML holds %r" %
                     (index, row, col, text, xml_cell_text(cell, shared)))
            other_type, other_text = openpyxl_text(worksheet.cell(row, col))
            if (other_type, other_text) != (cell_type if cell_type == "number" else "text", text):
                emit("problem", "sheet %d cell (%d, %d): xlrd reads %s %r, openpyxl %s %r" %
                     (index, row, col, cell_type, text, other_type, other_text))
            emit("cell", index, row, col, cell_type, bold, points, fill, borders, hexed(text))
    emit_log(log)


def copy_stream(path, output):
    log = io.StringIO()
    with open(path, "rb") as file:
        stream = compdoc.CompDoc(file.read(), logfile=log).get_named_stream("Workbook")
    with open(output, "wb") as file:
        file.write(stream)
    emit_log(log)


if __name__ == "__main__":
    if sys.argv[1] == "stream":
        copy_stream(sys.argv[2], sys.argv[3])
    else:
        {"xls": read_xls, "xlsx": read_xlsx}[sys.argv[1]](sys.argv[2])
