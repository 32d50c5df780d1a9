#!/usr/bin/env python3
"""The game's icon for the home screen (the web manifest): the first cat, 小滴, on a warm
rounded square, in the style of the game's portraits.

    app_icon.py --out FILE.svg [--maskable]

--maskable fills the whole square (the phone cuts its own shape) and keeps the cat inside
the middle 80 %, where every phone's mask leaves it whole.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from cats import CANVAS, figure  # noqa: E402
from svgkit import OUTLINE, STROKE, darken, document, lighten, radial_gradient  # noqa: E402

ICON_CAT = "小滴"
TINT = "#ffdfe9"


def icon(look, maskable=False):
    defs = radial_gradient("iconbg", lighten(TINT, 0.55), TINT)
    if maskable:
        back = f'<rect x="0" y="0" width="{CANVAS}" height="{CANVAS}" fill="url(#iconbg)"/>'
        scale, shift = 0.68, CANVAS * 0.16
    else:
        back = (f'<rect x="16" y="16" width="{CANVAS - 32}" height="{CANVAS - 32}" rx="104" fill="url(#iconbg)" '
                f'stroke="{OUTLINE}" stroke-width="{STROKE * 2.2}"/>'
                f'<rect x="30" y="30" width="{CANVAS - 60}" height="{CANVAS - 60}" rx="92" fill="none" '
                f'stroke="{darken(TINT, 0.2)}" stroke-width="{STROKE}"/>')
        scale, shift = 0.8, CANVAS * 0.1
    cat = f'<g transform="translate({shift:g},{shift + CANVAS * 0.03:g}) scale({scale:g})">{figure(look, gid="ic")}</g>'
    return document((0, 0, CANVAS, CANVAS), CANVAS, CANVAS, back + cat, defs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--maskable", action="store_true")
    args = parser.parse_args()
    with open(os.path.join(HERE, "cat_looks.json"), encoding="utf-8") as f:
        look = json.load(f)[ICON_CAT]
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(icon(look, args.maskable))


if __name__ == "__main__":
    main()
