#!/usr/bin/env python3
"""Lays the generated pictures out in one labelled grid, for reviewing the art set at a glance.

    contact_sheet.py --assets DIR --generated DIR --out sheet.svg

Sections: every cat (portrait, starred portrait, full picture, drop item), every gift, then the
currencies, reward cards, tier icons and quest pictures. The pictures are embedded, so the SVG
stands alone; the build rasterises it with rsvg-convert.
"""

import argparse
import base64
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from generate import CATS_JSON, CURRENCIES, FRIENDSHIP_TITLES, GIFTS_JSON, MAPS_JSON, SHOP_ICONS, TIERS  # noqa: E402
from svgkit import FONT, OUTLINE  # noqa: E402

CELL = 150
LABEL = 26
COLUMNS = 12


def _image(path, x, y, w, h):
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return (f'<image x="{x}" y="{y}" width="{w}" height="{h}" preserveAspectRatio="xMidYMid meet" '
            f'xlink:href="data:image/png;base64,{data}"/>')


def _label(x, y, s, size=17):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" text-anchor="middle" '
            f'fill="{OUTLINE}">{s}</text>')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--generated", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    def load(rel):
        with open(os.path.join(args.assets, rel), encoding="utf-8") as f:
            return json.load(f)

    sections = []
    cats = load(CATS_JSON)["collections"]
    sections.append(("貓咪頭貼", [(f"Resources_moved/頭貼/{c['name']}.png", f"{c['tier']} {c['name']}") for c in cats]))
    sections.append(("★頭貼", [(f"Resources_moved/頭貼/{c['name']}★.png", c["name"]) for c in cats]))
    sections.append(("全身", [(f"Cat/{c['name']}.png", c["name"]) for c in cats]))
    sections.append(("掉落物", [(f"Item/CatDropItem/{c['name']}_道具.png", c["name"]) for c in cats]))
    gifts = load(GIFTS_JSON)["data"]
    sections.append(("禮物", [(f"Resources_moved/禮物/{g['name']}.png", g["name"]) for g in gifts]))
    icons = [(f"{SHOP_ICONS}/{k}.png", k) for k in CURRENCIES]
    icons += [(f"{SHOP_ICONS}/{k}.png", k) for k in ("購買", "前往")]
    icons += [(f"Resources/喵喵收藏冊/喵喵介紹/{t}_icon.png", f"{t}_icon") for t in TIERS]
    icons += [(f"Resources/喵喵收藏冊/{t}.png", f"{t} 未發現") for t in TIERS]
    icons += [(f"Resources_moved/親密度任務/{t}.png", t) for t in FRIENDSHIP_TITLES]
    icons += [("Resources_moved/親密度任務/friendship_quest_clear.png", "clear"),
              ("Resources_moved/Tutorial/teacher.png", "teacher"), ("Resources_moved/召喚/召喚石.png", "召喚石")]
    sections.append(("圖示", icons))
    maps = load(MAPS_JSON)["data"]
    sections.append(("探索", [(f"Resources_moved/探索/{m['name']}/{m['name']}.png", m["name"]) for m in maps]))

    width = COLUMNS * CELL + 40
    y = 20
    body = []
    missing = []
    for title, entries in sections:
        body.append(f'<text x="20" y="{y + 30}" font-family="{FONT}" font-size="30" font-weight="bold" '
                    f'fill="{OUTLINE}">{title}</text>')
        y += 46
        for i, (rel, label) in enumerate(entries):
            col, row = i % COLUMNS, i // COLUMNS
            x0, y0 = 20 + col * CELL, y + row * (CELL + LABEL)
            path = os.path.join(args.generated, rel)
            if os.path.exists(path):
                body.append(_image(path, x0 + 6, y0 + 4, CELL - 12, CELL - 12))
            else:
                missing.append(rel)
                body.append(f'<rect x="{x0 + 6}" y="{y0 + 4}" width="{CELL - 12}" height="{CELL - 12}" fill="#ff5252"/>')
            body.append(_label(x0 + CELL / 2, y0 + CELL + 12, label))
        y += ((len(entries) + COLUMNS - 1) // COLUMNS) * (CELL + LABEL) + 16
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width}" height="{y}" viewBox="0 0 {width} {y}">'
           f'<rect width="{width}" height="{y}" fill="#fbf4ec"/>{"".join(body)}</svg>\n')
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(svg)
    for rel in missing:
        print(f"contact sheet: missing {rel}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
