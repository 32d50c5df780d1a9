"""Backgrounds, buildings, tier art, region pictures, quest pictures, the teacher, the summoning
stone, the home room and the back-story panels."""

import math

from cats import figure
from cat_pictures import TIER_COLOUR
from drop_items import bell, s
from items import gem, paw
from svgkit import (OUTLINE, STROKE, darken, document, heart_path, lighten, line_style,
                    linear_gradient, radial_gradient, sparkle, star, star_points, style, text)

# ---------------------------------------------------------------- tiers

def tier_icon(tier):
    c = TIER_COLOUR[tier]
    body = (f'<path d="M128,14 L226,70 L226,186 L128,242 L30,186 L30,70 Z" {style(c, width=10)}/>'
            f'<path d="M128,38 L206,82 L206,174 L128,218 L50,174 L50,82 Z" fill="{lighten(c, 0.35)}"/>' +
            text(128, 132, tier, 120, stroke_width=16))
    if tier == "S":
        body += star(206, 40, 26) + star(48, 214, 18)
    return document((0, 0, 256, 256), 128, 128, body)


def tier_background(tier):
    c = TIER_COLOUR[tier]
    defs = radial_gradient("tb", lighten(c, 0.8), lighten(c, 0.3))
    deco = "".join(f'<polygon points="{star_points(x, y, r, r * 0.5)}" fill="#ffffff" opacity="0.5"/>'
                   for x, y, r in ((60, 80, 24), (460, 140, 30), (90, 600, 20), (440, 680, 26), (256, 40, 14)))
    rays = "".join(f'<path d="M256,384 L{256 + 700 * math.cos(a - 0.08):.1f},{384 + 700 * math.sin(a - 0.08):.1f} '
                   f'L{256 + 700 * math.cos(a + 0.08):.1f},{384 + 700 * math.sin(a + 0.08):.1f} Z" fill="#ffffff" opacity="0.22"/>'
                   for a in (i * math.pi / 10 for i in range(20)))
    return document((0, 0, 512, 768), 512, 768, f'<rect width="512" height="768" fill="url(#tb)"/>{rays}{deco}', defs)


def unknown_card(tier):
    c = TIER_COLOUR[tier]
    silhouette = figure({"coat": lighten(c, 0.1), "pattern": "solid", "patternColor": c, "ear": "pointy",
                         "eye": darken(c, 0.4), "tail": "long", "accessory": "none"}, "closed", with_accessory=False, gid="u")
    body = (f'<rect x="8" y="8" width="496" height="700" rx="52" {style(lighten(c, 0.5), width=STROKE * 1.6)}/>'
            f'<g opacity="0.45" transform="translate(256,300) scale(0.8) translate(-256,-262)">{silhouette}</g>' +
            text(256, 300, "?", 200, fill="#ffffff", stroke_width=24) +
            f'<circle cx="440" cy="70" r="58" {style(darken(c, 0.15), width=STROKE * 1.2)}/>' + text(440, 72, tier, 70))
    # "Not found yet" is the collection screen's text over the card, in the player's language.
    return document((0, 0, 512, 716), 300, 420, body)


# ---------------------------------------------------------------- adventure maps

MAP_THEMES = {
    "綠野森林": dict(sky=("#bfe8ff", "#eaf8ff"), ground="#9bd77a", wall="#e8c49a", roof="#6fb35a", kind="tree"),
    "櫻花小徑": dict(sky=("#ffd9e8", "#fff2f7"), ground="#c8e8a0", wall="#fff4e6", roof="#ff8fb1", kind="pagoda"),
    "喵王城堡": dict(sky=("#cfe6ff", "#f2f8ff"), ground="#a8d88a", wall="#f3ead8", roof="#6f8de8", kind="castle"),
    "糖果海灣": dict(sky=("#ffe0f0", "#fff6e0"), ground="#ffe3a8", wall="#ffd1e4", roof="#8fd3ff", kind="candy"),
    "雪頂山脈": dict(sky=("#d6e9ff", "#f7fbff"), ground="#f4f8ff", wall="#c99a6c", roof="#ffffff", kind="cabin"),
    "月影神殿": dict(sky=("#3c3f86", "#8c86d8"), ground="#6a68b0", wall="#e8e4ff", roof="#ffe27a", kind="temple"),
    "喵魔深淵": dict(sky=("#2e1f44", "#6b3f86"), ground="#4a3560", wall="#6b5a86", roof="#c77dff", kind="tower"),
}
FALLBACK_THEME = MAP_THEMES["綠野森林"]


