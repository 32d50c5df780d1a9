"""The house cat figure: one sitting chibi cat on a 512 x 512 canvas (y grows downwards).

Every picture of a cat (portraits, full pictures, cards, the parts of its skeleton) is cut from
this one drawing, so a cat looks the same everywhere. A look (tools/art/cat_looks.json) picks the
coat, pattern, ears, eyes, tail and accessory.
"""

import math

from svgkit import (OUTLINE, STROKE, darken, heart_path, lighten, line_style, mix, sparkle,
                    star, star_points, style)

CANVAS = 512
GROUND_Y = 490          # canvas y of the ground line under the paws

HEAD = (256, 215, 150, 122)      # cx, cy, rx, ry
BODY = (256, 388, 116, 98)
PAWS = ((204, 468), (308, 468))
EYES = ((190, 222), (322, 222))
EYE_RX, EYE_RY = 31, 37

# Where each part's picture is cut from the canvas: x, y, width, height.
PART_BOXES = {
    "tail": (292, 200, 220, 300),
    "body": (124, 270, 264, 232),
    "paws": (150, 432, 212, 70),
    "ear_l": (56, 0, 190, 190),
    "ear_r": (266, 0, 190, 190),
    "head": (96, 84, 320, 266),
    "eyes": (142, 170, 228, 104),
    "zzz": (372, 20, 140, 150),
}

PINK = "#f7a6b8"
NOSE = "#ee8a9e"
WHITE = "#ffffff"


def _ell(cx, cy, rx, ry, attrs):
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" {attrs}/>'


def _mirror_path(points):
    return [(CANVAS - x, y) for x, y in points]


# ---------------------------------------------------------------- ears

def _ear_shape(kind):
    """Outer and inner outline of the left ear as quadratic-curve paths."""
    if kind == "round":
        outer = [(120, 168), (104, 70), (176, 58), (226, 108)]
        inner = [(140, 150), (134, 92), (176, 84), (204, 112)]
    elif kind == "folded":
        outer = [(118, 160), (108, 96), (170, 84), (224, 110)]
        inner = None
    elif kind == "big":
        outer = [(104, 178), (80, 60), (108, 10), (230, 104)]
        inner = [(128, 160), (112, 80), (126, 46), (204, 112)]
    else:  # pointy, tufted
        outer = [(116, 170), (106, 84), (128, 34), (224, 106)]
        inner = [(138, 152), (130, 100), (142, 66), (200, 112)]
    return outer, inner


def _ear_d(pts, mirror=False):
    if mirror:
        pts = _mirror_path(pts)
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = pts
    return f"M{x0},{y0} Q{x1},{y1} {x2},{y2} Q{(x2 + x3) / 2 + (x1 - x0) * 0.1:g},{(y2 + y3) / 2 - 8:g} {x3},{y3} Z"


def ear(look, right=False):
    kind = look["ear"]
    fill = _ear_colour(look)
    outer, inner = _ear_shape(kind)
    out = [f'<path d="{_ear_d(outer, right)}" {style(fill)}/>']
    if inner:
        out.append(f'<path d="{_ear_d(inner, right)}" fill="{mix(PINK, fill, 0.25)}"/>')
    if kind == "folded":
        flap = [(132, 118), (146, 78), (206, 92), (196, 128)]
        if right:
            flap = _mirror_path(flap)
        (a, b), (c, d), (e, f), (g, h) = flap
        out.append(f'<path d="M{a},{b} Q{c},{d} {e},{f} Q{(e + g) / 2:g},{(f + h) / 2 + 14:g} {g},{h} Z" '
                   f'{style(darken(fill, 0.12), width=STROKE * 0.8)}/>')
    if kind == "tufted":
        tip = (128, 34) if not right else (CANVAS - 128, 34)
        sx = 1 if not right else -1
        for dx, dy in ((-6, -22), (6, -26), (16, -18)):
            out.append(f'<path d="M{tip[0]},{tip[1] + 8} q{sx * dx / 2:g},{dy / 2:g} {sx * dx:g},{dy:g}" '
                       f'{line_style(width=5)}/>')
    return "".join(out)


def _ear_colour(look):
    if look["pattern"] in ("points", "cap", "bicolor", "mask", "cow", "tortie"):
        return look["patternColor"]
    return look["coat"]


# ---------------------------------------------------------------- tail

