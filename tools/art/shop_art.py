"""The shop's and the gem store's own pictures: card backgrounds, the sale badge, the amount
buttons, the tab pills and the house advertisement (full-screen poster and banner strip)."""

from cats import figure
from items import gem, pill_button, square_button
from svgkit import OUTLINE, darken, document, lighten, linear_gradient, sparkle, star, style

SHOP = "Resources_moved/寶石商城"
UI = "Resources_moved/UI"

HOUSE_AD_CAT = {"coat": "#fff4e6", "pattern": "calico", "patternColor": "#f0a040", "ear": "round",
                "eye": "#6fb7e8", "tail": "fluffy", "accessory": "bow"}


def card(fill="#fff8ee", edge="#f5c98a", width=500, height=280):
    """A rounded card with a soft rim, for a gift on sale."""
    return document((0, 0, width, height), width, height,
                    f'<rect x="6" y="12" width="{width - 12}" height="{height - 18}" rx="36" fill="{darken(edge, 0.25)}"/>'
                    f'<rect x="6" y="6" width="{width - 12}" height="{height - 18}" rx="36" {style(edge, width=6)}/>'
                    f'<rect x="20" y="20" width="{width - 40}" height="{height - 46}" rx="26" fill="{fill}"/>')


def sale_badge():
    """A ribbon corner for a gift on sale; the discount is written over it in the player's language."""
    return document((0, 0, 160, 96), 160, 96,
                    f'<path d="M10,14 H150 L132,48 L150,82 H10 Z" {style("#ff6f61", width=6)}/>'
                    f'<path d="M22,24 H128" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.45"/>')


def amount_button(symbol):
    bars = {"plus": "M80,50 V110 M50,80 H110", "minus": "M50,80 H110"}[symbol]
    return square_button(f'<path d="{bars}" stroke="{OUTLINE}" stroke-width="24" stroke-linecap="round"/>'
                         f'<path d="{bars}" stroke="#ffffff" stroke-width="11" stroke-linecap="round"/>', "#8fd3ff")


def house_ad():
    """The house advertisement: a poster of the game itself, 480 x 640, its words left to the game."""
    defs = linear_gradient("sky", "#ffd9e4", "#c8b4ff")
    rays = "".join(f'<path d="M240,300 L{240 + 420 * dx},{300 + 420 * dy} L{240 + 420 * ex},{300 + 420 * ey} Z" '
                   f'fill="#ffffff" opacity="0.18"/>'
                   for dx, dy, ex, ey in ((-1, -0.2, -1, -0.6), (-0.5, -1, -0.1, -1), (0.3, -1, 0.7, -1),
                                          (1, -0.5, 1, -0.1), (1, 0.4, 1, 0.8), (-1, 0.5, -1, 0.9)))
    body = (f'<rect x="0" y="0" width="480" height="640" rx="32" fill="url(#sky)"/>' + rays +
            f'<g transform="translate(90,120) scale(0.6)">{figure(HOUSE_AD_CAT, "happy", gid="ad")}</g>' +
            gem(80, 120, 0.45) + gem(400, 200, 0.35, "#ffb3e6") + star(380, 90, 22) + star(110, 260, 16) +
            sparkle(330, 140, 18) + sparkle(140, 80, 14) +
            # A plate the poster's two lines are written on (in the player's language, by the game).
            f'<rect x="28" y="446" width="424" height="160" rx="30" fill="{OUTLINE}" opacity="0.55"/>')
    return document((0, 0, 480, 640), 480, 640, body, defs)


def house_banner():
    """The banner strip of the house advertisement, 640 x 100."""
    defs = linear_gradient("band", "#8fd3ff", "#c8b4ff", vertical=False)
    body = (f'<rect x="4" y="4" width="632" height="92" rx="20" fill="url(#band)" stroke="{OUTLINE}" stroke-width="6"/>' +
            gem(60, 50, 0.32) + star(580, 50, 18))
    return document((0, 0, 640, 100), 640, 100, body, defs)


def tab(fill):
    return pill_button("", fill, 240, 100)


def build():
    """Returns the shop's pictures: a map from output path to SVG text."""
    return {
        f"{SHOP}/card.png": card(),
        f"{SHOP}/card_gem.png": card("#f3f6ff", "#a9c8ff"),
        f"{SHOP}/card_sale.png": card("#fff1f1", "#ffb3a8"),
        f"{SHOP}/sale_badge.png": sale_badge(),
        f"{SHOP}/house_ad.png": house_ad(),
        f"{SHOP}/house_banner.png": house_banner(),
        f"{UI}/button_plus.png": amount_button("plus"),
        f"{UI}/button_minus.png": amount_button("minus"),
        f"{UI}/tab_on.png": tab("#ffd34e"),
        f"{UI}/tab_off.png": tab(lighten("#f5c98a", 0.35)),
    }
