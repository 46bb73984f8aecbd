"""Outside check of a DXF file written by the project's writer.

Usage: validate_dxf.py FILE [KIND=COUNT ...] [--text TEXT ...] [--block NAME ...] [--layer NAME ...]
                            [--codepage ANSI_n]

Loads FILE with ezdxf in the encoding its $DWGCODEPAGE names (never a forced one), runs the auditor
and fails on any error or fix. Reads the file's groups itself as well and fails when a record of
TABLES, BLOCKS, ENTITIES or OBJECTS other than the root dictionary has no owner (group 330), when
an owner or a handle names no record of the file, when a handle is given twice, or when two blocks
share a name (ASCII letters folded). Then checks the number of model-space entities of each KIND,
that every TEXT (UTF-8) occurs as the text of a TEXT, MTEXT or ATTRIB entity of model space (its
characters in the "backslash U+XXXX" notation decoded), that every block NAME is a block
definition, that every layer NAME is in the layer table and holds at least one model-space entity,
and that $DWGCODEPAGE is the one asked for.
Exit codes: 0 passed, 1 failed, 77 ezdxf is not available.
"""
import re
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed")
    sys.exit(77)

# The code pages a DXF file may name, as Python codecs.
CODECS = {
    "ANSI_874": "cp874", "ANSI_932": "cp932", "ANSI_936": "gbk", "ANSI_949": "cp949",
    "ANSI_950": "cp950", "ANSI_1250": "cp1250", "ANSI_1251": "cp1251", "ANSI_1252": "cp1252",
    "ANSI_1253": "cp1253", "ANSI_1254": "cp1254", "ANSI_1255": "cp1255", "ANSI_1256": "cp1256",
    "ANSI_1257": "cp1257", "ANSI_1258": "cp1258",
}

SECTIONS_WITH_OWNERS = ("TABLES", "BLOCKS", "ENTITIES", "OBJECTS")
# Records that are no objects of their own.
FRAMES = {"SECTION", "ENDSEC", "ENDTAB", "EOF", "CLASS"}


def decode_unicode_escapes(text):
    """DXF's "\\U+XXXX" notation of a character the file's code page lacks, as that character."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def read_pairs(path):
    """The file's (code, value) pairs, values as bytes; and the $DWGCODEPAGE value."""
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    pairs = []
    for i in range(0, len(lines) - 1, 2):
        pairs.append((int(lines[i].strip()), lines[i + 1]))
    codepage = None
    for i, (code, value) in enumerate(pairs):
        if code == 9 and value == b"$DWGCODEPAGE" and i + 1 < len(pairs):
            codepage = pairs[i + 1][1].decode("ascii")
            break
    return pairs, codepage


def records(pairs, encoding):
    """(section, [(code, text) ...]) for every record from one 0 group to the next."""
    section = None
    current = None
    out = []
    for i, (code, raw) in enumerate(pairs):
        value = raw.decode(encoding)
        if code == 0:
            if current is not None:
                out.append((section, current))
            current = [(code, value)]
            if value == "SECTION" and i + 1 < len(pairs):
                section = pairs[i + 1][1].decode(encoding)
        elif current is not None:
            current.append((code, value))
    if current is not None:
        out.append((section, current))
    return out