def _tail_colour(look):
    if look["pattern"] in ("points", "cap", "stripes", "tortie", "mask"):
        return look["patternColor"]
    return look["coat"]


def tail(look):
    kind = look["tail"]
    fill = _tail_colour(look)
    if kind == "bob":
        return (_ell(376, 446, 38, 34, style(fill)) +
                _ell(368, 436, 16, 12, f'fill="{lighten(fill, 0.35)}" opacity="0.7"'))
    width = 64 if kind == "fluffy" else 40
    d = "M320,452 C420,450 462,380 440,286 C436,268 428,252 418,240"
    out = [f'<path d="{d}" {line_style(OUTLINE, width + STROKE * 2)}/>',
           f'<path d="{d}" {line_style(fill, width)}/>']
    if look["pattern"] in ("tabby", "stripes"):
        for t_y in (400, 350, 300):
            out.append(f'<path d="M{420 + (t_y - 300) * 0.05:g},{t_y} l{width * 0.5:g},-8" '
                       f'{line_style(look["patternColor"], 9)}/>')
    if kind == "fluffy" or look["pattern"] in ("tuxedo", "socks", "calico", "bicolor"):
        tip = WHITE if look["pattern"] in ("tuxedo", "socks", "bicolor") else lighten(fill, 0.45)
        out.append(f'<path d="M424,252 C428,260 434,272 436,284" {line_style(tip, width * 0.55)}/>')
    return "".join(out)


# ---------------------------------------------------------------- body

def body(look, gid="b"):
    cx, cy, rx, ry = BODY
    coat = look["coat"]
    pc = look["patternColor"]
    pat = look["pattern"]
    clip = f'<clipPath id="{gid}clip">{_ell(cx, cy, rx, ry, "")}</clipPath>'
    inner = []
    belly = WHITE if pat in ("tuxedo", "bicolor", "cow", "calico") else lighten(coat, 0.55)
    if pat == "stripes" or pat == "tabby":
        w = 14 if pat == "stripes" else 9
        for i, x in enumerate((150, 176, 336, 362)):
            inner.append(f'<path d="M{x - 10},{300 + i % 2 * 20} q14,40 4,84" {line_style(pc, w)}/>')
    if pat == "calico":
        inner.append(_ell(170, 330, 60, 50, f'fill="{pc}"'))
        inner.append(_ell(350, 420, 50, 60, f'fill="{darken(pc, 0.55)}"'))
    if pat == "tortie":
        for (x, y, r, c) in ((160, 340, 44, pc), (340, 330, 38, darken(pc, 0.2)), (320, 450, 40, pc),
                             (190, 440, 30, lighten(pc, 0.2))):
            inner.append(_ell(x, y, r, r * 0.8, f'fill="{c}"'))
    if pat == "cow":
        inner.append(_ell(330, 350, 56, 44, f'fill="{pc}"'))
        inner.append(_ell(168, 440, 40, 30, f'fill="{pc}"'))
    if pat == "spots":
        for (x, y) in ((160, 350), (352, 330), (340, 440), (180, 440), (300, 300)):
            inner.append(_ell(x, y, 14, 12, f'fill="{pc}"'))
    if pat == "stars":
        for (x, y, r) in ((164, 350, 16), (350, 340, 14), (332, 446, 12), (190, 446, 10)):
            inner.append(f'<polygon points="{star_points(x, y, r, r * 0.45)}" fill="{pc}"/>')
    if pat == "cap":
        inner.append(_ell(256, 260, 150, 70, f'fill="{pc}"'))
    inner.append(_ell(256, 410, 66, 66, f'fill="{belly}"'))
    return (f"<defs>{clip}</defs>" + _ell(cx, cy, rx, ry, f'fill="{coat}"') +
            f'<g clip-path="url(#{gid}clip)">{"".join(inner)}</g>' +
            _ell(cx, cy, rx, ry, f'fill="none" stroke="{OUTLINE}" stroke-width="{STROKE}"'))


def paws(look):
    pat = look["pattern"]
    fill = WHITE if pat in ("socks", "tuxedo") else (look["patternColor"] if pat == "points" else look["coat"])
    out = []
    for (x, y) in PAWS:
        out.append(_ell(x, y, 42, 26, style(fill)))
        for dx in (-14, 0, 14):
            out.append(f'<path d="M{x + dx},{y + 6} v12" {line_style(darken(fill, 0.35), 4)}/>')
    return "".join(out)


