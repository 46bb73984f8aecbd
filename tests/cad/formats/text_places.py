"""Checks that a reader finds every single-line text of a DXF file where the program draws it,
whichever of its two points the reader places it by.

Usage: text_places.py FILE BOXES

BOXES has one line per text the drawing model holds: its handle (hexadecimal), then the box it is
drawn in (left bottom right top, drawing coordinates; the block's own coordinates for a text of a
block definition), or the word "none" for a text that draws nothing (blank).

FILE is read with ezdxf in the encoding its $DWGCODEPAGE names. For every TEXT, ATTRIB and ATTDEF
of every layout and block, and every ATTRIB of an insert: group 10 and, when the file has it, group
11 (in world coordinates) must lie in the text's box grown by a third of its height (the bottom
alignment point lies that far below the baseline, where no glyph need reach). A text of the file
without a line in BOXES fails, and so does a line of BOXES whose text the file does not hold.
Exit codes: 0 passed, 1 failed, 77 ezdxf is not available.
"""
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed")
    sys.exit(77)

KINDS = ("TEXT", "ATTRIB", "ATTDEF")


def read_boxes(path):
    boxes = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            boxes[parts[0].upper()] = None if parts[1] == "none" else tuple(float(v) for v in parts[1:5])
    return boxes


def texts_of(doc):
    """Every text record of the file once, with the place it was found."""
    seen = set()
    containers = [(f"layout {name}", doc.layouts.get(name)) for name in doc.layouts.names()]
    containers += [(f"block {block.name}", block) for block in doc.blocks if not block.is_any_layout]
    for where, container in containers:
        for e in container:
            found = [e] if e.dxftype() in KINDS else []
            if e.dxftype() == "INSERT":
                found += list(e.attribs)
            for t in found:
                if t.dxf.handle not in seen:
                    seen.add(t.dxf.handle)
                    yield where, t


def main(argv):
    doc = ezdxf.readfile(argv[1])
    boxes = read_boxes(argv[2])
    failed = False
    checked = 0
    found = set()
    for where, t in texts_of(doc):
        handle = t.dxf.handle.upper()
        found.add(handle)
        if handle not in boxes:
            print(f"{where}: {t.dxftype()} {handle} {t.dxf.text!r} is not a text of the drawing")
            failed = True
            continue
        box = boxes[handle]
        if box is None:
            continue
        ocs = t.ocs()
        tolerance = abs(t.dxf.height) / 3.0 + 1e-9 * max(1.0, *(abs(v) for v in box))
        left, bottom, right, top = box
        points = [("10", t.dxf.insert)]
        if t.dxf.hasattr("align_point"):
            points.append(("11", t.dxf.align_point))
        for code, point in points:
            x, y, _ = ocs.to_wcs(point)
            inside = left - tolerance <= x <= right + tolerance and bottom - tolerance <= y <= top + tolerance
            if not inside:
                print(f"{where}: {t.dxftype()} {handle} {t.dxf.text!r} (72={t.dxf.get('halign', 0)}, "
                      f"73={t.dxf.get('valign', 0)}): group {code} ({x:.6g}, {y:.6g}) lies outside its drawn "
                      f"extents ({left:.6g}, {bottom:.6g})-({right:.6g}, {top:.6g})")
                failed = True
        checked += 1
    for handle in sorted(set(boxes) - found):
        print(f"text {handle} of the drawing is not in the file")
        failed = True
    print(f"{checked} texts checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
