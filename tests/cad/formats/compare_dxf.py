"""Compares a DXF file written by the project's writer with the CAD program's own DXF export of the
same drawing (the oracle), both read by ezdxf.

Usage: compare_dxf.py OURS ORACLE [--held HANDLE=KIND ...]
       compare_dxf.py OURS ORACLE --texts-only

--held names an entity of the drawing model (its handle, hexadecimal, and the model's kind: PROXY,
REGION, BODY, 3DSOLID, ACADTABLE) that the writer writes as something else; the table below says
what and why.

Checks: the same $DWGCODEPAGE; the same layouts (by name); in every layout, every entity of the
oracle by handle with the same kind and layer (layer names ASCII case folded, as DXF compares
them); the same type (group 70) for every dimension; no entity of ours that stands for an object
of the oracle under another handle; every TEXT, ATTRIB and ATTDEF of the oracle (layouts, blocks,
attributes of inserts) with the same justification and its points 10 and 11 where the oracle has
them (see text_place_faults for the tolerance). Entities the writer invented (handles the oracle
does not use as entities) are allowed: they are the pieces of objects the model holds only as
their picture. --texts-only makes only the check of the texts, matched by kind, value and order
instead of handle (an export older than R13 has no handles of the drawing's own).
Exit codes: 0 same, 1 different, 77 ezdxf is not available.

EXPECTED is the one table of differences that cannot be avoided yet, each with its reason.
"""
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed")
    sys.exit(77)

# "export:KIND" (a kind of the export the model does not hold), "model:KIND" (a kind the model
# holds, given with --held) or "sheet:OLD" (a layout of ours that an export older than 2000 cannot name) -> (kind
# written instead, or None when it is written as its pieces under new handles; the reason).
EXPECTED = {
    "sheet:OLD": (None, "an export as R13/R14 DXF holds only the sheet the drawing shows and leaves its other "
                        "sheets out; the drawing holds them, with their layout objects, and so do we"),
    "model:REGION": (None, "model: an ACIS body is held as its wireframe and written as its edges"),
    "model:BODY": (None, "model: an ACIS body is held as its wireframe and written as its edges"),
    "model:3DSOLID": (None, "model: an ACIS body is held as its wireframe and written as its edges"),
    "model:ACADTABLE": ("INSERT", "model: a table is held as an insert of its block"),
    "model:PROXY": (None, "reader: an object of a class the reader does not know (ARC_DIMENSION of a 2000 "
                          "file, MULTILEADER, LIGHT; the export of an R13/R14 file shows one as an INSERT) "
                          "is held as a proxy, whose graphics are written in its place"),
}


def fold(name):
    return "".join(ch.upper() if ch.isascii() else ch for ch in name)


def raw_layers(path, encoding):
    """Layer (group 8) of every record by its handle, read from the file itself: ezdxf keeps some
    kinds (ACAD_TABLE) without their common groups."""
    with open(path, "rb") as f:
        lines = f.read().decode(encoding, errors="replace").split("\n")
    layers = {}
    handle = None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].rstrip("\r")
        if code == "0":
            handle = None
        elif code == "5" and handle is None:
            handle = value.upper()
        elif code == "8" and handle is not None and handle not in layers:
            layers[handle] = value
    return layers


def layer_of(entity, layers):
    try:
        return fold(entity.dxf.layer)
    except ezdxf.DXFAttributeError:
        raw = layers.get(entity.dxf.handle.upper())
        return fold(raw) if raw is not None else None


def layout_entities(doc):
    out = {}
    for name in doc.layouts.names():
        layout = doc.layouts.get(name)
        out[name] = {e.dxf.handle: e for e in layout}
    return out


def shown_sheet(doc):
    """The name of the layout whose block is *Paper_Space: the sheet the drawing shows."""
    for name in doc.layouts.names():
        layout = doc.layouts.get(name)
        if fold(layout.block_record_name) == "*PAPER_SPACE":
            return name
    return None


TEXT_KINDS = ("TEXT", "ATTRIB", "ATTDEF")


