"""Gifts, currencies, price and reward icons, and the buttons of the shop and quest screens."""

import hashlib

from drop_items import W, book, bell, cookie, fish, ribbon_bow, s, shine
from svgkit import OUTLINE, darken, document, lighten, line_style, sparkle, star_points, text


def _doc(body, size=256):
    return document((0, 0, 256, 256), size, size, body)


def _hash_colour(name):
    palette = ["#ff9ec4", "#8fd3ff", "#a8e08a", "#ffd34e", "#c8b4ff", "#ffb38a"]
    return palette[int(hashlib.sha1(name.encode()).hexdigest(), 16) % len(palette)]


# ---------------------------------------------------------------- gifts

def yarn(fill="#ff8fab"):
    return (f'<circle cx="124" cy="132" r="92" {s(fill)}/>'
            f'<path d="M52,96 Q130,70 200,120 M40,140 Q120,110 210,170 M70,200 Q110,120 180,60 M100,218 Q150,150 214,110" '
            f'{line_style(darken(fill, 0.25), 6)}/>'
            f'<path d="M200,190 q30,20 20,50 q-10,10 -30,0" {line_style(darken(fill, 0.25), 6)}/>' + shine(86, 90, 14))


def bottle(fill="#9be08a"):
    return (f'<path d="M100,30 H156 V70 Q196,92 196,140 V210 Q196,230 176,230 H80 Q60,230 60,210 V140 Q60,92 100,70 Z" {s("#e9f7ff")}/>'
            f'<path d="M66,140 H190 V208 Q190,224 174,224 H82 Q66,224 66,208 Z" fill="{fill}"/>'
            f'<rect x="92" y="18" width="72" height="26" rx="8" {s("#c98a5a")}/>'
            f'<path d="M108,160 q20,-40 40,0 q-20,30 -40,0" fill="{darken(fill, 0.25)}"/>' + shine(90, 110, 12))


def dried_fish():
    return fish(fill="#d9a066") + f'<path d="M60,128 h110" {line_style("#b07a4f", 4)}/>'


def box():
    return (f'<path d="M36,100 L128,70 L220,100 L220,200 L128,232 L36,200 Z" {s("#e0b07a")}/>'
            f'<path d="M36,100 L128,130 L220,100 M128,130 V232" {line_style(width=W)}/>'
            f'<path d="M36,100 L10,70 L100,44 L128,70 M220,100 L246,70 L156,44 L128,70" {s("#eac08e")}/>'
            f'<path d="M150,170 l14,-8 l14,8 l-14,10 Z" fill="#ff8fab"/>')


def can():
    return (f'<rect x="50" y="70" width="156" height="140" rx="20" {s("#c9d6e3")}/>'
            f'<ellipse cx="128" cy="72" rx="78" ry="22" {s("#e6edf5")}/>'
            f'<rect x="50" y="110" width="156" height="66" fill="#ff9e80" stroke="{OUTLINE}" stroke-width="{W}"/>' +
            fish(128, 143, 0.35, "#ffffff"))


def teaser():
    return (f'<path d="M40,230 Q110,140 150,60" {line_style(OUTLINE, 16)}/><path d="M40,230 Q110,140 150,60" {line_style("#d9a066", 8)}/>'
            f'<path d="M150,60 C170,20 230,30 220,70 C250,90 210,130 180,110 C170,140 130,110 150,60 Z" {s("#ff9ec4")}/>'
            f'<circle cx="190" cy="74" r="16" {s("#ffe27a", 4)}/>')


def crayon(fill="#6fc1ff"):
    return (f'<g transform="rotate(-40 128 128)"><rect x="52" y="100" width="150" height="56" rx="10" {s(fill)}/>'
            f'<path d="M202,100 L244,128 L202,156 Z" {s(lighten(fill, 0.3))}/>'
            f'<rect x="80" y="100" width="20" height="56" fill="#ffffff" opacity="0.6"/>'
            f'<rect x="150" y="100" width="20" height="56" fill="#ffffff" opacity="0.6"/></g>')


