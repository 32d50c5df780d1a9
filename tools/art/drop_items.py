"""Small round item drawings on a 256 x 256 canvas: the cats' drop items and the shared objects
that gifts reuse (fish, bell, book, ...)."""

import math

from svgkit import OUTLINE, darken, lighten, line_style, star_points, style

W = 6  # outline width on the 256 canvas


def s(fill, width=W):
    return style(fill, width=width)


def shine(x, y, r=10):
    return f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.6:g}" fill="#ffffff" opacity="0.8" transform="rotate(-30 {x} {y})"/>'


def _star(cx, cy, r, fill):
    return f'<polygon points="{star_points(cx, cy, r, r * 0.5)}" {s(fill)}/>'


def _flower(cx, cy, r, petal, centre="#ffd34e", n=5):
    out = []
    for i in range(n):
        a = i * 2 * math.pi / n - math.pi / 2
        out.append(f'<circle cx="{cx + r * 0.62 * math.cos(a):.1f}" cy="{cy + r * 0.62 * math.sin(a):.1f}" r="{r * 0.5:.1f}" {s(petal)}/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.32:.1f}" {s(centre)}/>')
    return "".join(out)


def fish(cx=128, cy=128, scale=1.0, fill="#8fc6e8"):
    k = scale
    return (f'<g transform="translate({cx},{cy}) scale({k}) translate(-128,-128)">'
            f'<path d="M40,128 C70,70 160,70 190,128 C160,186 70,186 40,128 Z" {s(fill)}/>'
            f'<path d="M186,128 L232,92 L226,128 L232,164 Z" {s(fill)}/>'
            f'<circle cx="78" cy="120" r="9" fill="{OUTLINE}"/><circle cx="75" cy="117" r="3" fill="#fff"/>'
            f'<path d="M110,100 q14,28 0,56 M134,104 q12,24 0,48" {line_style(darken(fill, 0.3), 5)}/></g>')


def bell(cx=128, cy=128, r=78, fill="#ffd34e"):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" {s(fill)}/>'
            f'<path d="M{cx - r * 0.8:g},{cy - 6} h{r * 1.6:g}" {line_style(width=W)}/>'
            f'<circle cx="{cx}" cy="{cy + r * 0.35:g}" r="{r * 0.14:g}" fill="{OUTLINE}"/>'
            f'<path d="M{cx},{cy + r * 0.45:g} v{r * 0.4:g}" {line_style(width=W)}/>'
            f'<rect x="{cx - 14}" y="{cy - r - 16}" width="28" height="22" rx="8" {s(darken(fill, 0.2))}/>' +
            shine(cx - r * 0.45, cy - r * 0.45, r * 0.18))


def book(cx=128, cy=128, fill="#7fb6e6"):
    return (f'<path d="M40,70 Q84,54 128,76 Q172,54 216,70 L216,196 Q172,180 128,200 Q84,180 40,196 Z" {s("#fffaf0")}/>'
            f'<path d="M40,70 Q84,54 128,76 L128,200 Q84,180 40,196 Z" {s(fill)}/>'
            f'<path d="M128,76 L128,200" {line_style(width=W)}/>'
            f'<path d="M150,100 h44 M150,124 h44 M150,148 h30" {line_style(lighten(OUTLINE, 0.4), 5)}/>')


def ribbon_bow(cx=128, cy=128, fill="#ff7eb6"):
    return (f'<path d="M{cx},{cy} L{cx - 90},{cy - 56} Q{cx - 110},{cy} {cx - 90},{cy + 56} Z" {s(fill)}/>'
            f'<path d="M{cx},{cy} L{cx + 90},{cy - 56} Q{cx + 110},{cy} {cx + 90},{cy + 56} Z" {s(fill)}/>'
            f'<path d="M{cx - 10},{cy + 10} L{cx - 40},{cy + 96} L{cx - 14},{cy + 86} Z" {s(darken(fill, 0.1))}/>'
            f'<path d="M{cx + 10},{cy + 10} L{cx + 40},{cy + 96} L{cx + 14},{cy + 86} Z" {s(darken(fill, 0.1))}/>'
            f'<circle cx="{cx}" cy="{cy}" r="24" {s(lighten(fill, 0.2))}/>')


def cup(fill, drink, steam=True):
    out = [f'<path d="M56,96 L200,96 L186,200 Q128,220 70,200 Z" {s(fill)}/>',
           f'<path d="M196,118 Q236,118 230,150 Q224,178 190,176" {line_style(width=W * 2.4)}/>',
           f'<path d="M196,118 Q236,118 230,150 Q224,178 190,176" {line_style(fill, W)}/>',
           f'<ellipse cx="128" cy="96" rx="72" ry="16" {s(drink)}/>']
    if steam:
        out.append(f'<path d="M100,70 q-12,-20 0,-40 M128,66 q-12,-22 0,-46 M156,70 q-12,-20 0,-40" '
                   f'{line_style("#d9d0dd", 7)}/>')
    return "".join(out)