def _window(x, y, w=44, h=54, lit="#fff3a6"):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" {s(lit)}/>'
            f'<path d="M{x + w / 2:g},{y} V{y + h} M{x},{y + h / 2:g} H{x + w}" {line_style(width=4)}/>')


def building(name):
    t = MAP_THEMES.get(name, FALLBACK_THEME)
    wall, roof, kind = t["wall"], t["roof"], t["kind"]
    out = [f'<ellipse cx="256" cy="470" rx="200" ry="24" fill="{OUTLINE}" opacity="0.18"/>']
    if kind == "castle":
        for x in (96, 416):
            out.append(f'<rect x="{x - 44}" y="170" width="88" height="300" {s(wall)}/>'
                       f'<path d="M{x - 56},176 L{x},70 L{x + 56},176 Z" {s(roof)}/>' + _window(x - 20, 240, 40, 50))
        out.append(f'<rect x="130" y="220" width="252" height="250" {s(wall)}/>')
        out.append("".join(f'<rect x="{130 + i * 56}" y="196" width="32" height="30" {s(wall)}/>' for i in range(5)))
        out.append(f'<path d="M214,470 V380 Q256,330 298,380 V470 Z" {s("#b07a4f")}/>' + _window(160, 270) + _window(308, 270))
        out.append(f'<path d="M256,196 V120" {line_style(width=6)}/><path d="M256,120 l50,16 l-50,16 Z" {s("#ff6f91", 5)}/>')
    elif kind == "tower":
        out.append(f'<path d="M160,470 L190,150 L322,150 L352,470 Z" {s(wall)}/>'
                   f'<path d="M170,160 L256,30 L342,160 Z" {s(roof)}/>'
                   f'<circle cx="256" cy="250" r="36" {s("#ffde7a")}/><circle cx="256" cy="250" r="14" fill="{OUTLINE}"/>'
                   f'<path d="M216,470 V400 Q256,360 296,400 V470 Z" {s("#3a2a4a")}/>')
        out.append(sparkle(120, 120, 20, "#e3c2ff") + sparkle(400, 200, 16, "#e3c2ff"))
    elif kind == "temple":
        out.append(f'<rect x="96" y="420" width="320" height="50" {s(wall)}/>'
                   f'<path d="M80,200 L256,100 L432,200 Z" {s(roof)}/><rect x="96" y="196" width="320" height="30" {s(wall)}/>')
        out.append("".join(f'<rect x="{x}" y="226" width="36" height="194" {s(wall)}/>' for x in (120, 196, 280, 356)))
        out.append(f'<path d="M236,150 A28,28 0 1 0 286,170 A22,22 0 1 1 236,150 Z" fill="{OUTLINE}" opacity="0.5"/>')
    else:
        roof_d = {
            "tree": "M80,250 Q256,40 432,250 Z",
            "pagoda": "M60,250 Q160,230 256,120 Q352,230 452,250 Q256,270 60,250 Z",
            "candy": "M90,250 Q96,120 256,110 Q416,120 422,250 Z",
            "cabin": "M70,256 L256,110 L442,256 Z",
        }[kind]
        out.append(f'<rect x="110" y="230" width="292" height="240" rx="20" {s(wall)}/>')
        out.append(f'<path d="{roof_d}" {s(roof)}/>')
        out.append(f'<path d="M216,470 V380 Q256,340 296,380 V470 Z" {s("#b07a4f")}/>' + _window(146, 290) + _window(322, 290))
        if kind == "tree":
            out.append(f'<circle cx="160" cy="170" r="40" fill="{lighten(roof, 0.3)}"/><circle cx="330" cy="150" r="34" fill="{lighten(roof, 0.3)}"/>')
        if kind == "candy":
            out.append("".join(f'<circle cx="{x}" cy="{y}" r="14" {s(c, 4)}/>' for x, y, c in
                               ((150, 200, "#ff9ec4"), (220, 160, "#ffe27a"), (300, 160, "#a8e08a"), (360, 200, "#c8b4ff"))))
        if kind == "cabin":
            out.append(f'<path d="M70,256 L256,110 L442,256 Q400,230 360,250 Q320,220 256,240 Q190,220 150,250 Q110,230 70,256 Z" '
                       f'fill="#e6f0ff"/>')
            out.append(f'<rect x="320" y="120" width="40" height="70" {s("#a87444")}/>')
        if kind == "pagoda":
            out.append(f'<path d="M256,120 V80" {line_style(width=8)}/><circle cx="256" cy="74" r="12" {s("#ffd34e", 4)}/>')
    # a cat-ear flourish on every building so they belong together
    out.append(paw(256, 430, 0.5, darken(wall, 0.15)))
    return document((0, 0, 512, 512), 512, 512, "".join(out))