# ---------------------------------------------------------------- head

def head(look, gid="h"):
    cx, cy, rx, ry = HEAD
    coat = look["coat"]
    pc = look["patternColor"]
    pat = look["pattern"]
    clip = f'<clipPath id="{gid}clip">{_ell(cx, cy, rx, ry, "")}</clipPath>'
    inner = []
    muzzle = lighten(coat, 0.5)
    if pat in ("tabby", "stripes"):
        w = 11 if pat == "tabby" else 15
        for dx in (-34, 0, 34):
            inner.append(f'<path d="M{256 + dx},{96} q{dx * 0.1:g},26 0,{48 - abs(dx) * 0.4:g}" {line_style(pc, w)}/>')
        for side in (-1, 1):
            for i, y in enumerate((200, 232)):
                x0 = 256 + side * 152
                inner.append(f'<path d="M{x0},{y} l{-side * (44 - i * 8)},{6}" {line_style(pc, w)}/>')
    elif pat == "calico":
        inner.append(_ell(150, 150, 80, 70, f'fill="{pc}"'))
        inner.append(_ell(372, 130, 60, 56, f'fill="{darken(pc, 0.55)}"'))
    elif pat == "tortie":
        inner.append(_ell(160, 160, 76, 70, f'fill="{pc}"'))
        inner.append(_ell(360, 270, 60, 50, f'fill="{lighten(pc, 0.25)}"'))
        inner.append(_ell(330, 120, 40, 36, f'fill="{darken(pc, 0.2)}"'))
    elif pat == "points":
        inner.append(_ell(256, 250, 96, 80, f'fill="{mix(coat, pc, 0.55)}"'))
        inner.append(_ell(256, 262, 60, 48, f'fill="{pc}"'))
        muzzle = None
    elif pat == "tuxedo":
        inner.append(f'<path d="M256,170 C200,200 170,250 170,340 L342,340 C342,250 312,200 256,170 Z" fill="{WHITE}"/>')
        muzzle = None
    elif pat == "bicolor":
        inner.append(f'<path d="M90,80 L422,80 L422,196 C350,196 296,200 256,150 C216,200 162,196 90,196 Z" fill="{pc}"/>')
        muzzle = WHITE
    elif pat == "cap":
        inner.append(_ell(256, 120, 170, 70, f'fill="{pc}"'))
    elif pat == "cow":
        inner.append(_ell(170, 150, 70, 64, f'fill="{pc}"'))
        inner.append(_ell(370, 300, 40, 30, f'fill="{pc}"'))
        muzzle = None
    elif pat == "spots":
        for (x, y, r) in ((200, 130, 14), (300, 118, 12), (356, 170, 10), (150, 184, 11), (256, 110, 9)):
            inner.append(_ell(x, y, r, r * 0.9, f'fill="{pc}"'))
    elif pat == "stars":
        for (x, y, r) in ((196, 128, 16), (312, 122, 13), (372, 188, 10), (140, 190, 11)):
            inner.append(f'<polygon points="{star_points(x, y, r, r * 0.45)}" fill="{pc}"/>')
    elif pat == "mask":
        inner.append(f'<path d="M100,190 C150,160 210,178 256,196 C302,178 362,160 412,190 L412,260 '
                     f'C360,240 300,250 256,240 C212,250 152,240 100,260 Z" fill="{pc}"/>')
    if pat in ("blush",):
        cheeks = _ell(168, 268, 38, 24, f'fill="{pc}" opacity="0.95"') + _ell(344, 268, 38, 24, f'fill="{pc}" opacity="0.95"')
    else:
        cheeks = (_ell(166, 270, 26, 15, f'fill="{PINK}" opacity="0.55"') +
                  _ell(346, 270, 26, 15, f'fill="{PINK}" opacity="0.55"'))
    if muzzle:
        inner.append(_ell(256, 268, 62, 40, f'fill="{muzzle}"'))
    out = [f"<defs>{clip}</defs>", _ell(cx, cy, rx, ry, f'fill="{coat}"'),
           f'<g clip-path="url(#{gid}clip)">{"".join(inner)}{cheeks}</g>',
           _ell(cx, cy, rx, ry, f'fill="none" stroke="{OUTLINE}" stroke-width="{STROKE}"')]
    # nose, mouth and whiskers
    out.append(f'<path d="M244,252 Q256,246 268,252 Q262,262 256,264 Q250,262 244,252 Z" '
               f'{style(NOSE, width=4)}/>')
    out.append(f'<path d="M256,264 v8 M256,272 q-10,12 -22,4 M256,272 q10,12 22,4" {line_style(width=5)}/>')
    wh = darken(coat, 0.55) if look["coat"] != "#ffffff" and luminance_of(coat) > 0.35 else lighten(OUTLINE, 0.3)
    for side in (-1, 1):
        for i, dy in enumerate((-6, 8)):
            x0 = 256 + side * 78
            out.append(f'<path d="M{x0},{262 + dy} l{side * 46},{dy * 0.8 - 4:g}" {line_style(wh, 3.5)}/>')
    return "".join(out)