def scarf():
    return (f'<path d="M30,80 Q128,130 226,80 L226,124 Q128,176 30,124 Z" {s("#ff8a80")}/>'
            f'<path d="M150,130 L180,236 L136,240 L122,140 Z" {s("#ff8a80")}/>'
            f'<path d="M40,100 Q128,146 216,100" {line_style("#ffd1cc", 7)}/>'
            f'<path d="M140,232 v14 M156,232 v14 M172,230 v14" {line_style(width=5)}/>')


def scratcher():
    return (f'<rect x="40" y="60" width="176" height="150" rx="20" {s("#d9a066")}/>' +
            "".join(f'<path d="M60,{y} H196" {line_style("#a87444", 6)}/>' for y in (90, 116, 142, 168, 192)) +
            f'<path d="M92,40 l-8,30 M128,36 v32 M164,40 l8,30" {line_style(width=8)}/>')


def catnip():
    return (f'<path d="M128,236 V120" {line_style("#4f9a3c", 10)}/>' +
            "".join(f'<path d="M128,{y} C{128 + sx * 30},{y - 60} {128 + sx * 100},{y - 40} {128 + sx * 96},{y - 4} '
                    f'C{128 + sx * 70},{y + 10} {128 + sx * 30},{y + 10} 128,{y} Z" {s("#8fd46f")}/>'
                    for y, sx in ((170, -1), (150, 1), (110, -1), (90, 1))) +
            f'<circle cx="128" cy="52" r="24" {s("#b9f0a0")}/>')


def sushi():
    return (f'<path d="M34,170 C34,120 222,120 222,170 C222,210 34,210 34,170 Z" {s("#ffffff")}/>'
            f'<path d="M40,146 C60,90 200,80 220,146 C180,170 80,170 40,146 Z" {s("#ff9e7a")}/>'
            f'<path d="M80,120 q20,20 10,40 M120,110 q20,24 10,48 M160,112 q20,22 12,44" {line_style("#ffd1c2", 6)}/>'
            f'<rect x="116" y="118" width="26" height="90" fill="#3d5a48" stroke="{OUTLINE}" stroke-width="{W}"/>')


def blanket():
    return (f'<path d="M30,70 Q128,40 226,70 L226,200 Q128,230 30,200 Z" {s("#c8b4ff")}/>'
            f'<path d="M30,110 Q128,80 226,110 M30,150 Q128,120 226,150 M90,56 V214 M166,56 V214" {line_style("#e6dcff", 8)}/>'
            f'<path d="M30,200 Q128,230 226,200" {line_style(width=W)}/>')


def star_candy():
    out = []
    for (x, y, r, c) in ((90, 100, 50, "#ffe27a"), (170, 96, 40, "#ff9ec4"), (128, 170, 56, "#8fd3ff")):
        out.append(f'<polygon points="{star_points(x, y, r, r * 0.62, n=5)}" {s(c)}/>')
    return "".join(out)


def pudding(level=1, gold=False):
    body_c = "#ffd34e" if gold else "#ffd86b"
    top_c = "#f5b300" if gold else "#a0642e"
    out = [f'<ellipse cx="128" cy="228" rx="110" ry="18" {s("#ffffff")}/>']
    tiers = {1: 1, 10: 2, 50: 3, 100: 3, 1000: 2}.get(level, 1)
    base_w, h = 160, 190 // (tiers + 0.3)
    y = 224
    for i in range(tiers):
        w = base_w - i * 36
        top = y - h
        out.append(f'<path d="M{128 - w / 2:g},{y} L{128 - w / 2 + 14:g},{top:g} Q128,{top - 14:g} {128 + w / 2 - 14:g},{top:g} '
                   f'L{128 + w / 2:g},{y} Z" {s(body_c)}/>')
        out.append(f'<path d="M{128 - w / 2 + 14:g},{top:g} Q128,{top - 14:g} {128 + w / 2 - 14:g},{top:g} '
                   f'L{128 + w / 2 - 18:g},{top + 22:g} Q128,{top + 10:g} {128 - w / 2 + 18:g},{top + 22:g} Z" {s(top_c)}/>')
        y = top + 6
    if level == 100:  # the castle: flags on top
        out.append(f'<path d="M128,{y - 6} V{y - 50}" {line_style(width=5)}/><path d="M128,{y - 50} l30,10 l-30,10 Z" {s("#ff6f91", 4)}/>')
    if level >= 50:
        out.append(f'<circle cx="128" cy="{y - 6}" r="14" {s("#ff4f6d")}/>')
    if gold:
        out.append(shine(90, 160, 14) + f'<polygon points="{star_points(200, 60, 26, 11)}" {s("#fff3a6", 4)}/>')
    return "".join(out)