def _drops(kind, look):
    pc = look.get("patternColor", "#f2a25c") if look else "#f2a25c"
    if kind == "bell":
        return bell(fill="#ffd34e" if not look or look["coat"] != "#55566a" else "#9be8d0")
    if kind == "feather":
        return (f'<path d="M70,210 C60,120 120,40 210,30 C210,120 150,190 70,210 Z" {s("#fbfbff")}/>'
                f'<path d="M70,210 C110,150 160,90 204,40" {line_style("#9fb8d8", 6)}/>'
                f'<path d="M110,150 l-24,-6 M136,116 l-24,-8 M160,86 l-20,-10" {line_style("#9fb8d8", 5)}/>')
    if kind == "orange":
        return (f'<circle cx="128" cy="138" r="84" {s("#ffa53a")}/>'
                f'<path d="M128,56 q30,-40 70,-30 q-20,40 -70,30 Z" {s("#7cc46a")}/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#e88a20"/>' for x, y in ((100, 120), (150, 110), (170, 160), (110, 176), (136, 146)))
                + shine(92, 100, 14))
    if kind == "star":
        return _star(128, 132, 100, "#ffe27a") + shine(104, 100, 12)
    if kind == "flower":
        return _flower(128, 128, 104, (look.get("dropColor") or lighten(pc, 0.2)) if look else "#ff9ec4")
    if kind == "sakura":
        out = []
        for i in range(5):
            a = i * 72 - 90
            out.append(f'<g transform="rotate({a + 90} 128 128)"><path d="M128,128 C92,100 92,44 118,30 L128,44 L138,30 '
                       f'C164,44 164,100 128,128 Z" {s("#ffc2d6")}/></g>')
        return "".join(out) + f'<circle cx="128" cy="128" r="16" {s("#ff8fb1")}/>'
    if kind == "crown":
        return (f'<path d="M40,190 L30,70 L86,120 L128,46 L170,120 L226,70 L216,190 Z" {s("#ffd34e")}/>'
                f'<circle cx="128" cy="156" r="16" {s("#ff6f91")}/>' + shine(70, 150, 10))
    if kind == "leaf":
        return (f'<path d="M50,206 C40,110 110,40 214,40 C214,140 150,206 50,206 Z" {s("#8fd46f")}/>'
                f'<path d="M50,206 C100,150 150,100 206,48" {line_style("#4f9a3c", 7)}/>')
    if kind == "ribbon":
        return ribbon_bow(fill="#ff7eb6")
    if kind == "bolt":
        return f'<path d="M150,20 L60,140 L120,140 L96,236 L196,104 L134,104 Z" {s("#ffe04a")}/>'
    if kind == "acorn":
        return (f'<path d="M66,110 Q66,220 128,232 Q190,220 190,110 Z" {s("#d9a066")}/>'
                f'<path d="M52,116 Q52,50 128,50 Q204,50 204,116 Z" {s("#8a5a3c")}/>'
                f'<path d="M128,50 q4,-22 20,-30" {line_style(width=8)}/>' + shine(94, 150, 12))
    if kind == "rice":
        return (f'<path d="M128,30 C170,30 226,160 214,196 C204,224 52,224 42,196 C30,160 86,30 128,30 Z" {s("#ffffff")}/>'
                f'<rect x="84" y="150" width="88" height="76" rx="8" {s("#3d5a48")}/>')
    if kind == "pudding":
        return (f'<path d="M50,200 L74,80 Q128,60 182,80 L206,200 Z" {s("#ffd86b")}/>'
                f'<path d="M74,80 Q128,60 182,80 L176,112 Q150,96 128,118 Q106,96 80,112 Z" {s("#a0642e")}/>'
                f'<ellipse cx="128" cy="206" rx="100" ry="20" {s("#ffffff")}/>' + shine(96, 140, 12))
    if kind == "tea":
        return cup("#ffffff", "#d9a066")
    if kind == "coffee":
        return cup("#c9e4ff", "#7a5640") + f'<path d="M110,96 q18,-10 36,0" {line_style("#f1e2cf", 5)}/>'
    if kind == "book":
        return book(fill="#e3a16a")
    if kind == "dango":
        return (f'<path d="M128,16 L128,240" {line_style("#c8955a", 10)}/>' +
                f'<circle cx="128" cy="64" r="40" {s("#ffb6c8")}/><circle cx="128" cy="128" r="40" {s("#ffffff")}/>'
                f'<circle cx="128" cy="192" r="40" {s("#a8d88a")}/>')
    if kind == "mochi":
        return (f'<path d="M34,190 C30,110 80,70 128,70 C176,70 226,110 222,190 Q128,214 34,190 Z" {s("#fffaf4")}/>'
                f'<circle cx="96" cy="150" r="6" fill="{OUTLINE}"/><circle cx="160" cy="150" r="6" fill="{OUTLINE}"/>'
                f'<ellipse cx="78" cy="170" rx="14" ry="8" fill="#ffb6c8"/><ellipse cx="178" cy="170" rx="14" ry="8" fill="#ffb6c8"/>'
                f'<path d="M116,166 q12,12 24,0" {line_style(width=5)}/>')
    if kind == "chestnut":
        return (f'<path d="M128,36 C190,60 226,140 210,190 Q128,230 46,190 C30,140 66,60 128,36 Z" {s("#8a5233")}/>'
                f'<path d="M46,188 Q128,220 210,188 L204,214 Q128,240 52,214 Z" {s("#e0b888")}/>' + shine(96, 96, 14))
    if kind == "fish":
        return fish(fill="#8fc6e8")
    if kind == "moon":
        return (f'<path d="M160,30 A100,100 0 1 0 226,170 A80,80 0 1 1 160,30 Z" {s("#ffe27a")}/>'
                f'<circle cx="100" cy="150" r="10" fill="#f0c84a"/><circle cx="130" cy="196" r="7" fill="#f0c84a"/>')
    if kind == "snowflake":
        arms = "".join(f'<g transform="rotate({a} 128 128)"><path d="M128,128 V28 M128,62 l-22,-20 M128,62 l22,-20" '
                       f'{line_style(OUTLINE, 20)}/><path d="M128,128 V28 M128,62 l-22,-20 M128,62 l22,-20" {line_style("#bfe3ff", 9)}/></g>'
                       for a in range(0, 360, 60))
        return arms
    if kind == "candy":
        return (f'<path d="M60,128 L20,92 L24,164 Z" {s("#ff9ec4")}/><path d="M196,128 L236,92 L232,164 Z" {s("#ff9ec4")}/>'
                f'<circle cx="128" cy="128" r="70" {s("#ffd1e4")}/>'
                f'<path d="M80,90 Q128,128 80,166 M128,58 Q170,128 128,198 M176,90 Q128,128 176,166" {line_style("#ff6fa5", 9)}/>')
    if kind == "cookie":
        return cookie()
    if kind == "spoon":
        return (f'<ellipse cx="96" cy="90" rx="56" ry="68" transform="rotate(-35 96 90)" {s("#e6edf5")}/>'
                f'<path d="M130,132 L214,224" {line_style(OUTLINE, 34)}/><path d="M130,132 L214,224" {line_style("#e6edf5", 20)}/>'
                f'<ellipse cx="92" cy="86" rx="30" ry="38" transform="rotate(-35 92 86)" fill="#f1c55a"/>')
    if kind == "seaweed":
        return (f'<rect x="40" y="40" width="176" height="176" rx="30" {s("#3d5a48")}/>'
                f'<path d="M70,100 h116 M70,140 h116 M70,180 h116" {line_style("#5e8a6c", 6)}/>')
    if kind == "tofu":
        return (f'<path d="M40,110 L110,70 L216,96 L216,190 L146,226 L40,196 Z" {s("#fffdf4")}/>'
                f'<path d="M40,110 L146,136 L216,96 M146,136 L146,226" {line_style(width=W)}/>'
                f'<path d="M60,100 q40,20 76,24" {line_style("#d9b48a", 6)}/>')
    if kind == "cotton":
        return (f'<path d="M60,180 C20,180 20,120 64,116 C60,70 120,56 140,90 C160,50 230,70 214,120 '
                f'C244,130 236,186 196,184 Z" {s("#fff4fb")}/>' + shine(90, 130, 12))
    if kind == "compass":
        return (f'<circle cx="128" cy="128" r="96" {s("#d9a066")}/><circle cx="128" cy="128" r="72" {s("#fffaf0")}/>'
                f'<path d="M128,64 L146,128 L110,128 Z" {s("#ef5350", 4)}/><path d="M128,192 L146,128 L110,128 Z" {s("#9fb4c8", 4)}/>'
                f'<circle cx="128" cy="128" r="8" fill="{OUTLINE}"/>')
    if kind == "coin":
        return (f'<circle cx="128" cy="128" r="96" {s("#ffd34e")}/><circle cx="128" cy="128" r="70" {s("#ffe486", 4)}/>'
                f'<text x="128" y="150" font-size="72" font-weight="bold" text-anchor="middle" fill="#c98a22" '
                f'font-family="WenQuanYi Micro Hei">福</text>' + shine(84, 84, 14))
    if kind == "raindrop":
        return (f'<path d="M128,24 C170,100 206,140 206,170 A78,78 0 0 1 50,170 C50,140 86,100 128,24 Z" {s("#8fd3ff")}/>'
                + shine(98, 160, 16))
    if kind == "rose":
        return (f'<path d="M128,150 L128,240" {line_style("#4f9a3c", 10)}/>'
                f'<path d="M128,200 q30,-30 60,-20 q-20,30 -60,20 Z" {s("#7cc46a")}/>'
                f'<circle cx="128" cy="100" r="70" {s("#d94a6a")}/>'
                f'<path d="M100,100 q28,-40 56,0 q-28,34 -44,-4 q12,-18 24,0" {line_style(darken("#d94a6a", 0.35), 6)}/>')
    if kind == "note":
        return (f'<path d="M96,190 V60 L196,36 V166" {line_style(OUTLINE, 16)}/>'
                f'<ellipse cx="76" cy="192" rx="34" ry="26" {s("#b48cff")}/><ellipse cx="176" cy="168" rx="34" ry="26" {s("#b48cff")}/>'
                f'<path d="M96,60 L196,36 V70 L96,94 Z" {s("#b48cff")}/>')
    if kind == "quill":
        return (f'<path d="M40,220 C60,120 140,40 220,30 C210,120 130,190 40,220 Z" {s("#f4f7ff")}/>'
                f'<path d="M40,220 C100,160 160,100 214,38" {line_style("#4f8fd6", 6)}/>'
                f'<path d="M30,236 L56,200" {line_style(OUTLINE, 10)}/>'
                f'<circle cx="200" cy="210" r="18" {s("#4f8fd6")}/>')
    if kind == "gem":
        return (f'<path d="M60,90 L96,48 L160,48 L196,90 L128,210 Z" {s("#ffb347")}/>'
                f'<path d="M60,90 L196,90 M96,48 L112,90 L128,210 L144,90 L160,48" {line_style(width=4)}/>' + shine(100, 70, 10))
    if kind == "shell":
        ribs = "".join(f'<path d="M128,210 L{128 + 100 * math.cos(a):.1f},{200 - 110 * math.sin(a):.1f}" {line_style(darken("#ffc7b0", 0.3), 5)}/>'
                       for a in (math.pi * k / 6 for k in range(1, 6)))
        return (f'<path d="M28,200 C28,60 228,60 228,200 Q128,230 28,200 Z" {s("#ffd6c4")}/>' + ribs +
                f'<path d="M104,206 L128,232 L152,206" {s("#ffc7b0")}/>')
    if kind == "fishbone":
        return (f'<path d="M40,128 H196" {line_style(OUTLINE, 22)}/><path d="M40,128 H196" {line_style("#fffaf0", 10)}/>'
                + "".join(f'<path d="M{x},{96} L{x + 10},{128} L{x},{160}" {line_style(OUTLINE, 18)}/>'
                          f'<path d="M{x},{96} L{x + 10},{128} L{x},{160}" {line_style("#fffaf0", 8)}/>'
                          for x in (80, 116, 152)) +
                f'<path d="M196,128 L232,96 L232,160 Z" {s("#fffaf0")}/>'
                f'<circle cx="34" cy="128" r="26" {s("#fffaf0")}/><circle cx="28" cy="122" r="6" fill="{OUTLINE}"/>')
    return f'<circle cx="128" cy="128" r="90" {s(pc)}/>' + shine(96, 96, 16)