def map_background(name):
    t = MAP_THEMES.get(name, FALLBACK_THEME)
    top, bottom = t["sky"]
    g = t["ground"]
    defs = linear_gradient("sky", top, bottom)
    out = ['<rect width="540" height="960" fill="url(#sky)"/>']
    kind = t["kind"]
    night = kind in ("temple", "tower")
    if night:
        out.append("".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.8"/>'
                           for x, y, r in ((60, 90, 3), (160, 40, 2), (300, 120, 3), (420, 60, 2), (500, 200, 3), (220, 260, 2), (90, 330, 2))))
        out.append(f'<circle cx="420" cy="160" r="60" {s("#fff3b0")}/>')
    else:
        out.append(f'<circle cx="440" cy="130" r="56" fill="#fff3b0" opacity="0.9"/>')
        for x, y in ((110, 150), (300, 90)):
            out.append(f'<path d="M{x},{y} q20,-40 60,-20 q30,-30 60,0 q40,0 30,30 h-150 q-20,-10 0,-10 Z" fill="#ffffff" opacity="0.9"/>')
    if kind == "cabin":
        out.append(f'<path d="M-20,640 L140,380 L260,560 L380,340 L560,640 Z" {s("#c9dcf2", 6)}/>'
                   f'<path d="M110,430 L140,380 L170,430 Q140,420 110,430 Z M350,390 L380,340 L410,390 Q380,380 350,390 Z" fill="#ffffff"/>')
    if kind == "candy":
        out.append(f'<rect x="0" y="560" width="540" height="120" fill="#8fd3ff"/>'
                   f'<path d="M0,570 q30,-14 60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0" {line_style("#ffffff", 6)}/>')
    out.append(f'<path d="M0,640 Q140,580 270,620 Q400,660 540,600 L540,960 L0,960 Z" {s(g, 6)}/>')
    out.append(f'<path d="M0,720 Q200,680 540,730 L540,960 L0,960 Z" fill="{darken(g, 0.08)}"/>')
    if kind == "tree":
        for x, y, r in ((60, 600, 60), (480, 580, 70), (140, 760, 40)):
            out.append(f'<rect x="{x - 10}" y="{y}" width="20" height="{r}" {s("#a87444", 4)}/><circle cx="{x}" cy="{y - r * 0.3:g}" r="{r}" {s("#7cc46a", 5)}/>')
    if kind == "pagoda":
        out.append("".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="6" fill="#ff9ec4" transform="rotate({x % 90} {x} {y})"/>'
                           for x, y in ((60, 300), (140, 420), (260, 360), (380, 480), (470, 330), (200, 520), (90, 540))))
    if kind == "castle":
        out.append("".join(f'<circle cx="{x}" cy="{y}" r="10" {s(c, 3)}/>' for x, y, c in
                           ((70, 820, "#ff9ec4"), (130, 860, "#ffe27a"), (420, 830, "#ff9ec4"), (480, 880, "#c8b4ff"))))
    if kind == "cabin":
        out.append("".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#ffffff"/>' for x, y in
                           ((50, 200), (150, 300), (260, 220), (360, 300), (470, 240), (90, 460), (420, 500))))
    if kind == "tower":
        out.append(sparkle(80, 520, 18, "#d7a8ff") + sparkle(470, 470, 14, "#d7a8ff"))
    return document((0, 0, 540, 960), 540, 960, "".join(out), defs)


