"""Pictures of the reward panel, the summon screen and the turn table."""

import math

from items import frame, gem, paw
from svgkit import OUTLINE, darken, document, lighten, line_style, sparkle, star, style, text

UI = "Resources_moved/UI"


def reward_card_frame():
    """The backdrop of one reward card: a cream tile with a soft top light."""
    return document((0, 0, 200, 256), 200, 256,
                    f'<rect x="8" y="12" width="184" height="238" rx="28" fill="{darken("#f5c98a", 0.3)}"/>'
                    f'<rect x="8" y="6" width="184" height="236" rx="28" {style("#fff8ee", width=6)}/>'
                    f'<rect x="22" y="20" width="156" height="150" rx="20" fill="#ffe9c7"/>'
                    f'<rect x="34" y="28" width="132" height="14" rx="7" fill="#ffffff" opacity="0.6"/>')


def reward_placeholder():
    """The icon of a reward kind without a picture of its own: a wrapped present."""
    return document((0, 0, 256, 256), 256, 256,
                    f'<rect x="48" y="104" width="160" height="120" rx="14" {style("#ff9ec4")}/>'
                    f'<rect x="36" y="78" width="184" height="40" rx="12" {style("#ffb6d2")}/>'
                    f'<rect x="114" y="78" width="28" height="146" fill="#ffd34e" stroke="{OUTLINE}" stroke-width="6"/>'
                    f'<path d="M128,78 C96,40 68,56 84,78 M128,78 C160,40 188,56 172,78" {line_style(width=8)}/>'
                    + sparkle(214, 60, 18, "#fff3a6"))


def glow_rays():
    """Soft rays behind a newly unlocked cat."""
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 14)
        rays.append(f'<path d="M256,256 L{256 + 250 * math.cos(a):.1f},{256 + 250 * math.sin(a):.1f} '
                    f'L{256 + 250 * math.cos(b):.1f},{256 + 250 * math.sin(b):.1f} Z" fill="#fff3a6" opacity="0.55"/>')
    return document((0, 0, 512, 512), 512, 512,
                    '<defs><radialGradient id="glow"><stop offset="0" stop-color="#fffbe0"/>'
                    '<stop offset="1" stop-color="#fffbe0" stop-opacity="0"/></radialGradient></defs>'
                    + "".join(rays) + '<circle cx="256" cy="256" r="170" fill="url(#glow)"/>')


def featured_board(width=500, height=400):
    """The featured-reward board: a lilac card edged in gold, stars in its corners."""
    return document((0, 0, width, height), width, height,
                    f'<rect x="8" y="8" width="{width - 16}" height="{height - 16}" rx="36" {style("#ffd34e", width=8)}/>'
                    f'<rect x="26" y="26" width="{width - 52}" height="{height - 52}" rx="26" fill="#fff8ee" '
                    f'stroke="{darken("#ffd34e", 0.2)}" stroke-width="4"/>'
                    + star(44, 44, 22) + star(width - 44, 44, 22) + star(44, height - 44, 16) + star(width - 44, height - 44, 16))


def reward_row(width=440, height=96):
    """One row of the featured board: a pale band for a reward's picture, name and chance."""
    return document((0, 0, width, height), width, height,
                    f'<rect x="4" y="4" width="{width - 8}" height="{height - 8}" rx="22" fill="#f1e8ff" '
                    f'stroke="#c8b4ff" stroke-width="4"/>')


WHEEL_COLOURS = ["#ff9ec4", "#8fd3ff", "#ffd34e", "#a8e08a", "#c8b4ff", "#ffb38a", "#7fd8ff", "#ffe08a"]


def turn_table_wheel():
    """The prize wheel: eight coloured slices, a gem hub and a pointer at the top."""
    cx = cy = 256
    r = 220
    out = [f'<circle cx="{cx}" cy="{cy}" r="{r + 18}" {style("#ffd34e", width=8)}/>']
    for i, colour in enumerate(WHEEL_COLOURS):
        a0 = math.radians(i * 45 - 90)
        a1 = math.radians((i + 1) * 45 - 90)
        out.append(f'<path d="M{cx},{cy} L{cx + r * math.cos(a0):.1f},{cy + r * math.sin(a0):.1f} '
                   f'A{r},{r} 0 0 1 {cx + r * math.cos(a1):.1f},{cy + r * math.sin(a1):.1f} Z" '
                   f'{style(colour, width=5)}/>')
        am = math.radians(i * 45 + 22.5 - 90)
        out.append(paw(cx + 150 * math.cos(am), cy + 150 * math.sin(am) - 6, 0.5, lighten(colour, 0.6)))
    for i in range(16):
        a = math.radians(i * 22.5)
        out.append(f'<circle cx="{cx + (r + 9) * math.cos(a):.1f}" cy="{cy + (r + 9) * math.sin(a):.1f}" r="6" fill="#fffbe0"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="56" {style("#fff8ee", width=6)}/>')
    out.append(f'<g transform="translate({cx},{cy}) scale(0.35) translate(-128,-128)">{gem()}</g>')
    out.append(f'<path d="M236,0 L276,0 L256,46 Z" {style("#ff6f6f", width=5)}/>')
    return document((0, 0, 512, 512), 512, 512, "".join(out))


