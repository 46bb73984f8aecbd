#!/usr/bin/python3
"""Reads an .xls workbook as an outside reader does (xlrd) and prints what it found.

Usage: xls_dump.py FILE [--rows A-B,C-D] [--no-cells]

First it checks that the file is what it claims: the compound-document magic, a BIFF8 workbook
(xlrd opens other files too when formatting is off, so opening alone proves nothing) with code
page 1200; then it walks the Workbook stream record by record: every record at most 8,224 bytes,
BOF and EOF paired, CONTINUE only after a record that may be continued, every BOUNDSHEET offset at
a BOF, ROW records before the cells of their rows, DIMENSIONS equal to the cells' extent, and only
the first sheet selected. A failed check prints "ERROR<TAB>why" and exits with status 1.

Then it prints tab-separated lines (texts UTF-8, with \\t, \\n and \\\\ escaped):
  BOOK      biff  codepage  sheet-count
  FONT      index  name  size  bold             (font 0 is the default font)
  SHEET     sheet  name
  CELL      sheet  row  col  type  text  font  size  bold  hor  vert  wrap  left  right  top  bottom
            fill-pattern  pattern-colour  number-format
  MERGE     sheet  first-row  last-row  first-col  last-col   (inclusive)
  WIDTH     sheet  col  width                     (characters)
  HEIGHT    sheet  row  height  set-by-hand       (points; 1 when marked as set by hand)
  TITLES    sheet  first-row  last-row  first-col  last-col   (rows printed on every page)
  RECORDS   sheet  count-of-cell-records
  KIND      substream  record-id (hex)  count  (substream 0 the globals, 1 the first sheet, ...)
--rows limits CELL, HEIGHT and MERGE lines to rows in the given ranges (the checks still cover
everything); --no-cells leaves CELL lines out.
"""
import struct
import sys

import xlrd
from xlrd import compdoc

MAX_RECORD = 8224
BOF, EOF, CONTINUE = 0x0809, 0x000A, 0x003C
BOUNDSHEET, DIMENSIONS, ROW, WINDOW2 = 0x0085, 0x0200, 0x0208, 0x023E
LABELSST, BLANK = 0x00FD, 0x0201
CONTINUABLE = {0x00FC, 0x00EB, 0x00EC, CONTINUE}  # SST, MSODRAWINGGROUP, MSODRAWING


def fail(why):
    print("ERROR\t" + why)
    sys.exit(1)


def esc(text):
    return str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def num(value):
    return ("%.6f" % value).rstrip("0").rstrip(".")


def walk_stream(stream):
    pos, depth, previous = 0, 0, None
    bofs, sheet_offsets = set(), []
    sheet = None  # per worksheet: rows seen, cells seen, dimensions, window2 flags
    sheets = []
    kinds = []  # per substream: record id -> count
    while pos < len(stream):
        if pos + 4 > len(stream):
            fail("record header cut at %d" % pos)
        rid, length = struct.unpack_from("<HH", stream, pos)
        if length > MAX_RECORD:
            fail("record 0x%04X at %d holds %d bytes" % (rid, pos, length))
        data = stream[pos + 4:pos + 4 + length]
        if len(data) != length:
            fail("record 0x%04X at %d runs past the stream" % (rid, pos))
        if rid == CONTINUE and previous not in CONTINUABLE:
            fail("CONTINUE at %d after record 0x%04X" % (pos, previous or 0))
        if rid == BOF:
            depth += 1
            bofs.add(pos)
            kinds.append({})
            kind = struct.unpack_from("<H", data, 2)[0]
            if kind == 0x0010:
                sheet = {"rows": set(), "cells": [], "dims": None, "window2": None}
        elif rid == EOF:
            depth -= 1
            if depth < 0:
                fail("EOF without BOF at %d" % pos)
            if sheet is not None:
                sheets.append(sheet)
                sheet = None
        elif rid == BOUNDSHEET:
            sheet_offsets.append(struct.unpack_from("<I", data, 0)[0])
        elif sheet is not None:
            if rid == ROW:
                sheet["rows"].add(struct.unpack_from("<H", data, 0)[0])
            elif rid in (LABELSST, BLANK):
                r, c = struct.unpack_from("<HH", data, 0)
                if r not in sheet["rows"]:
                    fail("cell (%d, %d) before the ROW record of its row" % (r, c))
                sheet["cells"].append((r, c))
            elif rid == DIMENSIONS:
                sheet["dims"] = struct.unpack_from("<IIHH", data, 0)
            elif rid == WINDOW2:
                sheet["window2"] = struct.unpack_from("<H", data, 0)[0]
        if kinds:
            kinds[-1][rid] = kinds[-1].get(rid, 0) + 1
        previous = rid
        pos += 4 + length
    if depth != 0:
        fail("BOF and EOF records do not pair")
    for offset in sheet_offsets:
        if offset not in bofs:
            fail("BOUNDSHEET offset %d is not at a BOF" % offset)
    if len(sheets) != len(sheet_offsets):
        fail("%d sheets listed, %d found" % (len(sheet_offsets), len(sheets)))
    for i, s in enumerate(sheets):
        cells = s["cells"]
        if cells:
            want = (min(r for r, _ in cells), max(r for r, _ in cells) + 1,
                    min(c for _, c in cells), max(c for _, c in cells) + 1)
        else:
            want = (0, 0, 0, 0)
        if s["dims"] != want:
            fail("sheet %d: DIMENSIONS %s, cells span %s" % (i, s["dims"], want))
        if s["window2"] is None:
            fail("sheet %d has no WINDOW2" % i)
        selected = bool(s["window2"] & 0x0200)
        if selected != (i == 0):
            fail("sheet %d is %sselected" % (i, "" if selected else "not "))
        if len(set(cells)) != len(cells):
            fail("sheet %d has a cell written twice" % i)
    return [len(s["cells"]) for s in sheets], kinds


