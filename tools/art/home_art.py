"""Pictures of the home screen: the room, the currency bar's pieces, the cat's shadow,
the side-column and navigation backings, the lock of a closed screen and the loot sparkle."""

from items import paw, square_button
from svgkit import OUTLINE, darken, document, line_style, linear_gradient, sparkle, star, style as s

HOME = "Resources_moved/Home"
UI = "Resources_moved/UI"


def room():
    """The cat's room, 540 x 960: a warm wall with a window on a sunny garden, a shelf, a
    cat tree and a round rug on the wooden floor where the cat stands (feet near y 630)."""
    defs = (linear_gradient("wall", "#ffeedd", "#ffdcc6") + linear_gradient("sky", "#9fdcff", "#dff4ff")
            + linear_gradient("floor", "#eabf91", "#d9a577"))
    wall_dots = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#ffd0b8"/>'
                        for y in range(40, 520, 70) for x in range((y // 70 % 2) * 35 + 20, 540, 70))
    planks = "".join(f'<path d="M0,{y} H540" stroke="#cf9a6b" stroke-width="4"/>' for y in (640, 715, 800, 900))
    joints = "".join(f'<path d="M{x},{y0} V{y1}" stroke="#cf9a6b" stroke-width="4"/>'
                     for x, y0, y1 in ((120, 640, 715), (380, 640, 715), (250, 715, 800), (60, 800, 900),
                                       (460, 800, 900), (300, 900, 960)))
    window = (f'<rect x="150" y="120" width="240" height="220" rx="26" {s("url(#sky)", width=8)}/>'
              '<path d="M150,290 Q210,250 270,285 Q330,250 390,290 V340 H150 Z" fill="#9edc83"/>'
              '<circle cx="330" cy="178" r="26" fill="#fff3a6"/>'
              '<path d="M178,196 q14,-18 30,-6 q16,-10 26,6 z" fill="#ffffff"/>'
              f'<path d="M270,120 V340 M150,230 H390" {line_style(width=8)}/>'
              f'<rect x="140" y="336" width="260" height="18" rx="8" {s("#f7e3c8", width=6)}/>')
    curtains = (f'<path d="M128,106 Q150,250 118,372 L92,372 L92,106 Z" {s("#ff9ec4", width=6)}/>'
                f'<path d="M412,106 Q390,250 422,372 L448,372 L448,106 Z" {s("#ff9ec4", width=6)}/>'
                f'<rect x="80" y="96" width="380" height="16" rx="8" {s("#c98a5a", width=5)}/>')
    shelf = (f'<rect x="24" y="430" width="128" height="16" rx="6" {s("#c98a5a", width=5)}/>'
             f'<path d="M50,430 L60,392 H96 L106,430 Z" {s("#ffb38a", width=5)}/>'
             f'<path d="M78,392 q-26,-36 -8,-54 q18,18 8,54 q18,-44 36,-36 q0,26 -36,36" {s("#8fd46f", width=5)}/>'
             f'<rect x="112" y="402" width="28" height="28" rx="6" {s("#bfe3ff", width=5)}/>')
    # The clock and the paw picture hang on the left wall: the screen's side buttons cover the right one.
    clock = (f'<circle cx="48" cy="286" r="32" {s("#fffaf0", width=6)}/>'
             f'<path d="M48,286 V265 M48,286 L62,294" {line_style(width=6)}/>')
    frame = f'<rect x="16" y="150" width="64" height="80" rx="10" {s("#ffe27a", width=6)}/>' + paw(48, 194, 0.5, "#ff9ec4")
    baseboard = f'<rect x="0" y="586" width="540" height="24" fill="#f5d0a8" stroke="{OUTLINE}" stroke-width="5"/>'
    floor = '<path d="M0,608 H540 V960 H0 Z" fill="url(#floor)"/>' + planks + joints
    rug = (f'<ellipse cx="270" cy="690" rx="236" ry="84" {s("#c8b4ff", width=6)}/>'
           '<ellipse cx="270" cy="690" rx="176" ry="56" fill="none" stroke="#e6dcff" stroke-width="10" '
           'stroke-dasharray="20 14"/>')
    toys = (f'<circle cx="470" cy="842" r="22" {s("#ff8a80", width=5)}/>'
            f'<path d="M452,836 Q470,850 488,834 M458,854 Q472,842 486,856" {line_style("#ffffff", 4)}/>'
            f'<path d="M40,880 q20,-30 44,-6 q-6,30 -44,6 z" {s("#fff3a6", width=5)}/>')
    body = ('<rect width="540" height="960" fill="url(#wall)"/>' + wall_dots + window + curtains + shelf + clock
            + frame + baseboard + floor + rug + toys)
    return document((0, 0, 540, 960), 540, 960, body, defs)


def cat_shadow():
    return document((0, 0, 320, 80), 320, 80, '<ellipse cx="160" cy="40" rx="150" ry="32" fill="#5a3a48" opacity="0.28"/>')


def counter_pill():
    """The backing of a currency counter: a cream pill with a soft edge; the icon sits on its left."""
    w, h = 200, 64
    return document((0, 0, w, h), w, h,
                    f'<rect x="4" y="8" width="{w - 8}" height="{h - 10}" rx="{(h - 10) / 2}" fill="{darken("#fff3e0", 0.25)}"/>'
                    f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="{(h - 12) / 2}" {s("#fff8ee", width=5)}/>')


def portrait_frame():
    """A round golden frame around the profile picture."""
    return document((0, 0, 120, 120), 120, 120,
                    f'<circle cx="60" cy="60" r="52" fill="none" stroke="{OUTLINE}" stroke-width="14"/>'
                    '<circle cx="60" cy="60" r="52" fill="none" stroke="#ffd34e" stroke-width="8"/>'
                    + star(100, 98, 16))


def portrait_backing():
    return document((0, 0, 120, 120), 120, 120, '<circle cx="60" cy="60" r="54" fill="#ffe9d6"/>')


def portrait_default():
    """The profile picture before a cat's portrait is known: a paw on cream."""
    return document((0, 0, 120, 120), 120, 120, '<circle cx="60" cy="60" r="54" fill="#ffe9d6"/>' + paw(60, 66, 0.9, "#ffb38a"))


def nav_bar():
    """The bottom navigation's backing: a rounded cream shelf."""
    w, h = 540, 150
    return document((0, 0, w, h), w, h,
                    f'<rect x="-20" y="10" width="{w + 40}" height="{h + 20}" rx="48" fill="{darken("#fff3e0", 0.3)}"/>'
                    f'<rect x="-20" y="4" width="{w + 40}" height="{h + 20}" rx="48" {s("#fff8ee", width=7)}/>'
                    f'<path d="M40,18 H{w - 40}" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.8"/>')


def lock():
    """A small padlock for a screen that is not open yet."""
    return document((0, 0, 96, 96), 96, 96,
                    f'<path d="M30,44 V32 a18,18 0 0 1 36,0 V44" {line_style(width=14)}/>'
                    f'<path d="M30,44 V32 a18,18 0 0 1 36,0 V44" {line_style("#cfd3da", 7)}/>'
                    f'<rect x="18" y="42" width="60" height="44" rx="12" {s("#ffd34e", width=6)}/>'
                    f'<circle cx="48" cy="60" r="6" fill="{OUTLINE}"/><path d="M48,62 V74" {line_style(width=6)}/>')


def badge():
    """A round red notice dot."""
    return document((0, 0, 48, 48), 48, 48, f'<circle cx="24" cy="24" r="18" {s("#ff6f61", width=5)}/>')


def loot_glow():
    return document((0, 0, 96, 96), 96, 96, sparkle(48, 48, 40, "#fff6b0"))


def pencil_symbol():
    return (f'<path d="M48,112 L56,86 L104,38 L122,56 L74,104 Z" {s("#ffd34e", width=6)}/>'
            f'<path d="M96,46 L114,64" {line_style(width=6)}/><path d="M48,112 L56,86 L74,104 Z" {s("#ffe9d6", width=6)}/>')


def copy_symbol():
    return (f'<rect x="42" y="52" width="52" height="62" rx="10" {s("#ffffff", width=6)}/>'
            f'<rect x="66" y="36" width="52" height="62" rx="10" {s("#e6f4ff", width=6)}/>')


def plus_symbol():
    return (f'<path d="M80,44 V116 M44,80 H116" {line_style(width=24)}/>'
            f'<path d="M80,44 V116 M44,80 H116" {line_style("#ffffff", 12)}/>')


def add(pictures):
    """Adds the home screen's pictures to `pictures` (output path -> SVG)."""
    pictures[f"{HOME}/room.png"] = room()
    pictures[f"{HOME}/cat_shadow.png"] = cat_shadow()
    pictures[f"{HOME}/loot_glow.png"] = loot_glow()
    pictures[f"{UI}/counter_pill.png"] = counter_pill()
    pictures[f"{UI}/portrait_frame.png"] = portrait_frame()
    pictures[f"{UI}/portrait_backing.png"] = portrait_backing()
    pictures[f"{UI}/portrait_default.png"] = portrait_default()
    pictures[f"{UI}/nav_bar.png"] = nav_bar()
    pictures[f"{UI}/lock.png"] = lock()
    pictures[f"{UI}/badge.png"] = badge()
    pictures[f"{UI}/button_edit.png"] = square_button(pencil_symbol(), "#8fd3ff")
    pictures[f"{UI}/button_plus.png"] = square_button(plus_symbol(), "#ffb38a")
    pictures[f"{UI}/button_copy.png"] = square_button(copy_symbol(), "#b5e48c")