GIFT_DRAWINGS = {
    "毛線球": lambda: yarn(), "喵草汁": lambda: bottle(), "小魚乾": dried_fish, "紙箱": box,
    "貓罐頭": can, "逗貓棒": teaser, "蠟筆": lambda: crayon(), "圍巾": scarf,
    "書籍": lambda: book(fill="#7fb6e6"), "貓抓板": scratcher, "鈴鐺球": lambda: bell(r=70, fill="#ff9ec4"),
    "貓薄荷": catnip, "鮭魚壽司": sushi, "小毛毯": blanket, "蝴蝶結": lambda: ribbon_bow(fill="#ff6f91"),
    "星星糖": star_candy,
}


def gift(g):
    """A gift's picture; the bonus gifts are puddings that grow with their multiplier."""
    name = g["name"]
    glow = '<circle cx="128" cy="128" r="120" fill="#fff6e6"/>'
    if g.get("giftType") == "M":
        rate = int(g.get("multiplierRate", 1))
        body = pudding(rate, gold=rate >= 1000)
        badge = f'<rect x="150" y="8" width="100" height="48" rx="22" {s("#ff6f91", 5)}/>' + text(200, 33, f"x{rate}", 30)
        return _doc(glow + body + badge)
    draw = GIFT_DRAWINGS.get(name)
    if draw is None:
        c = _hash_colour(name)
        body = (f'<rect x="44" y="96" width="168" height="130" rx="14" {s(c)}/>'
                f'<rect x="34" y="70" width="188" height="40" rx="10" {s(lighten(c, 0.3))}/>'
                f'<path d="M128,70 V226" {line_style("#ffffff", 14)}/>' + ribbon_bow(128, 62, "#ff6f91"))
        return _doc(glow + body)
    return _doc(glow + draw())


# ---------------------------------------------------------------- currencies

def gem(cx=128, cy=128, k=1.0, fill="#7fd8ff"):
    return (f'<g transform="translate({cx},{cy}) scale({k}) translate(-128,-128)">'
            f'<path d="M56,96 L92,48 L164,48 L200,96 L128,214 Z" {s(fill)}/>'
            f'<path d="M56,96 H200 M92,48 L110,96 L128,214 L146,96 L164,48" {line_style(width=4)}/>'
            f'<path d="M110,96 L128,48 L146,96" fill="{lighten(fill, 0.5)}"/>' + shine(96, 72, 10) + "</g>")


def ticket(fill, mark, icon=""):
    """A ticket stub: a paw on the stub and, on the ticket, a mark of what it is for (no words:
    the game names it in the player's language beside it)."""
    return (f'<path d="M24,72 H232 V110 Q212,128 232,146 V184 H24 V146 Q44,128 24,110 Z" {s(fill)}/>'
            f'<path d="M84,76 V180" stroke="{OUTLINE}" stroke-width="4" stroke-dasharray="10 8"/>' + icon + mark)


def summon_mark(cx=158, cy=128):
    """A star with two twinkles: a summon."""
    return (f'<polygon points="{star_points(cx, cy, 36, 16)}" fill="#fff3a6" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>' + sparkle(cx + 44, cy - 28, 12) + sparkle(cx - 42, cy + 30, 9))