def structure_faults(recs):
    """Missing or dangling owners, doubled handles and doubled block names."""
    faults = []
    handles = {}
    for section, rec in recs:
        kind = rec[0][1]
        if section not in SECTIONS_WITH_OWNERS or kind in FRAMES:
            continue
        for code, value in rec[1:]:
            if code in (5, 105):
                if value in handles:
                    faults.append(f"handle {value} given twice ({handles[value]} and {kind})")
                handles[value] = kind
                break
    root_seen = False
    block_names = {"BLOCK_RECORD": {}, "BLOCK": {}}
    for section, rec in recs:
        kind = rec[0][1]
        if section not in SECTIONS_WITH_OWNERS or kind in FRAMES:
            continue
        handle = next((v for c, v in rec[1:] if c in (5, 105)), "?")
        if section == "OBJECTS" and kind == "DICTIONARY" and not root_seen:
            root_seen = True  # the root dictionary owns itself
            continue
        owners = [v for c, v in rec[1:] if c == 330]
        if not owners:
            faults.append(f"{section} {kind} {handle} has no owner (330)")
        for owner in owners:
            if owner not in handles and not (owner == "0" and kind == "TABLE"):
                faults.append(f"{section} {kind} {handle}: 330 {owner} names no record of the file")
        if kind in block_names:
            name = next((v for c, v in rec[1:] if c == 2), None)
            if name is not None:
                folded = "".join(ch.upper() if ch.isascii() else ch for ch in name)
                if folded in block_names[kind]:
                    faults.append(f"{kind} name {name!r} twice")
                block_names[kind][folded] = handle
    return faults


def main(argv):
    path = argv[1]
    counts = {}
    texts = []
    blocks = []
    layers = []
    want_codepage = None
    i = 2
    while i < len(argv):
        arg = argv[i]
        if arg in ("--text", "--block", "--layer", "--codepage"):
            {"--text": texts, "--block": blocks, "--layer": layers}.get(arg, [None]).append(argv[i + 1])
            if arg == "--codepage":
                want_codepage = argv[i + 1]
            i += 2
        else:
            kind, count = arg.split("=")
            counts[kind] = int(count)
            i += 1

    failed = False
    pairs, codepage = read_pairs(path)
    if codepage is None:
        print("no $DWGCODEPAGE in the header")
        return 1
    if codepage not in CODECS:
        print(f"unknown $DWGCODEPAGE {codepage}")
        return 1
    if want_codepage is not None and codepage != want_codepage:
        print(f"$DWGCODEPAGE {codepage}, expected {want_codepage}")
        failed = True
    encoding = CODECS[codepage]
    try:
        recs = records(pairs, encoding)
    except UnicodeDecodeError as e:
        print(f"a text is not {encoding}: {e}")
        return 1
    for fault in structure_faults(recs):
        print("structure:", fault)
        failed = True

    doc = ezdxf.readfile(path)
    if doc.encoding.lower().replace("-", "") != encoding.replace("-", "") and not (
            encoding == "gbk" and doc.encoding.lower() in ("cp936", "gbk")):
        print(f"ezdxf read the file as {doc.encoding}, $DWGCODEPAGE says {encoding}")
        failed = True
    auditor = doc.audit()
    for error in auditor.errors:
        print("audit error:", error.code, error.message)
        failed = True
    for fix in auditor.fixes:
        print("audit fix:", fix.code, fix.message)
        failed = True

    msp = doc.modelspace()
    for kind, expected in counts.items():
        found = len(msp.query(kind))
        if found != expected:
            print(f"{kind}: {found} in model space, expected {expected}")
            failed = True

    found_texts = []
    for e in msp:
        t = e.dxftype()
        if t == "TEXT":
            found_texts.append(e.dxf.text)
        elif t == "MTEXT":
            found_texts.append(e.text)
        elif t == "INSERT":
            found_texts.extend(a.dxf.text for a in e.attribs)
    found_texts = [decode_unicode_escapes(t) for t in found_texts]
    for text in texts:
        if text not in found_texts:
            print(f"text not found: {text!r}; texts: {found_texts!r}")
            failed = True

    for name in blocks:
        if name not in doc.blocks:
            print(f"block not defined: {name}")
            failed = True

    for name in layers:
        if not doc.layers.has_entry(name):
            print(f"layer not defined: {name}")
            failed = True
        elif not any(e.dxf.layer == name for e in msp):
            print(f"no entity on layer {name}")
            failed = True

    print("entities:", {k: len(msp.query(k)) for k in sorted({e.dxftype() for e in msp})})
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