# ---------------------------------------------------------------- regions

REGION_THEMES = {"kingdom": "喵王城堡", "sakura": "櫻花小徑", "mythical": "喵魔深淵"}


def region(key):
    theme = REGION_THEMES[key]
    bg = map_background(theme)
    house = building(theme)
    # Nest the two pictures: background cropped to a wide window, building in front.
    inner_bg = bg[bg.index(">") + 1:bg.rindex("</svg>")]
    inner_house = house[house.index(">") + 1:house.rindex("</svg>")]
    t = MAP_THEMES[theme]
    defs = linear_gradient("sky", *t["sky"])
    inner_bg = inner_bg.replace(f"<defs>{defs}</defs>", "")
    body = (f'<clipPath id="rc"><rect x="0" y="0" width="480" height="320" rx="36"/></clipPath>'
            f'<g clip-path="url(#rc)"><g transform="translate(-30,-420)">{inner_bg}</g>'
            f'<g transform="translate(120,20) scale(0.55)">{inner_house}</g></g>'
            f'<rect x="3" y="3" width="474" height="314" rx="34" fill="none" stroke="{OUTLINE}" stroke-width="6"/>')
    return document((0, 0, 480, 320), 480, 320, body, defs)


# ---------------------------------------------------------------- friendship quests

def _quest_card(symbol, tint):
    return document((0, 0, 256, 256), 256, 256,
                    f'<rect x="10" y="10" width="236" height="236" rx="48" {s(tint)}/>'
                    f'<rect x="26" y="26" width="204" height="204" rx="36" fill="#ffffff" opacity="0.5"/>' + symbol)


def friendship_quest(title):
    if title == "戳戳喵喵":
        sym = paw(128, 140, 2.0, "#ff9ec4") + sparkle(200, 60, 24, "#ffd34e") + sparkle(60, 70, 16, "#ffd34e")
        return _quest_card(sym, "#ffe0ea")
    if title == "收集掉落物":
        sym = (f'<path d="M50,120 H206 L186,220 H70 Z" {s("#e0b07a")}/><path d="M80,120 Q128,40 176,120" {line_style(width=10)}/>'
               + bell(96, 104, 26) + f'<polygon points="{star_points(160, 100, 30, 15)}" {s("#ffe27a")}/>')
        return _quest_card(sym, "#fff0cc")
    if title == "購買禮物":
        sym = (f'<path d="M60,100 H196 L210,220 H46 Z" {s("#8fd3ff")}/><path d="M96,100 V80 Q128,40 160,80 V100" {line_style(width=9)}/>'
               + f'<circle cx="128" cy="160" r="30" {s("#ffd34e")}/>' + text(128, 160, "$", 36, fill=OUTLINE, stroke=None))
        return _quest_card(sym, "#e0f2ff")
    if title == "送禮物":
        sym = (f'<rect x="56" y="110" width="144" height="110" rx="12" {s("#ff8fab")}/><rect x="46" y="86" width="164" height="36" rx="10" {s("#ffb3c6")}/>'
               f'<path d="M128,86 V220" {line_style("#ffe27a", 16)}/>'
               f'<path d="{heart_path(128, 56, 22)}" {s("#ff4f6d")}/>')
        return _quest_card(sym, "#ffe6ee")
    if title == "把喵摸到睡著":
        sym = (f'<path d="M150,40 A80,80 0 1 0 214,160 A64,64 0 1 1 150,40 Z" {s("#ffe27a")}/>' +
               text(196, 70, "z", 44, fill="#bcd7ff") + text(220, 40, "z", 30, fill="#bcd7ff"))
        return _quest_card(sym, "#e3e6ff")
    if title == "叫醒喵喵":
        rays = "".join(f'<path d="M{128 + 70 * math.cos(a):.1f},{128 + 70 * math.sin(a):.1f} L{128 + 100 * math.cos(a):.1f},{128 + 100 * math.sin(a):.1f}" '
                       f'{line_style("#ffb347", 12)}/>' for a in (i * math.pi / 4 for i in range(8)))
        sym = rays + f'<circle cx="128" cy="128" r="56" {s("#ffd34e")}/>' + text(128, 128, "!", 64, fill="#ffffff")
        return _quest_card(sym, "#fff3d6")
    sym = f'<circle cx="128" cy="128" r="70" {s("#c8b4ff")}/>' + text(128, 128, title[:1], 70)
    return _quest_card(sym, "#f0e8ff")