def adventure_mark(cx=158, cy=128):
    """A little house with a flag: an adventure's house to tap."""
    return (f'<path d="M{cx - 34},{cy - 2} L{cx},{cy - 32} L{cx + 34},{cy - 2} V{cy + 36} H{cx - 34} Z" '
            f'fill="#fff8ee" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="{cx - 10}" y="{cy + 10}" width="20" height="26" rx="4" fill="#f5a25d"/>'
            f'<path d="M{cx},{cy - 32} V{cy - 52} L{cx + 20},{cy - 45} L{cx},{cy - 38}" fill="#ff6f61" '
            f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')


def paw(cx, cy, k, fill):
    return (f'<g transform="translate({cx},{cy}) scale({k})">'
            f'<ellipse cx="0" cy="14" rx="30" ry="24" fill="{fill}"/>' +
            "".join(f'<ellipse cx="{x}" cy="{y}" rx="11" ry="13" fill="{fill}"/>' for x, y in ((-30, -18), (-11, -32), (11, -32), (30, -18))) +
            "</g>")


def fragment():
    return (f'<path d="M128,20 L200,90 L176,210 L80,220 L50,100 Z" {s("#c8b4ff")}/>'
            f'<path d="M128,20 L120,120 L200,90 M120,120 L80,220 M120,120 L50,100" {line_style(width=4)}/>' +
            f'<polygon points="{star_points(128, 128, 34, 14)}" fill="#fff3a6"/>' + shine(100, 70, 10))


CURRENCY_DRAWINGS = {
    "cookie": lambda: cookie(128, 140, 92),
    "gem": lambda: gem(),
    "summonTicket": lambda: ticket("#c49bff", summon_mark(), paw(54, 130, 0.6, "#ffffff")),
    "adventureTicket": lambda: ticket("#6fc1a8", adventure_mark(), paw(54, 130, 0.6, "#ffffff")),
    "generalFragment": fragment,
}

# The display names that the reward cards use, and the currency each one shows.
REWARD_CARD_NAMES = {"喵餅乾": "cookie", "水晶": "gem", "探索券": "adventureTicket",
                     "召喚券": "summonTicket", "通用碎片": "generalFragment"}


def currency_icon(kind):
    return _doc(CURRENCY_DRAWINGS[kind]())


def reward_card(display_name):
    kind = REWARD_CARD_NAMES[display_name]
    return _doc(f'<rect x="10" y="10" width="236" height="236" rx="40" {s("#fff6e6")}/>'
                f'<g transform="translate(128,120) scale(0.78) translate(-128,-128)">{CURRENCY_DRAWINGS[kind]()}</g>')


def pill_button(label, fill, width=320, height=120):
    return document((0, 0, width, height), width, height,
                    f'<rect x="6" y="10" width="{width - 12}" height="{height - 16}" rx="{(height - 16) / 2}" fill="{darken(fill, 0.3)}"/>'
                    f'<rect x="6" y="6" width="{width - 12}" height="{height - 20}" rx="{(height - 20) / 2}" {s(fill)}/>'
                    f'<rect x="30" y="18" width="{width - 60}" height="18" rx="9" fill="#ffffff" opacity="0.45"/>' +
                    text(width / 2, height / 2 - 4, label, height * 0.36))


def square_button(symbol, fill, size=160):
    return document((0, 0, size, size), size, size,
                    f'<rect x="8" y="14" width="{size - 16}" height="{size - 20}" rx="36" fill="{darken(fill, 0.3)}"/>'
                    f'<rect x="8" y="8" width="{size - 16}" height="{size - 24}" rx="36" {s(fill)}/>' + symbol)


def frame(width=640, height=480, fill="#fff8ee", edge="#f5c98a"):
    return document((0, 0, width, height), width, height,
                    f'<rect x="8" y="8" width="{width - 16}" height="{height - 16}" rx="44" {s(edge, 8)}/>'
                    f'<rect x="30" y="30" width="{width - 60}" height="{height - 60}" rx="30" fill="{fill}" stroke="{darken(edge, 0.2)}" stroke-width="4"/>'
                    + paw(60, 60, 0.5, darken(edge, 0.1)) + paw(width - 60, height - 60, 0.5, darken(edge, 0.1)))

