#!/usr/bin/env python3
"""Reads and writes the localization table in its stored form: one row per line, by ID.

    tools/l10n/table.py add KEY "繁體中文" "English" [ID]   adds a row (the next free ID by default)
    tools/l10n/table.py format                              rewrites the file in its stored form
    tools/l10n/table.py find TEXT                           rows whose key or wording holds TEXT
"""
import json
import sys
from pathlib import Path

TABLE = Path(__file__).resolve().parents[2] / "assets/Resources_moved/Localization/LocalizationDataSet.json"
FIELDS = ("ID", "Key", "TWN", "CHS", "EN", "JP")


def load():
    return json.loads(TABLE.read_text(encoding="utf-8"))["data"]


def save(rows):
    rows = sorted(rows, key=lambda r: r["ID"])
    lines = []
    for row in rows:
        ordered = {f: row.get(f, "") for f in FIELDS}
        lines.append("  " + json.dumps(ordered, ensure_ascii=False))
    TABLE.write_text('{"data": [\n' + ",\n".join(lines) + "\n]}\n", encoding="utf-8")


def main(argv):
    if not argv:
        print(__doc__)
        return 2
    rows = load()
    if argv[0] == "format":
        save(rows)
    elif argv[0] == "add":
        key, twn, en = argv[1], argv[2], argv[3]
        if any(r.get("Key") == key for r in rows):
            print(f"key {key} is already in the table", file=sys.stderr)
            return 1
        new_id = int(argv[4]) if len(argv) > 4 else max(r["ID"] for r in rows) + 1
        if any(r["ID"] == new_id for r in rows):
            print(f"ID {new_id} is taken", file=sys.stderr)
            return 1
        rows.append({"ID": new_id, "Key": key, "TWN": twn, "EN": en})
        save(rows)
        print(new_id)
    elif argv[0] == "find":
        for r in rows:
            if any(argv[1] in str(r.get(f, "")) for f in ("Key", "TWN", "EN")):
                print(r["ID"], r.get("Key"), r["TWN"], "|", r["EN"])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