def luminance_of(c):
    h = c.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255


# ---------------------------------------------------------------- eyes

def eyes(look, state="open"):
    out = []
    for (x, y) in EYES:
        if state == "closed":
            out.append(f'<path d="M{x - 26},{y + 2} Q{x},{y + 22} {x + 26},{y + 2}" {line_style(width=8)}/>')
        elif state == "happy":
            out.append(f'<path d="M{x - 26},{y + 14} Q{x},{y - 16} {x + 26},{y + 14}" {line_style(width=8)}/>')
        else:
            iris = look["eye"]
            out.append(_ell(x, y, EYE_RX, EYE_RY, style(iris, width=STROKE * 0.9)))
            out.append(_ell(x, y - 8, EYE_RX - 8, EYE_RY - 16, f'fill="{lighten(iris, 0.35)}" opacity="0.6"'))
            out.append(_ell(x, y + 4, 16, 24, f'fill="{darken(iris, 0.85)}"'))
            out.append(f'<circle cx="{x - 10}" cy="{y - 14}" r="10" fill="#ffffff"/>')
            out.append(f'<circle cx="{x + 11}" cy="{y + 14}" r="5" fill="#ffffff"/>')
    return "".join(out)


def zzz():
    out = []
    for (x, y, s) in ((396, 150, 30), (438, 100, 40), (478, 44, 50)):
        h = s * 0.8
        d = f"M{x - s / 2:g},{y - h / 2:g} h{s:g} l{-s:g},{h:g} h{s:g}"
        out.append(f'<path d="{d}" {line_style(OUTLINE, s * 0.34)}/>')
        out.append(f'<path d="{d}" {line_style("#bcd7ff", s * 0.18)}/>')
    return "".join(out)


# ---------------------------------------------------------------- accessories

ACCESSORY_COLOURS = {
    "crown": "#ffd34e", "bell": "#ffd34e", "scarf": "#ff8a80", "bandana": "#ef5350",
    "leaf": "#7cc46a", "bow": "#ff7eb6", "chef_hat": "#ffffff", "flower": "#ff9ec4",
    "beret": "#e35d6a", "star_clip": "#ffd34e", "goggles": "#8fd3ff", "hachimaki": "#ffffff",
    "horns": "#8c6bd1", "glasses": "#5a4a58", "earmuffs": "#ff9fb2", "wizard_hat": "#5b4fc9",
    "halo": "#ffe27a", "mask": "#2a2433", "headphones": "#6fc1ff", "quill": "#fbfbff",
    "wings": "#ffffff", "bowtie": "#e35d6a", "monocle": "#ffd34e", "flower_crown": "#ffc2e0",
}

# Accessories that sit on the neck or the back follow the body bone; the rest follow the head.
BODY_ACCESSORIES = {"bell", "scarf", "bandana", "wings", "bowtie"}

ACCESSORY_BOXES = {
    "crown": (160, 0, 192, 130), "bell": (130, 270, 252, 140), "scarf": (120, 270, 272, 190),
    "bandana": (124, 270, 264, 150), "bowtie": (180, 284, 152, 92), "leaf": (190, 20, 150, 130), "bow": (296, 60, 150, 120),
    "chef_hat": (146, 0, 220, 150), "flower": (306, 56, 130, 130), "beret": (140, 30, 240, 120),
    "star_clip": (310, 80, 110, 110), "goggles": (100, 90, 312, 110), "hachimaki": (90, 100, 332, 110),
    "horns": (110, 0, 292, 140), "glasses": (130, 176, 252, 96), "earmuffs": (66, 60, 380, 200),
    "wizard_hat": (140, 0, 240, 160), "halo": (150, 0, 212, 70), "mask": (120, 170, 272, 110),
    "headphones": (80, 40, 352, 260), "quill": (300, 10, 140, 170), "wings": (0, 240, 512, 200),
    "monocle": (280, 180, 110, 170), "flower_crown": (120, 50, 272, 110),
}