def cookie(cx=128, cy=128, r=96):
    chips = ((-40, -30), (20, -46), (44, 10), (-10, 6), (-46, 34), (18, 46))
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" {s("#f2b866")}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.8:g}" fill="#f7c77c"/>' +
            "".join(f'<ellipse cx="{cx + dx * r / 96:g}" cy="{cy + dy * r / 96:g}" rx="{r * 0.11:g}" ry="{r * 0.09:g}" fill="#7a4a2a"/>'
                    for dx, dy in chips) +
            # a cat-ear cookie: two little ears on top
            f'<path d="M{cx - r * 0.7:g},{cy - r * 0.55:g} L{cx - r * 0.72:g},{cy - r * 1.05:g} L{cx - r * 0.3:g},{cy - r * 0.86:g}" {s("#f2b866")}/>'
            f'<path d="M{cx + r * 0.7:g},{cy - r * 0.55:g} L{cx + r * 0.72:g},{cy - r * 1.05:g} L{cx + r * 0.3:g},{cy - r * 0.86:g}" {s("#f2b866")}/>')


def drop_item(kind, look=None):
    """The item, with a soft glow behind it so it reads on any floor."""
    return (f'<circle cx="128" cy="128" r="118" fill="#ffffff" opacity="0.45"/>' + _drops(kind, look))
