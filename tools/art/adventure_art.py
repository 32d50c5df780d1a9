"""Pictures of the adventure screen and the collection book: the icon of a cat not yet
found, the letter and lock icons, the star badge and the book's paper."""

from items import paw
from svgkit import OUTLINE, darken, document, lighten, line_style, star, style, text

UI = "Resources_moved/UI"


def unknown_cat_icon():
    """A cat not found yet: a soft grey tile with a paw and a question mark."""
    return document((0, 0, 160, 160), 160, 160,
                    f'<rect x="8" y="8" width="144" height="144" rx="34" {style("#e9e2ea", width=6)}/>'
                    + paw(80, 88, 0.9, "#cbbfcc") + text(80, 84, "?", 70, fill="#ffffff", stroke_width=10))


def letter_icon():
    """A sealed envelope with a heart."""
    return document((0, 0, 160, 120), 160, 120,
                    f'<rect x="8" y="10" width="144" height="100" rx="14" {style("#fff6e6", width=6)}/>'
                    f'<path d="M12,18 L80,70 L148,18" {line_style(width=6)}/>'
                    f'<path d="M80,58 C66,44 52,56 62,68 L80,84 L98,68 C108,56 94,44 80,58 Z" {style("#ff8fab", width=5)}/>')


def lock_icon():
    """A small golden padlock."""
    return document((0, 0, 96, 112), 96, 112,
                    f'<path d="M26,52 V36 A22,22 0 0 1 70,36 V52" {line_style(width=10)}/>'
                    f'<path d="M26,52 V36 A22,22 0 0 1 70,36 V52" fill="none" stroke="#d9d2c6" stroke-width="4"/>'
                    f'<rect x="10" y="50" width="76" height="56" rx="12" {style("#ffd34e", width=6)}/>'
                    f'<circle cx="48" cy="74" r="8" fill="{OUTLINE}"/><rect x="45" y="76" width="6" height="16" fill="{OUTLINE}"/>')


def star_badge():
    """The star-rank badge of the cat page."""
    return document((0, 0, 128, 128), 128, 128, star(64, 66, 56, "#ffd75e", width=6))


def book_paper(width=540, height=960):
    """The book's page: warm paper with a stitched margin and faint paws."""
    paws = "".join(paw(x, y, 0.6, "#f3e2c8") for x, y in ((90, 160), (450, 320), (120, 560), (430, 760), (270, 900)))
    return document((0, 0, width, height), width, height,
                    f'<rect width="{width}" height="{height}" fill="#fdf1dc"/>' + paws +
                    f'<rect x="14" y="14" width="{width - 28}" height="{height - 28}" rx="26" fill="none" '
                    f'stroke="{darken("#f5c98a", 0.15)}" stroke-width="5" stroke-dasharray="14 10"/>')


def card_frame():
    """The tile behind one card of the book."""
    return document((0, 0, 156, 228), 156, 228,
                    f'<rect x="6" y="10" width="144" height="214" rx="22" fill="{darken("#f5c98a", 0.3)}"/>'
                    f'<rect x="6" y="6" width="144" height="212" rx="22" {style("#fff8ee", width=5)}/>')


def tab(fill):
    """A tier tab: a rounded tag."""
    return document((0, 0, 120, 64), 120, 64,
                    f'<rect x="4" y="8" width="112" height="52" rx="22" fill="{darken(fill, 0.3)}"/>'
                    f'<rect x="4" y="4" width="112" height="50" rx="22" {style(fill, width=5)}/>'
                    f'<rect x="18" y="12" width="84" height="10" rx="5" fill="#ffffff" opacity="0.45"/>')


def add_pictures(pictures):
    pictures[f"{UI}/cat_icon_unknown.png"] = unknown_cat_icon()
    pictures[f"{UI}/letter.png"] = letter_icon()
    pictures[f"{UI}/letter_lock.png"] = lock_icon()
    pictures[f"{UI}/star_badge.png"] = star_badge()
    pictures[f"{UI}/book_paper.png"] = book_paper()
    pictures[f"{UI}/card_frame.png"] = card_frame()
    pictures[f"{UI}/tab.png"] = tab("#ffe3b0")
    pictures[f"{UI}/tab_selected.png"] = tab(lighten("#ff8f6b", 0.1))