def parse_rows(spec):
    ranges = []
    for part in spec.split(","):
        a, _, b = part.partition("-")
        ranges.append((int(a), int(b or a)))
    return lambda r: any(a <= r <= b for a, b in ranges)


def main():
    args = sys.argv[1:]
    if not args:
        fail("usage: xls_dump.py FILE [--rows A-B,...] [--no-cells]")
    path = args[0]
    want_row = lambda r: True
    cells_wanted = True
    if "--rows" in args:
        want_row = parse_rows(args[args.index("--rows") + 1])
    if "--no-cells" in args:
        cells_wanted = False
    sys.stdout.reconfigure(encoding="utf-8")

    with open(path, "rb") as f:
        mem = f.read()
    if mem[:8] != b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1":
        fail("not a compound document")
    book = xlrd.open_workbook(file_contents=mem, formatting_info=True, logfile=sys.stderr)
    if book.biff_version != 80:
        fail("BIFF version %s" % book.biff_version)
    if book.codepage != 1200:
        fail("code page %s" % book.codepage)
    stream = compdoc.CompDoc(mem, logfile=sys.stderr).get_named_stream("Workbook")
    if stream is None:
        fail("no Workbook stream")
    counts, kinds = walk_stream(stream)

    print("BOOK\t%d\t%d\t%d" % (book.biff_version, book.codepage, book.nsheets))
    for i, k in enumerate(kinds):
        for rid in sorted(k):
            print("KIND\t%d\t%04X\t%d" % (i, rid, k[rid]))
    for i, font in enumerate(book.font_list):
        print("FONT\t%d\t%s\t%s\t%d" % (i, esc(font.name), num(font.height / 20), font.bold))
    for si in range(book.nsheets):
        sh = book.sheet_by_index(si)
        print("SHEET\t%d\t%s" % (si, esc(sh.name)))
        print("RECORDS\t%d\t%d" % (si, counts[si]))
        if cells_wanted:
            for r in range(sh.nrows):
                if not want_row(r):
                    continue
                for c in range(sh.ncols):
                    cell = sh.cell(r, c)
                    if cell.ctype == xlrd.XL_CELL_EMPTY:
                        continue
                    xf = book.xf_list[cell.xf_index]
                    font = book.font_list[xf.font_index]
                    al, bo, bg = xf.alignment, xf.border, xf.background
                    kind = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_BLANK: "blank"}.get(cell.ctype, str(cell.ctype))
                    fmt = book.format_map[xf.format_key].format_str
                    print("CELL\t%d\t%d\t%d\t%s\t%s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s" % (
                        si, r, c, kind, esc(cell.value), esc(font.name), num(font.height / 20), font.bold,
                        al.hor_align, al.vert_align, al.text_wrapped,
                        bo.left_line_style, bo.right_line_style, bo.top_line_style, bo.bottom_line_style,
                        bg.fill_pattern, bg.pattern_colour_index, esc(fmt)))
        for rlo, rhi, clo, chi in sh.merged_cells:
            if want_row(rlo) or want_row(rhi - 1):
                print("MERGE\t%d\t%d\t%d\t%d\t%d" % (si, rlo, rhi - 1, clo, chi - 1))
        for c in sorted(sh.colinfo_map):
            print("WIDTH\t%d\t%d\t%s" % (si, c, num(sh.colinfo_map[c].width / 256)))
        for r in sorted(sh.rowinfo_map):
            if want_row(r):
                info = sh.rowinfo_map[r]
                print("HEIGHT\t%d\t%d\t%s\t%d" % (si, r, num(info.height / 20), info.height_mismatch))
    for name in book.name_obj_list:
        if name.name == "Print_Titles":
            sh, rlo, rhi, clo, chi = name.area2d(clipped=False)
            if name.scope != sh.number:
                fail("print titles of sheet %d scoped to %d" % (sh.number, name.scope))
            print("TITLES\t%d\t%d\t%d\t%d\t%d" % (sh.number, rlo, rhi - 1, clo, chi - 1))


if __name__ == "__main__":
    main()
