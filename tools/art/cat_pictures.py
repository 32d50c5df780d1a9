"""Every still picture of a cat: portraits, full pictures, collection cards and drop items."""

import math

from cats import CANVAS, figure, heart, twinkles
from drop_items import drop_item
from svgkit import (OUTLINE, STROKE, darken, document, lighten, linear_gradient, mix,
                    radial_gradient, star, style, text)

REGION_TINT = {"kingdom": "#ffe2c4", "sakura": "#ffdfe9", "mythical": "#e3dcff"}
TIER_COLOUR = {"S": "#ffc93c", "A": "#c49bff", "B": "#79c6ff", "C": "#8ed98a", "D": "#f7b58c"}


def _background_tint(look):
    return REGION_TINT.get(look.get("region"), "#ffe9d0")


def portrait(look, starred=False):
    """A round head-and-shoulders portrait, 256 x 256. The starred one is the alternate portrait
    unlocked at star level 20: golden ring, sparkles and a happy face."""
    tint = _background_tint(look)
    defs = (radial_gradient("bg", lighten(tint, 0.5), tint) +
            '<clipPath id="round"><circle cx="256" cy="216" r="196"/></clipPath>')
    ring = "#ffc93c" if starred else darken(tint, 0.25)
    body = [f'<circle cx="256" cy="216" r="196" fill="url(#bg)"/>']
    if starred:
        rays = "".join(
            f'<path d="M256,216 L{256 + 260 * math.cos(a - 0.09):.1f},{216 + 260 * math.sin(a - 0.09):.1f} '
            f'L{256 + 260 * math.cos(a + 0.09):.1f},{216 + 260 * math.sin(a + 0.09):.1f} Z" fill="#fff4c4" opacity="0.8"/>'
            for a in (i * math.pi / 8 for i in range(16)))
        body.append(f'<g clip-path="url(#round)">{rays}</g>')
    body.append(f'<g clip-path="url(#round)"><g transform="translate(0,20)">'
                f'{figure(look, "happy" if starred else "open", gid="pt")}</g></g>')
    body.append(f'<circle cx="256" cy="216" r="196" fill="none" stroke="{OUTLINE}" stroke-width="{STROKE * 2.6}"/>')
    body.append(f'<circle cx="256" cy="216" r="196" fill="none" stroke="{ring}" stroke-width="{STROKE * 1.2}"/>')
    if starred:
        body.append(star(406, 64, 44) + star(100, 372, 26) + twinkles([(96, 80, 22), (420, 360, 16)]))
    return document((36, -4, 440, 440), 256, 256, "".join(body), defs)


def full_picture(look):
    """The whole cat with its equipment on a clear background, 512 x 512."""
    shadow = f'<ellipse cx="256" cy="492" rx="150" ry="16" fill="{OUTLINE}" opacity="0.18"/>'
    return document((0, 0, CANVAS, CANVAS), 512, 512, shadow + figure(look, gid="fp"))


def star_picture(look):
    """The special picture unlocked at star level 15: the cat in a festive golden frame."""
    tint = _background_tint(look)
    defs = radial_gradient("glow", "#fffbe6", mix(tint, "#ffd86b", 0.45))
    rays = "".join(
        f'<path d="M256,260 L{256 + 420 * math.cos(a - 0.1):.1f},{260 + 420 * math.sin(a - 0.1):.1f} '
        f'L{256 + 420 * math.cos(a + 0.1):.1f},{260 + 420 * math.sin(a + 0.1):.1f} Z" fill="#ffffff" opacity="0.35"/>'
        for a in (i * math.pi / 9 for i in range(18)))
    body = (f'<rect x="8" y="8" width="496" height="496" rx="48" fill="url(#glow)"/>' + rays +
            f'<ellipse cx="256" cy="492" rx="150" ry="14" fill="{OUTLINE}" opacity="0.2"/>' +
            f'<g transform="translate(256,262) scale(0.9) translate(-256,-262)">{figure(look, "happy", gid="sp")}</g>' +
            heart(70, 120, 26) + heart(448, 200, 20) + star(440, 70, 34) + star(76, 420, 24) +
            twinkles([(120, 60, 18), (400, 420, 20), (470, 300, 12)]) +
            f'<rect x="8" y="8" width="496" height="496" rx="48" fill="none" stroke="{OUTLINE}" stroke-width="{STROKE * 2}"/>'
            f'<rect x="8" y="8" width="496" height="496" rx="48" fill="none" stroke="#ffc93c" stroke-width="{STROKE}"/>')
    return document((0, 0, 512, 512), 512, 512, body, defs)


def card(look, name, tier):
    """The collection-book card of a held cat, 300 x 420: tier frame, the cat, its name."""
    tc = TIER_COLOUR[tier]
    defs = (linear_gradient("cardbg", lighten(tc, 0.75), lighten(_background_tint(look), 0.2)) +
            '<clipPath id="win"><rect x="30" y="30" width="452" height="470" rx="36"/></clipPath>')
    body = [f'<rect x="8" y="8" width="496" height="700" rx="52" {style(tc, width=STROKE * 1.6)}/>',
            f'<rect x="30" y="30" width="452" height="470" rx="36" fill="url(#cardbg)" stroke="{OUTLINE}" stroke-width="{STROKE * 0.8}"/>',
            f'<g clip-path="url(#win)"><g transform="translate(256,280) scale(0.86) translate(-256,-262)">{figure(look, gid="cd")}</g></g>',
            f'<rect x="40" y="528" width="432" height="96" rx="40" {style("#fffaf2", width=STROKE)}/>',
            text(256, 576, name, 60 if len(name) <= 3 else 48, fill=OUTLINE, stroke=None),
            f'<circle cx="440" cy="70" r="58" {style(darken(tc, 0.15), width=STROKE * 1.2)}/>',
            text(440, 72, tier, 70),
            "".join(star(196 + i * 40, 664, 16, fill="#ffd75e", width=3.5) for i in range(4 if tier == "S" else 3))]
    return document((0, 0, 512, 716), 300, 420, "".join(body), defs)


def drop_picture(look):
    """The little thing the cat drops when tickled, 128 x 128."""
    return document((0, 0, 256, 256), 128, 128, drop_item(look["dropItem"], look))