def friendship_quest_clear():
    return document((0, 0, 256, 256), 256, 256,
                    f'<circle cx="128" cy="128" r="112" {s("#8ed98a", 8)}/>'
                    f'<circle cx="128" cy="128" r="90" fill="none" stroke="#ffffff" stroke-width="6" stroke-dasharray="14 10"/>'
                    f'<path d="M72,132 L112,172 L188,88" {line_style(OUTLINE, 34)}/><path d="M72,132 L112,172 L188,88" {line_style("#ffffff", 18)}/>')


# ---------------------------------------------------------------- teacher, stone, room, story

TEACHER_LOOK = {"coat": "#e8e0d0", "pattern": "tabby", "patternColor": "#b8a890", "ear": "tufted",
                "eye": "#6a9ad8", "tail": "fluffy", "accessory": "glasses", "accessoryColor": "#8a5a3c"}


def teacher():
    cap = (f'<path d="M150,64 L256,20 L362,64 L256,108 Z" {s("#4b4a6a")}/>'
           f'<path d="M196,86 V118 Q256,140 316,118 V86" {s("#4b4a6a")}/>'
           f'<path d="M362,64 V120" {line_style("#ffd34e", 6)}/><circle cx="362" cy="126" r="10" {s("#ffd34e", 4)}/>')
    return document((0, 0, 512, 512), 512, 512, figure(TEACHER_LOOK, gid="t") + cap +
                    f'<rect x="352" y="330" width="90" height="120" rx="10" transform="rotate(12 397 390)" {s("#7fb6e6")}/>')


STONE_PARTS = {
    "glow": (0, 0, 512, 512),
    "stone": (100, 70, 312, 400),
    "rune": (176, 176, 160, 190),
}


def stone_part(name):
    x, y, w, h = STONE_PARTS[name]
    if name == "glow":
        defs = radial_gradient("g", "#fff6c8", "#c8b4ff")
        body = (f'<circle cx="256" cy="256" r="250" fill="url(#g)" opacity="0.55"/>' +
                "".join(sparkle(256 + 190 * math.cos(a), 256 + 190 * math.sin(a), 18, "#ffffff")
                        for a in (i * math.pi / 4 for i in range(8))))
        return document((x, y, w, h), w, h, body, defs)
    if name == "stone":
        body = (f'<path d="M150,440 C120,330 126,180 190,120 C230,90 290,90 326,124 C392,186 394,330 362,440 Z" {style("#a9b4d8", width=10)}/>'
                f'<path d="M180,160 C200,130 240,120 270,126" {line_style("#d9e0f5", 14)}/>'
                f'<ellipse cx="256" cy="444" rx="130" ry="14" {style("#8590b8", width=8)}/>')
        return document((x, y, w, h), w, h, body)
    body = (f'<g transform="translate(0,10)">{paw(256, 270, 1.9, "#fff3a6")}</g>'
            f'<circle cx="256" cy="270" r="72" fill="none" stroke="#fff3a6" stroke-width="8" opacity="0.8"/>')
    return document((x, y, w, h), w, h, body)


