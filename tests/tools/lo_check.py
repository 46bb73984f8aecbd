#!/usr/bin/python3
"""LibreOffice as the second reader of .xls workbooks: what the workbooks print as.

Usage: lo_check.py SOFFICE PROFILE_DIR OUT_DIR FILE.xls...

Converts every file to .xlsx in one headless LibreOffice call (with a private profile), then reads
the converted parts with the standard library and prints tab-separated lines:
  PAGE     file  sheet  paper  orientation  left  right  top  bottom
  TITLES   file  sheet  rows                      (e.g. "$9:$10")
  MERGES   file  sheet  count
  PICTURE  file  sheet  from-col  from-col-off  from-row  from-row-off  to-col  to-row  cx  cy
           (offsets and sizes in pixels at 96 dpi)
  STYLE    file  sheet  cell  fill  left  right  top  bottom   (fill "" when none; cells with a
           fill or a border only)
A failed conversion prints "ERROR<TAB>why" and exits with status 1.
"""
import os
import re
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
}
EMU_PER_PX = 9525


def fail(why):
    print("ERROR\t" + why)
    sys.exit(1)


def rels_of(z, part):
    folder, name = part.rsplit("/", 1)
    path = folder + "/_rels/" + name + ".rels"
    if path not in z.namelist():
        return {}
    root = ET.fromstring(z.read(path))
    out = {}
    for rel in root.findall("rel:Relationship", NS):
        target = rel.get("Target")
        if not target.startswith("/"):
            target = os.path.normpath(folder + "/" + target).replace("\\", "/")
        out[rel.get("Id")] = target.lstrip("/")
    return out


def styles_of(z):
    root = ET.fromstring(z.read("xl/styles.xml"))
    fills = []
    for fill in root.find("m:fills", NS):
        pattern = fill.find("m:patternFill", NS)
        colour = ""
        if pattern is not None and pattern.get("patternType") == "solid":
            fg = pattern.find("m:fgColor", NS)
            colour = fg.get("rgb", "") if fg is not None else ""
        fills.append(colour)
    borders = []
    for border in root.find("m:borders", NS):
        sides = []
        for side in ("left", "right", "top", "bottom"):
            e = border.find("m:" + side, NS)
            sides.append(e.get("style", "none") if e is not None and e.get("style") else "none")
        borders.append(sides)
    xfs = []
    for xf in root.find("m:cellXfs", NS):
        xfs.append((fills[int(xf.get("fillId", 0))], borders[int(xf.get("borderId", 0))]))
    return xfs


def main():
    if len(sys.argv) < 5:
        fail("usage: lo_check.py SOFFICE PROFILE_DIR OUT_DIR FILE.xls...")
    soffice, profile, out_dir, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(out_dir, exist_ok=True)
    run = subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.abspath(profile), "--headless",
                          "--convert-to", "xlsx", "--outdir", out_dir] + files,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    sys.stdout.reconfigure(encoding="utf-8")
    for f in files:
        name = os.path.splitext(os.path.basename(f))[0]
        xlsx = os.path.join(out_dir, name + ".xlsx")
        if not os.path.exists(xlsx):
            fail("no conversion of %s: %s" % (f, run.stdout.decode("utf-8", "replace")[-2000:]))
        z = zipfile.ZipFile(xlsx)
        book = ET.fromstring(z.read("xl/workbook.xml"))
        book_rels = rels_of(z, "xl/workbook.xml")
        xfs = styles_of(z)
        sheets = book.find("m:sheets", NS).findall("m:sheet", NS)
        names = [s.get("name") for s in sheets]
        defined = book.find("m:definedNames", NS)
        if defined is not None:
            for d in defined:
                if d.get("name") == "_xlnm.Print_Titles":
                    sheet = int(d.get("localSheetId"))
                    rows = re.sub(r"^.*!", "", d.text or "")
                    print("TITLES\t%s\t%d\t%s" % (name, sheet, rows))
        for index, s in enumerate(sheets):
            part = book_rels[s.get("{%s}id" % NS["r"])]
            root = ET.fromstring(z.read(part))
            setup = root.find("m:pageSetup", NS)
            margins = root.find("m:pageMargins", NS)
            if setup is not None and margins is not None:
                print("PAGE\t%s\t%d\t%s\t%s\t%s\t%s\t%s\t%s" % (
                    name, index, setup.get("paperSize", ""), setup.get("orientation", ""),
                    margins.get("left"), margins.get("right"), margins.get("top"), margins.get("bottom")))
            merges = root.find("m:mergeCells", NS)
            print("MERGES\t%s\t%d\t%d" % (name, index, 0 if merges is None else len(merges)))
            for c in root.iter("{%s}c" % NS["m"]):
                fill, sides = xfs[int(c.get("s", 0))]
                if fill or any(x != "none" for x in sides):
                    print("STYLE\t%s\t%d\t%s\t%s\t%s" % (name, index, c.get("r"), fill, "\t".join(sides)))
            drawing = root.find("m:drawing", NS)
            if drawing is None:
                continue
            target = rels_of(z, part)[drawing.get("{%s}id" % NS["r"])]
            dr = ET.fromstring(z.read(target))
            for anchor in dr:
                frm, to = anchor.find("xdr:from", NS), anchor.find("xdr:to", NS)
                ext = anchor.find(".//a:ext", NS)
                v = lambda e, tag: int(e.find("xdr:" + tag, NS).text)
                print("PICTURE\t%s\t%d\t%d\t%.1f\t%d\t%.1f\t%d\t%d\t%.1f\t%.1f" % (
                    name, index, v(frm, "col"), v(frm, "colOff") / EMU_PER_PX, v(frm, "row"),
                    v(frm, "rowOff") / EMU_PER_PX, v(to, "col"), v(to, "row"),
                    int(ext.get("cx")) / EMU_PER_PX, int(ext.get("cy")) / EMU_PER_PX))


if __name__ == "__main__":
    main()