def text_place_faults(got, want):
    """Where our text stands against the export's: the same justification (72, 73), group 11 where
    and only where the export has it, and the same points. A point the text defines is compared to
    1e-9 of its size: group 11, and group 10 of a left-baseline, aligned or fit text. Group 10 of
    any other justification is where the text starts as the CAD program measured it; ours measures
    with its own fonts (shape fonts are not read, a TrueType face stands in), whose widths differ
    by up to about a third: the aligned "xx" of the example drawings spans its two points at height
    280.7 in the CAD program and at 389.9 here. So it may lie up to 35 % of the text's width plus
    half its height away."""
    faults = []
    h, v = got.dxf.get("halign", 0), got.dxf.get("valign", 0)
    wh, wv = want.dxf.get("halign", 0), want.dxf.get("valign", 0)
    if (h, v) != (wh, wv):
        return [f"justification {h}/{v}, the export has {wh}/{wv}"]
    if got.dxf.hasattr("align_point") != want.dxf.hasattr("align_point"):
        faults.append("group 11 " + ("written" if got.dxf.hasattr("align_point") else "missing") +
                      ", the export " + ("has it" if want.dxf.hasattr("align_point") else "has none"))

    def near(a, b, tolerance):
        return all(abs(x - y) <= tolerance for x, y in zip(a, b))

    def exact(p):
        return 1e-9 * max(1.0, *(abs(c) for c in p))

    if want.dxf.hasattr("align_point") and got.dxf.hasattr("align_point"):
        if not near(got.dxf.align_point, want.dxf.align_point, exact(want.dxf.align_point)):
            faults.append(f"group 11 {tuple(got.dxf.align_point)}, the export has {tuple(want.dxf.align_point)}")
    if (wh, wv) == (0, 0) or wh in (3, 5) or not want.dxf.hasattr("align_point"):
        tolerance = exact(want.dxf.insert)
    else:
        width = (want.dxf.align_point - want.dxf.insert).magnitude * (2.0 if wh in (1, 4) else 1.0)
        tolerance = 0.35 * width + 0.5 * abs(want.dxf.height)
    if not near(got.dxf.insert, want.dxf.insert, tolerance):
        faults.append(f"group 10 {tuple(got.dxf.insert)}, the export has {tuple(want.dxf.insert)} "
                      f"(tolerance {tolerance:g})")
    return faults


def texts_by_handle(doc):
    """Every TEXT, ATTRIB and ATTDEF of the file by handle: of the layouts, the blocks and the
    attributes of inserts."""
    found = {}
    for e in doc.entitydb.values():
        if e.dxftype() in TEXT_KINDS:
            found[e.dxf.handle.upper()] = e
        elif e.dxftype() == "INSERT":
            for a in e.attribs:
                found[a.dxf.handle.upper()] = a
    return found


def texts_by_value(doc):
    """Every text of the file by kind, value and its count among the texts of that kind and value:
    for exports of drawings older than R13, whose handles the reader makes up."""
    found = {}
    counts = {}
    for e in texts_by_handle(doc).values():
        key = (e.dxftype(), e.dxf.text)
        counts[key] = counts.get(key, 0) + 1
        found[(*key, counts[key])] = e
    return found


def text_places_differ(ours, oracle, by_value=False):
    """Prints where a text of the export stands elsewhere in ours; True when one does."""
    collect = texts_by_value if by_value else texts_by_handle
    ours_texts = collect(ours)
    failed = False
    for key, want in sorted(collect(oracle).items(), key=lambda kv: str(kv[0])):
        got = ours_texts.get(key)
        name = f"{want.dxftype()} {key[2] if by_value else key}"
        if got is None:
            print(f"{name}: missing")
            failed = True
            continue
        for fault in text_place_faults(got, want):
            print(f"{name} {want.dxf.text!r}: {fault}")
            failed = True
    return failed