def badge(label, fill, mark=""):
    """A round badge (the odds, turn-table and help shortcuts). Words are the screen's text
    labels over it, in the player's language; the art holds at most a symbol (`label`, such as
    "?") or a drawn `mark`."""
    inner = text(80, 80, label, 44) if label else ""
    return document((0, 0, 160, 160), 160, 160,
                    f'<circle cx="80" cy="86" r="68" fill="{darken(fill, 0.3)}"/>'
                    f'<circle cx="80" cy="78" r="68" {style(fill, width=6)}/>'
                    f'<ellipse cx="62" cy="42" rx="26" ry="10" fill="#ffffff" opacity="0.5"/>' + mark + inner)


# The odds badge's mark: a small pie chart, one slice lifted out.
ODDS_MARK = ('<circle cx="80" cy="58" r="24" fill="#ffffff" opacity="0.9"/>'
             '<path d="M80,58 L80,34 A24,24 0 0,1 101,47 Z" fill="#4a8fc4"/>')
# The turn table's mark: a small wheel with its spokes.
WHEEL_MARK = ('<circle cx="80" cy="58" r="24" fill="#ffffff" opacity="0.9"/>'
              '<path d="M80,34 L80,82 M56,58 L104,58 M63,41 L97,75 M97,41 L63,75" stroke="#d9783f" stroke-width="4"/>'
              '<circle cx="80" cy="58" r="5" fill="#d9783f"/>')


def heart_badge():
    """A small heart that holds the friendship level."""
    return document((0, 0, 128, 128), 128, 128,
                    f'<path d="M64,112 C20,84 8,60 12,40 C16,18 42,10 64,34 C86,10 112,18 116,40 C120,60 108,84 64,112 Z" '
                    f'{style("#ff9ec4", width=6)}/><ellipse cx="40" cy="36" rx="12" ry="7" fill="#ffffff" opacity="0.6"/>')


def reveal_card_back():
    """The back of a summon card before it turns: lilac, gold-edged, a paw in the middle."""
    return document((0, 0, 200, 256), 200, 256,
                    f'<rect x="8" y="12" width="184" height="238" rx="28" fill="{darken("#b79ce8", 0.35)}"/>'
                    f'<rect x="8" y="6" width="184" height="236" rx="28" {style("#b79ce8", width=6)}/>'
                    f'<rect x="24" y="22" width="152" height="204" rx="18" fill="none" stroke="#ffd34e" stroke-width="6"/>'
                    + paw(100, 124, 1.3, "#f3eaff") + sparkle(150, 56, 12, "#fff3a6") + sparkle(52, 196, 9, "#fff3a6"))


def red_dot():
    """The mark on a button whose reward can be claimed now."""
    return document((0, 0, 64, 64), 64, 64,
                    '<circle cx="32" cy="33" r="26" fill="#8c1c1c" opacity="0.35"/>'
                    '<circle cx="32" cy="30" r="25" fill="#ff4b4b" stroke="#ffffff" stroke-width="6"/>'
                    '<ellipse cx="24" cy="21" rx="8" ry="5" fill="#ffffff" opacity="0.55"/>')


def toast_pill():
    """The backdrop of a short message over the screen: a dark rounded pill."""
    return document((0, 0, 400, 96), 400, 96,
                    '<rect x="4" y="8" width="392" height="84" rx="42" fill="#2e1f17" opacity="0.35"/>'
                    '<rect x="4" y="4" width="392" height="84" rx="42" fill="#4a3328" opacity="0.92" '
                    'stroke="#ffe9c7" stroke-width="4"/>')


def add_pictures(pictures):
    """Adds this module's pictures to the generator's map of output path to SVG."""
    pictures[f"{UI}/reward_card_frame.png"] = reward_card_frame()
    pictures[f"{UI}/reward_frame.png"] = frame(500, 800)
    pictures[f"{UI}/notice_frame.png"] = frame(460, 420)
    pictures[f"{UI}/reward_placeholder.png"] = reward_placeholder()
    pictures[f"{UI}/reward_glow.png"] = glow_rays()
    pictures[f"{UI}/reveal_card_back.png"] = reveal_card_back()
    pictures[f"{UI}/red_dot.png"] = red_dot()
    pictures[f"{UI}/toast_pill.png"] = toast_pill()
    pictures[f"{UI}/featured_board.png"] = featured_board()
    pictures[f"{UI}/featured_row.png"] = reward_row()
    pictures[f"{UI}/turn_table_wheel.png"] = turn_table_wheel()
    pictures[f"{UI}/heart_badge.png"] = heart_badge()
    pictures[f"{UI}/badge_odds.png"] = badge("", "#8fd3ff", ODDS_MARK)
    pictures[f"{UI}/badge_turn_table.png"] = badge("", "#ffb38a", WHEEL_MARK)
    pictures[f"{UI}/badge_help.png"] = badge("?", "#ffd34e")