# What each back-story page shows; its caption is the localization table's "Backstory.Page1".. "Page4".
STORY = ["kingdom", "stone", "scatter", "teacher"]


def story_panel(i):
    kind = STORY[i]
    bg = ["#ffe9d0", "#e3dcff", "#d9f0ff", "#ffe0ea"][i]
    out = [f'<rect width="540" height="960" fill="{bg}"/>',
           f'<rect x="30" y="60" width="480" height="620" rx="40" {s("#ffffff", 8)}/>']
    if kind == "kingdom":
        house = building("喵王城堡")
        out.append(f'<g transform="translate(60,150) scale(0.82)">{house[house.index(">") + 1:house.rindex("</svg>")]}</g>')
    elif kind == "stone":
        out.append(f'<g transform="translate(110,140) scale(0.62)">{_stone_inline()}</g>' +
                   sparkle(120, 160, 30, "#ffd34e") + sparkle(420, 220, 24, "#ffd34e") + star(440, 520, 30))
    elif kind == "scatter":
        looks = [("#f6c37a", "tabby", "#d98b3a", "#7bbf5a"), ("#4a4a58", "tuxedo", "#ffffff", "#f2d15c"),
                 ("#bfd9ef", "blush", "#f6b9c8", "#4f8fd6")]
        for j, (coat, pat, pc, eye) in enumerate(looks):
            lk = {"coat": coat, "pattern": pat, "patternColor": pc, "ear": "pointy", "eye": eye, "tail": "long", "accessory": "none"}
            x, y = (60 + j * 140, 200 + (j % 2) * 170)
            out.append(f'<g transform="translate({x},{y}) scale(0.42)">{figure(lk, "happy", False, gid=f"s{j}")}</g>')
        out.append(f'<path d="M100,560 q80,-60 160,0 t160,0" {line_style("#9fb4c8", 8)}/>')
    else:
        out.append(f'<g transform="translate(80,150) scale(0.75)">{teacher()[teacher().index(">") + 1:teacher().rindex("</svg>")]}</g>')
    # The plate for the caption, which the back story writes over it in the player's language.
    out.append(f'<rect x="30" y="720" width="480" height="180" rx="36" {s("#fff8ee", 6)}/>')
    return document((0, 0, 540, 960), 540, 960, "".join(out))


