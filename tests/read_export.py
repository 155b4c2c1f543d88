#!/usr/bin/env python3
"""Reads an exported report back with the tools other programs use and prints what
they see as JSON: {"title": ..., "rows": [[cell, ...], ...]}. A cell is
{"type": "text"|"number"|"empty", "value": ..., "format": ...} for workbooks and a
string for HTML and CSV."""
import csv
import html.parser
import json
import sys


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            kind = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number"}.get(cell.ctype, "empty")
            xf = book.xf_list[sheet.cell_xf_index(r, c)]
            row.append({"type": kind, "value": cell.value if kind != "empty" else None,
                        "format": book.format_map[xf.format_key].format_str,
                        "bold": bool(book.font_list[xf.font_index].bold)})
        rows.append(row)
    return {"title": book.sheet_names()[0], "rows": rows}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for line in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
        row = []
        for cell in line:
            value = cell.value
            kind = "empty" if value is None else ("text" if isinstance(value, str) else "number")
            row.append({"type": kind, "value": value, "format": cell.number_format,
                        "bold": bool(cell.font and cell.font.b)})
        rows.append(row)
    return {"title": sheet.title, "rows": rows}


class TableParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title, self.heading, self.rows = "", "", []
        self.where, self.cell = None, None

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "h1"):
            self.where = tag
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("title", "h1"):
            self.where = None
        elif tag in ("td", "th"):
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        elif self.where == "title":
            self.title += data
        elif self.where == "h1":
            self.heading += data


def read_html(path):
    with open(path, encoding="utf-8") as f:
        parser = TableParser()
        parser.feed(f.read())
    return {"title": parser.title, "heading": parser.heading, "rows": parser.rows}


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return {"title": "", "rows": [row for row in csv.reader(f)]}


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    reader = {"xls": read_xls, "xlsx": read_xlsx, "html": read_html, "csv": read_csv}[kind]
    json.dump(reader(path), sys.stdout, ensure_ascii=False)