def main(argv):
    ours = ezdxf.readfile(argv[1])
    oracle = ezdxf.readfile(argv[2])
    if "--texts-only" in argv[3:]:
        failed = text_places_differ(ours, oracle, by_value=True)
        print(f"{len(texts_by_value(oracle))} texts of the export compared")
        return 1 if failed else 0
    ours_layers = raw_layers(argv[1], ours.encoding)
    oracle_layers = raw_layers(argv[2], oracle.encoding)
    held = {}
    i = 3
    while i + 1 < len(argv):
        if argv[i] == "--held":
            handle, kind = argv[i + 1].split("=")
            held[handle.upper()] = kind
        i += 2
    failed = False
    notes = []

    cp_ours = ours.header.get("$DWGCODEPAGE")
    cp_oracle = oracle.header.get("$DWGCODEPAGE")
    if str(cp_ours).upper() != str(cp_oracle).upper():
        print(f"$DWGCODEPAGE {cp_ours}, the export has {cp_oracle}")
        failed = True

    # An export of a drawing older than 2000 has no layout objects: its one paper space gets the
    # reader's default name "Layout1", whatever the drawing calls the sheet it shows. That sheet is
    # ours on *Paper_Space, so the two are compared under our name.
    renamed = {}
    old_export = (oracle.loaded_dxfversion or oracle.dxfversion) < "AC1015"  # read as it was written
    if old_export:
        theirs, mine = shown_sheet(oracle), shown_sheet(ours)
        if theirs is not None and mine is not None:
            renamed[fold(theirs)] = fold(mine)
    names_ours = {fold(n) for n in ours.layouts.names()}
    names_oracle = {renamed.get(fold(n), fold(n)) for n in oracle.layouts.names()}
    extra_sheets = names_ours - names_oracle if old_export else set()
    if names_ours - extra_sheets != names_oracle:
        print(f"layouts {sorted(names_ours)}, the export has {sorted(names_oracle)}")
        failed = True
    for name in sorted(extra_sheets):
        notes.append(f"layout {name}: {EXPECTED['sheet:OLD'][1]}")

    ours_by_layout = {fold(k): v for k, v in layout_entities(ours).items()}
    oracle_by_layout = {renamed.get(fold(k), fold(k)): v for k, v in layout_entities(oracle).items()}
    # Entities of the export's layouts: an entity of ours under one of their handles stands for
    # another object. (The export of an old drawing shows a proxy as an insert of an anonymous
    # block holding its graphics; those pieces may keep the handles the model gave them.)
    oracle_handles = set()
    for entities in oracle_by_layout.values():
        oracle_handles.update(entities)
    matched = 0
    total = 0
    for layout, entities in oracle_by_layout.items():
        mine = ours_by_layout.get(layout, {})
        for handle, want in entities.items():
            total += 1
            kind = want.dxftype()
            got = mine.get(handle)
            expected = EXPECTED.get("model:" + held[handle]) if handle in held else EXPECTED.get("export:" + kind)
            if expected is not None:
                instead, reason = expected
                if instead is None and got is None:
                    notes.append(f"{layout} {handle} {kind}: {reason}")
                    continue
                if got is not None and got.dxftype() == instead:
                    if layer_of(got, ours_layers) != layer_of(want, oracle_layers):
                        print(f"{layout} {handle} {kind}: layer {layer_of(got, ours_layers)!r}, the export has {layer_of(want, oracle_layers)!r}")
                        failed = True
                    elif instead == kind:
                        matched += 1  # the export shows it in the same form: nothing differs
                    else:
                        notes.append(f"{layout} {handle} {kind} written as {instead}: {reason}")
                    continue
            if got is None:
                where = [n for n, es in ours_by_layout.items() if handle in es]
                print(f"{layout} {handle} {kind}: missing" + (f" (found in {where})" if where else ""))
                failed = True
                continue
            if got.dxftype() != kind:
                print(f"{layout} {handle}: kind {got.dxftype()}, the export has {kind}")
                failed = True
                continue
            if layer_of(got, ours_layers) != layer_of(want, oracle_layers):
                print(f"{layout} {handle} {kind}: layer {layer_of(got, ours_layers)!r}, the export has {layer_of(want, oracle_layers)!r}")
                failed = True
                continue
            if kind == "DIMENSION" and got.dxf.dimtype != want.dxf.dimtype:
                print(f"{layout} {handle} DIMENSION: type {got.dxf.dimtype}, the export has {want.dxf.dimtype}")
                failed = True
                continue
            matched += 1
        for handle, got in mine.items():
            if handle not in entities and handle in oracle_handles:
                print(f"{layout} {handle} {got.dxftype()}: stands for another entity of the export")
                failed = True

    # Where every text of the export stands: a reader that places a text by either of its points
    # finds ours where theirs is.
    failed = text_places_differ(ours, oracle) or failed

    for note in notes:
        print("expected:", note)
    print(f"kept {matched} of {total} entities of the export by handle, kind and layer")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
