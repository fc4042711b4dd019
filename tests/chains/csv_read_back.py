# SPDX-License-Identifier: MIT
"""Compares CSV files as Python's csv module reads them with the workbooks LibreOffice made of them.

Usage: csv_read_back.py XLSX_FOLDER CSV...

Each CSV's workbook is XLSX_FOLDER/<its name>.xlsx. A cell agrees when both read it empty, both
read the same text, or LibreOffice read a number equal to Python's text; a formula never agrees.
Prints each cell that differs and ends with "<files> files read alike, <cells> cells", or exits 1.
"""

import csv
import pathlib
import sys

import openpyxl


def python_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f, strict=True))


def office_rows(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    return [[(cell.value, cell.data_type) for cell in row] for row in sheet.iter_rows()]


def agrees(text, value, data_type):
    if data_type == "f":
        return False
    if value is None:
        return text == ""
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        try:
            return float(text) == value
        except ValueError:
            return False
    return value == text


def differences(csv_path, xlsx_path):
    expected = python_rows(csv_path)
    read = office_rows(xlsx_path)
    cells = 0
    found = []
    for r in range(max(len(expected), len(read))):
        row = expected[r] if r < len(expected) else []
        office = read[r] if r < len(read) else []
        for c in range(max(len(row), len(office))):
            text = row[c] if c < len(row) else ""
            value, data_type = office[c] if c < len(office) else (None, "n")
            cells += 1
            if not agrees(text, value, data_type):
                kind = " (a formula)" if data_type == "f" else ""
                found.append(f"{csv_path.name} row {r + 1} column {c + 1}: {text!r} read as {value!r}{kind}")
    return cells, found


def main():
    folder = pathlib.Path(sys.argv[1])
    total = 0
    found = []
    for name in sys.argv[2:]:
        path = pathlib.Path(name)
        cells, differing = differences(path, folder / (path.stem + ".xlsx"))
        total += cells
        found += differing
    for line in found:
        print(line)
    if found:
        return 1
    print(f"{len(sys.argv) - 2} files read alike, {total} cells")
    return 0


if __name__ == "__main__":
    sys.exit(main())