def _stone_inline():
    out = []
    for n in ("glow", "stone", "rune"):
        d = stone_part(n)
        x, y, w, h = STONE_PARTS[n]
        inner = d[d.index(">") + 1:d.rindex("</svg>")]
        out.append(f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">{inner}</svg>')
    return "".join(out)


def stone_still():
    return document((0, 0, 512, 512), 512, 512, _stone_inline())


# ---------------------------------------------------------------- navigation icons

NAV = {
    "Collections": ("#ffb38a", "book"), "Adventure": ("#8ed98a", "map"), "CatMarket": ("#ff9ec4", "gift"),
    "GemStore": ("#7fd8ff", "gem"), "Gacha": ("#c49bff", "stone"), "Arena": ("#ffd34e", "sword"), "Home": ("#f7b58c", "home"),
}


def nav_symbol(kind):
    if kind == "book":
        return (f'<path d="M30,50 Q60,40 80,52 Q100,40 130,50 L130,120 Q100,110 80,124 Q60,110 30,120 Z" {s("#fffaf0", 5)}/>'
                f'<path d="M80,52 V124" {line_style(width=5)}/>')
    if kind == "map":
        return (f'<path d="M28,48 L62,36 L98,48 L132,36 V116 L98,128 L62,116 L28,128 Z" {s("#fffaf0", 5)}/>'
                f'<path d="M50,100 Q80,60 110,80" stroke="#ef5350" stroke-width="5" fill="none" stroke-dasharray="8 6"/>')
    if kind == "gift":
        return (f'<rect x="36" y="66" width="88" height="60" rx="8" {s("#fffaf0", 5)}/><rect x="30" y="50" width="100" height="22" rx="6" {s("#fff3a6", 5)}/>'
                f'<path d="M80,50 V126" {line_style("#ff6f91", 10)}/>')
    if kind == "gem":
        return f'<g transform="translate(80,80) scale(0.42) translate(-128,-128)">{gem(fill="#ffffff")}</g>'
    if kind == "stone":
        return f'<path d="M50,124 C40,90 44,52 70,40 C86,34 104,40 112,54 C124,80 122,104 112,124 Z" {s("#e6dcff", 5)}/>' + sparkle(80, 84, 16, "#c49bff")
    if kind == "sword":
        return (f'<path d="M100,32 L116,40 L68,100 L56,92 Z" {s("#ffffff", 5)}/><path d="M42,84 L84,112" {line_style(width=10)}/>'
                f'<path d="M52,104 L36,124" {line_style("#a87444", 10)}/>')
    return (f'<path d="M30,80 L80,38 L130,80 V126 H30 Z" {s("#fffaf0", 5)}/>' + paw(80, 100, 0.5, "#ff9ec4"))



# ---------------------------------------------------------------- tutorial cursor, summon hall, title

def cursor():
    """The tutorial's pointing paw."""
    return document((0, 0, 256, 256), 128, 128,
                    f'<path d="M96,240 C60,200 50,150 70,120 L70,50 Q70,24 92,24 Q114,24 114,50 L114,110 '
                    f'Q150,100 180,120 Q214,140 206,190 Q200,230 170,240 Z" {style("#ffffff", width=10)}/>' +
                    paw(150, 170, 0.7, "#ffb6c8") +
                    f'<path d="M44,52 l-18,-14 M60,34 l-6,-16 M36,78 l-20,0" {line_style("#ffd34e", 8)}/>')


def summon_hall():
    defs = radial_gradient("hall", "#6b5bd6", "#2e2460")
    out = ['<rect width="540" height="960" fill="url(#hall)"/>']
    out.append("".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.7"/>'
                       for x, y, r in ((50, 80, 3), (480, 120, 2), (120, 300, 2), (430, 380, 3), (70, 620, 2), (500, 700, 3))))
    out.append(f'<ellipse cx="270" cy="760" rx="230" ry="60" {s("#8c7de8", 6)}/>'
               f'<ellipse cx="270" cy="760" rx="170" ry="40" fill="none" stroke="#e6dcff" stroke-width="6" stroke-dasharray="16 12"/>')
    out.append(sparkle(90, 200, 26, "#fff3a6") + sparkle(460, 260, 20, "#fff3a6") + sparkle(270, 120, 16, "#ffffff"))
    return document((0, 0, 540, 960), 540, 960, "".join(out), defs)


def title_logo():
    look = {"coat": "#f6c37a", "pattern": "tabby", "patternColor": "#d98b3a", "ear": "pointy", "eye": "#7bbf5a",
            "tail": "long", "accessory": "crown"}
    return document((0, 0, 640, 320), 640, 320,
                    f'<g transform="translate(20,10) scale(0.58)">{figure(look, "happy", gid="logo")}</g>' +
                    text(430, 130, "Vellum", 110, fill="#ffb38a", stroke_width=18) +
                    text(430, 236, "喵喵收藏家", 64, fill="#fff3a6", stroke_width=14))


# ---------------------------------------------------------------- trigger-task notices

def notice(i):
    """A milestone notice that slides in from the side, 350 x 150; its words are a text over it."""
    colours = ["#ffb38a", "#ff9ec4", "#8fd3ff", "#8ed98a", "#c49bff", "#ffd34e"]
    c = colours[i % len(colours)]
    return document((0, 0, 350, 150), 350, 150,
                    f'<rect x="6" y="6" width="338" height="138" rx="40" {s("#fff8ee", 6)}/>'
                    f'<circle cx="76" cy="75" r="50" {s(c, 6)}/>' + star(76, 75, 30, fill="#fff3a6", width=5))
