"""Outside check of a DXF file written by the project's writer.

Usage: validate_dxf.py FILE [KIND=COUNT ...] [--text TEXT ...] [--block NAME ...] [--layer NAME ...]

Loads FILE with ezdxf (texts in CP949), runs the auditor and fails on any error. Then checks the
number of model-space entities of each KIND, that every TEXT occurs as the text of a TEXT, MTEXT
or ATTRIB entity of model space, that every block NAME is a block definition and that every layer
NAME is in the layer table and holds at least one model-space entity.
Exit codes: 0 passed, 1 failed, 77 ezdxf is not available.
"""
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed")
    sys.exit(77)


def main(argv):
    path = argv[1]
    counts = {}
    texts = []
    blocks = []
    layers = []
    i = 2
    while i < len(argv):
        arg = argv[i]
        if arg == "--text":
            texts.append(argv[i + 1])
            i += 2
        elif arg == "--block":
            blocks.append(argv[i + 1])
            i += 2
        elif arg == "--layer":
            layers.append(argv[i + 1])
            i += 2
        else:
            kind, count = arg.split("=")
            counts[kind] = int(count)
            i += 1

    doc = ezdxf.readfile(path, encoding="cp949")
    auditor = doc.audit()
    failed = False
    for error in auditor.errors:
        print("audit error:", error.code, error.message)
        failed = True
    # The objects are written without owner handles (group 330), which the reader fills in
    # itself (fix 202); any other fix is a fault of the file.
    for fix in auditor.fixes:
        print("audit fix:", fix.code, fix.message)
        if fix.code != 202:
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
