"""Compares a DXF file written by the project's writer with the CAD program's own DXF export of the
same drawing (the oracle), both read by ezdxf.

Usage: compare_dxf.py OURS ORACLE [--held HANDLE=KIND ...]

--held names an entity of the drawing model (its handle, hexadecimal, and the model's kind: PROXY,
REGION, BODY, 3DSOLID, ACADTABLE) that the writer writes as something else; the table below says
what and why.

Checks: the same $DWGCODEPAGE; the same layouts (by name); in every layout, every entity of the
oracle by handle with the same kind and layer (layer names ASCII case folded, as DXF compares
them); the same type (group 70) for every dimension; no entity of ours that stands for an object
of the oracle under another handle. Entities the writer invented (handles the oracle does not use
as entities) are allowed: they are the pieces of objects the model holds only as their picture.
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


def main(argv):
    ours = ezdxf.readfile(argv[1])
    oracle = ezdxf.readfile(argv[2])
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

    for note in notes:
        print("expected:", note)
    print(f"kept {matched} of {total} entities of the export by handle, kind and layer")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