def accessory_anchor(kind):
    return "body" if kind in BODY_ACCESSORIES else "head"


def accessory(look):
    kind = look["accessory"]
    c = look.get("accessoryColor") or ACCESSORY_COLOURS.get(kind, "#ffd34e")
    s = style(c)
    if kind == "crown":
        return (f'<path d="M180,110 L170,36 L214,74 L256,16 L298,74 L342,36 L332,110 Z" {s}/>'
                f'<circle cx="256" cy="86" r="12" {style("#ff6f91", width=4)}/>'
                f'<circle cx="206" cy="92" r="8" {style("#6fd0ff", width=4)}/>'
                f'<circle cx="306" cy="92" r="8" {style("#6fd0ff", width=4)}/>')
    if kind == "bell":
        collar = look.get("collarColor", "#ff6f7d")
        return (f'<path d="M150,300 Q256,350 362,300" {line_style(OUTLINE, 30)}/>'
                f'<path d="M150,300 Q256,350 362,300" {line_style(collar, 18)}/>'
                f'<circle cx="256" cy="352" r="30" {s}/>'
                f'<path d="M232,350 h48" {line_style(width=5)}/><circle cx="256" cy="366" r="6" fill="{OUTLINE}"/>')
    if kind == "scarf":
        return (f'<path d="M142,296 Q256,360 370,296 L372,330 Q256,392 140,330 Z" {s}/>'
                f'<path d="M300,330 L330,440 L290,446 L276,340 Z" {s}/>'
                f'<path d="M160,318 Q256,366 352,318" {line_style(lighten(c, 0.5), 6)}/>')
    if kind == "bowtie":
        return (f'<path d="M256,330 L200,300 Q190,330 200,360 Z" {s}/><path d="M256,330 L312,300 Q322,330 312,360 Z" {s}/>'
                f'<circle cx="256" cy="330" r="14" {s}/>')
    if kind == "bandana":
        return (f'<path d="M146,298 Q256,344 366,298 L256,400 Z" {s}/>'
                f'<circle cx="230" cy="334" r="6" fill="#ffffff"/><circle cx="280" cy="334" r="6" fill="#ffffff"/>'
                f'<circle cx="256" cy="364" r="6" fill="#ffffff"/>')
    if kind == "leaf":
        return (f'<path d="M262,104 Q236,40 292,28 Q330,60 262,104 Z" {s}/>'
                f'<path d="M262,104 Q280,66 296,40" {line_style(darken(c, 0.4), 5)}/>'
                f'<path d="M262,104 q-10,-30 -40,-40" {line_style(darken(c, 0.4), 6)}/>')
    if kind == "bow":
        return (f'<path d="M370,118 L316,80 Q302,118 316,156 Z" {s}/><path d="M370,118 L424,80 Q438,118 424,156 Z" {s}/>'
                f'<circle cx="370" cy="118" r="16" {s}/>')
    if kind == "chef_hat":
        return (f'<rect x="180" y="96" width="152" height="44" rx="10" {s}/>'
                f'<path d="M186,100 C140,90 150,20 206,34 C220,0 292,0 306,34 C362,20 372,90 326,100 Z" {s}/>')
    if kind == "flower":
        petals = "".join(f'<circle cx="{370 + 26 * math.cos(a):.1f}" cy="{120 + 26 * math.sin(a):.1f}" r="22" {s}/>'
                         for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)))
        return petals + f'<circle cx="370" cy="120" r="14" {style("#ffd34e", width=5)}/>'
    if kind == "beret":
        return (f'<path d="M150,118 C150,40 370,30 372,110 C330,128 200,132 150,118 Z" {s}/>'
                f'<path d="M262,44 q4,-12 12,-14" {line_style(width=8)}/>')
    if kind == "star_clip":
        return star(364, 136, 40, fill=c)
    if kind == "goggles":
        return (f'<path d="M104,150 Q256,100 408,150" {line_style(OUTLINE, 24)}/>'
                f'<path d="M104,150 Q256,100 408,150" {line_style("#8a6a4a", 12)}/>'
                f'<circle cx="206" cy="140" r="36" {style("#c9a87a")}/><circle cx="306" cy="140" r="36" {style("#c9a87a")}/>'
                f'<circle cx="206" cy="140" r="24" {style(c, width=4)}/><circle cx="306" cy="140" r="24" {style(c, width=4)}/>'
                f'<circle cx="198" cy="132" r="7" fill="#ffffff"/><circle cx="298" cy="132" r="7" fill="#ffffff"/>')
    if kind == "hachimaki":
        return (f'<path d="M108,160 Q256,112 404,160 L404,186 Q256,140 108,186 Z" {s}/>'
                f'<circle cx="256" cy="148" r="14" fill="#e94b5b"/>'
                f'<path d="M400,170 L440,140 L446,176 Z" {s}/><path d="M400,176 L430,200 L416,206 Z" {s}/>')
    if kind == "horns":
        return (f'<path d="M170,110 Q130,60 150,10 Q170,60 214,92 Z" {s}/>'
                f'<path d="M342,110 Q382,60 362,10 Q342,60 298,92 Z" {s}/>')
    if kind == "glasses":
        return (f'<circle cx="190" cy="222" r="42" fill="#ffffff" fill-opacity="0.25" stroke="{c}" stroke-width="9"/>'
                f'<circle cx="322" cy="222" r="42" fill="#ffffff" fill-opacity="0.25" stroke="{c}" stroke-width="9"/>'
                f'<path d="M232,214 Q256,200 280,214" {line_style(c, 8)}/>')
    if kind == "earmuffs":
        return (f'<path d="M114,180 Q120,60 256,64 Q392,60 398,180" {line_style(OUTLINE, 24)}/>'
                f'<path d="M114,180 Q120,60 256,64 Q392,60 398,180" {line_style("#9a8aa8", 12)}/>'
                f'<circle cx="112" cy="200" r="40" {s}/><circle cx="400" cy="200" r="40" {s}/>'
                f'<circle cx="104" cy="192" r="14" fill="{lighten(c, 0.5)}"/><circle cx="392" cy="192" r="14" fill="{lighten(c, 0.5)}"/>')
    if kind == "wizard_hat":
        return (f'<path d="M150,126 Q256,150 362,126 Q330,110 300,106 L250,10 Q230,60 212,106 Q180,110 150,126 Z" {s}/>'
                + star(258, 80, 14, fill="#ffe27a", width=4) + f'<circle cx="250" cy="12" r="8" {style("#ffe27a", width=4)}/>')
    if kind == "halo":
        return (f'<ellipse cx="256" cy="36" rx="90" ry="22" fill="none" stroke="{OUTLINE}" stroke-width="22"/>'
                f'<ellipse cx="256" cy="36" rx="90" ry="22" fill="none" stroke="{c}" stroke-width="12"/>')
    if kind == "mask":
        return (f'<path d="M128,212 C160,176 220,186 256,204 C292,186 352,176 384,212 C384,250 340,262 256,240 '
                f'C172,262 128,250 128,212 Z" {s}/>'
                f'<ellipse cx="190" cy="220" rx="36" ry="30" fill="none" stroke="{lighten(c, 0.3)}" stroke-width="4"/>'
                f'<ellipse cx="322" cy="220" rx="36" ry="30" fill="none" stroke="{lighten(c, 0.3)}" stroke-width="4"/>')
    if kind == "headphones":
        return (f'<path d="M108,220 Q100,56 256,52 Q412,56 404,220" {line_style(OUTLINE, 26)}/>'
                f'<path d="M108,220 Q100,56 256,52 Q412,56 404,220" {line_style(c, 14)}/>'
                f'<rect x="84" y="200" width="52" height="84" rx="22" {s}/><rect x="376" y="200" width="52" height="84" rx="22" {s}/>'
                f'<path d="M424,150 q8,-16 20,-20" {line_style(width=0.1)}/>')
    if kind == "quill":
        return (f'<path d="M330,150 C320,90 360,30 420,20 C420,80 380,130 330,150 Z" {s}/>'
                f'<path d="M330,150 C350,110 380,70 414,28" {line_style(mix(c, "#8fb8e8", 0.6), 5)}/>'
                f'<path d="M340,118 l18,6 M352,96 l18,6 M366,74 l16,6" {line_style(mix(c, "#8fb8e8", 0.6), 4)}/>')
    if kind == "wings":
        def wing(sign):
            x0 = 256 + sign * 90
            return (f'<path d="M{x0},330 C{x0 + sign * 70},260 {x0 + sign * 150},270 {x0 + sign * 160},300 '
                    f'C{x0 + sign * 130},310 {x0 + sign * 140},340 {x0 + sign * 110},350 '
                    f'C{x0 + sign * 100},380 {x0 + sign * 50},400 {x0},380 Z" {s}/>'
                    f'<path d="M{x0 + sign * 30},340 q{sign * 50},-30 {sign * 110},-34" {line_style(mix(c, "#ffd37a", 0.6), 5)}/>')
        # Wings show only outside the cat's outline, so they read as sitting behind it even
        # though the accessory is drawn in front.
        hx, hy, hrx, hry = HEAD
        bx, by, brx, bry = BODY
        e = STROKE / 2
        cut = (f"M0,0 H{CANVAS} V{CANVAS} H0 Z "
               f"M{bx - brx - e},{by} a{brx + e},{bry + e} 0 1 0 {2 * (brx + e)},0 a{brx + e},{bry + e} 0 1 0 {-2 * (brx + e)},0 Z "
               f"M{hx - hrx - e},{hy} a{hrx + e},{hry + e} 0 1 0 {2 * (hrx + e)},0 a{hrx + e},{hry + e} 0 1 0 {-2 * (hrx + e)},0 Z")
        return (f'<defs><clipPath id="wingcut"><path d="{cut}" clip-rule="evenodd"/></clipPath></defs>'
                f'<g clip-path="url(#wingcut)">{wing(-1)}{wing(1)}</g>')
    if kind == "monocle":
        return (f'<circle cx="322" cy="222" r="44" fill="#ffffff" fill-opacity="0.2" stroke="{c}" stroke-width="8"/>'
                f'<path d="M358,248 Q370,300 346,340" {line_style(c, 4)}/>')
    if kind == "flower_crown":
        out = [f'<path d="M130,132 Q256,76 382,132" {line_style("#7cc46a", 12)}/>']
        for i, x in enumerate((142, 184, 226, 270, 314, 360)):
            y = 128 - 24 * math.sin((x - 130) / 252 * math.pi)
            col = (c, "#fff3a6", "#c8b4ff")[i % 3]
            out.append(f'<circle cx="{x}" cy="{y:.1f}" r="19" {style(col, width=5)}/>'
                       f'<circle cx="{x}" cy="{y:.1f}" r="6" fill="#ffcf5a"/>')
        return "".join(out)
    return ""


