"""Pictures of the cat-care screens: the gift box, its side buttons, the multiplier lights,
the experience and friendship bars and the sparkle of a levelled cat."""

from items import square_button
from drop_items import s
from svgkit import darken, document, heart_path, sparkle

UI = "Resources_moved/UI"


def gift_box(size=256):
    """The box a player packs and drags onto the cat: a pink parcel with a ribbon bow."""
    body = (f'<rect x="34" y="104" width="188" height="128" rx="18" {s("#ff9ec4")}/>'
            f'<rect x="24" y="76" width="208" height="44" rx="14" {s("#ffc2dc")}/>'
            f'<path d="M128,76 V232" stroke="#ffe27a" stroke-width="28"/>'
            f'<path d="M128,76 V232" fill="none" stroke="#4b3b47" stroke-width="5"/>'
            f'<path d="M128,76 C96,30 56,44 70,70 C78,84 108,80 128,76 Z" {s("#ffe27a")}/>'
            f'<path d="M128,76 C160,30 200,44 186,70 C178,84 148,80 128,76 Z" {s("#ffe27a")}/>'
            f'<circle cx="128" cy="76" r="14" {s("#ffd34e")}/>'
            f'<rect x="46" y="120" width="50" height="12" rx="6" fill="#ffffff" opacity="0.5"/>')
    return document((0, 0, size, size), size, size, body)


def gift_button():
    """The home screen's gift-box button."""
    symbol = (f'<rect x="38" y="70" width="84" height="56" rx="8" {s("#fffaf0", 5)}/>'
              f'<rect x="32" y="54" width="96" height="22" rx="6" {s("#ffc2dc", 5)}/>'
              f'<path d="M80,54 V126" stroke="#ff6f91" stroke-width="10"/>'
              f'<path d="M80,54 C66,30 48,36 54,48 C58,56 72,56 80,54 Z" {s("#ffe27a", 4)}/>'
              f'<path d="M80,54 C94,30 112,36 106,48 C102,56 88,56 80,54 Z" {s("#ffe27a", 4)}/>')
    return square_button(symbol, "#ffb38a")


def friendship_button():
    """The home screen's friendship button: a heart with a paw."""
    symbol = (f'<path d="{heart_path(80, 86, 40)}" {s("#ff6f91", 5)}/>'
              f'<circle cx="80" cy="92" r="11" fill="#ffffff"/>'
              f'<circle cx="66" cy="74" r="6" fill="#ffffff"/><circle cx="80" cy="68" r="6" fill="#ffffff"/>'
              f'<circle cx="94" cy="74" r="6" fill="#ffffff"/>')
    return square_button(symbol, "#ffd0dc")


def heart(size=96):
    return document((0, 0, 160, 160), size, size, f'<path d="{heart_path(80, 88, 52)}" {s("#ff6f91", 6)}/>'
                    f'<path d="M46,62 Q52,46 66,46" stroke="#ffffff" stroke-width="8" fill="none" stroke-linecap="round" opacity="0.7"/>')


def light(on, size=48):
    """One multiplier light: a lit yellow bulb or a dim one."""
    fill = "#ffe27a" if on else "#d8cdd2"
    glow = '<circle cx="24" cy="24" r="22" fill="#fff3a6" opacity="0.6"/>' if on else ""
    return document((0, 0, 48, 48), size, size, glow + f'<circle cx="24" cy="24" r="14" {s(fill, 4)}/>'
                    + ('<circle cx="19" cy="19" r="4" fill="#ffffff"/>' if on else ""))


def bar(fill, width=400, height=48):
    """A rounded bar: the track (dim) or the filling (bright)."""
    r = height / 2 - 4
    return document((0, 0, width, height), width, height,
                    f'<rect x="4" y="4" width="{width - 8}" height="{height - 8}" rx="{r}" {s(fill, 4)}/>'
                    f'<rect x="16" y="10" width="{width - 32}" height="8" rx="4" fill="#ffffff" opacity="0.45"/>')


def level_card(width=480, height=240):
    """The backing of the cat level panel: a cream card with a ribbon edge."""
    return document((0, 0, width, height), width, height,
                    f'<rect x="6" y="6" width="{width - 12}" height="{height - 12}" rx="36" {s("#ffd9a8", 6)}/>'
                    f'<rect x="22" y="22" width="{width - 44}" height="{height - 44}" rx="24" fill="#fff8ee" stroke="{darken("#ffd9a8", 0.2)}" stroke-width="3"/>')


def sparkle_particle(size=64):
    return document((0, 0, 64, 64), size, size, sparkle(32, 32, 28, "#fff3a6"))


def pictures():
    """Output path (under the generated assets) to SVG text."""
    return {
        f"{UI}/gift_box.png": gift_box(),
        f"{UI}/side_gift.png": gift_button(),
        f"{UI}/side_friendship.png": friendship_button(),
        f"{UI}/heart.png": heart(),
        f"{UI}/light_on.png": light(True),
        f"{UI}/light_off.png": light(False),
        f"{UI}/bar_track.png": bar("#eadfd6"),
        f"{UI}/bar_exp.png": bar("#8fd3ff"),
        f"{UI}/bar_friendship.png": bar("#ff9ec4"),
        f"{UI}/level_card.png": level_card(),
        f"{UI}/sparkle.png": sparkle_particle(),
    }