# ---------------------------------------------------------------- whole figures

def figure(look, eye_state="open", with_accessory=True, gid="c"):
    """The whole sitting cat, in draw order, on the 512 canvas."""
    parts = [tail(look), body(look, gid + "b"), paws(look), ear(look), ear(look, right=True),
             head(look, gid + "h"), eyes(look, eye_state)]
    if with_accessory:
        acc = accessory(look)
        parts.append(acc)
    return "".join(parts)


def part(look, name, gid="p"):
    """One skeleton part's drawing, on the 512 canvas."""
    if name == "tail":
        return tail(look)
    if name == "body":
        return body(look, gid + "b")
    if name == "paws":
        return paws(look)
    if name == "ear_l":
        return ear(look)
    if name == "ear_r":
        return ear(look, right=True)
    if name == "head":
        return head(look, gid + "h")
    if name.startswith("eyes_"):
        return eyes(look, name[len("eyes_"):])
    if name == "zzz":
        return zzz()
    if name == "accessory":
        return accessory(look)
    raise ValueError(name)


def part_box(look, name):
    if name.startswith("eyes_"):
        return PART_BOXES["eyes"]
    if name == "accessory":
        return ACCESSORY_BOXES.get(look["accessory"], (0, 0, CANVAS, CANVAS))
    return PART_BOXES[name]


def heart(cx, cy, s, fill="#ff8fab"):
    return f'<path d="{heart_path(cx, cy, s)}" {style(fill, width=STROKE * 0.6)}/>'


def twinkles(points, fill="#ffffff"):
    return "".join(sparkle(x, y, r, fill) for (x, y, r) in points)
