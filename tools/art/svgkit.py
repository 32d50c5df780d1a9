"""Small helpers shared by the art generators: colours, the house outline style, documents."""

OUTLINE = "#4b3b47"   # the dark warm outline every picture uses
STROKE = 7            # outline width on a 512-pixel canvas
FONT = "WenQuanYi Micro Hei"


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(c))) for c in rgb)


def mix(a, b, t):
    """Blend colour a towards b by t (0 keeps a, 1 gives b)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#3a2a35", t)


def luminance(c):
    r, g, b = _rgb(c)
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255


def style(fill, stroke=OUTLINE, width=STROKE, extra=""):
    return (f'fill="{fill}" stroke="{stroke}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round" {extra}').strip()


def line_style(colour=OUTLINE, width=STROKE):
    return f'fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


def document(view_box, width, height, body, defs=""):
    x, y, w, h = view_box
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="{x:g} {y:g} {w:g} {h:g}">{d}{body}</svg>\n')


def text(x, y, s, size, fill="#ffffff", stroke=OUTLINE, stroke_width=None, anchor="middle", weight="bold"):
    sw = stroke_width if stroke_width is not None else max(2, size / 7)
    # Placed by its alphabetic baseline, which every renderer agrees on: y is the middle of the text.
    baseline = y + size * 0.36
    common = (f'x="{x:g}" y="{baseline:g}" font-family="{FONT}" font-size="{size:g}" font-weight="{weight}" '
              f'text-anchor="{anchor}"')
    outline = (f'<text {common} fill="{stroke}" stroke="{stroke}" stroke-width="{sw:g}" '
               f'stroke-linejoin="round">{s}</text>') if stroke else ""
    return outline + f'<text {common} fill="{fill}">{s}</text>'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star(cx, cy, r, fill="#ffd75e", width=STROKE * 0.7, inner=0.5):
    return f'<polygon points="{star_points(cx, cy, r, r * inner)}" {style(fill, width=width)}/>'


def sparkle(cx, cy, r, fill="#ffffff"):
    """A four-pointed twinkle."""
    q = r * 0.28
    d = (f"M{cx},{cy - r} Q{cx + q},{cy - q} {cx + r},{cy} Q{cx + q},{cy + q} {cx},{cy + r} "
         f"Q{cx - q},{cy + q} {cx - r},{cy} Q{cx - q},{cy - q} {cx},{cy - r}Z")
    return f'<path d="{d}" fill="{fill}"/>'


def heart_path(cx, cy, s):
    return (f"M{cx},{cy + s * 0.9} C{cx - s * 1.4},{cy} {cx - s * 0.9},{cy - s * 1.1} {cx},{cy - s * 0.45} "
            f"C{cx + s * 0.9},{cy - s * 1.1} {cx + s * 1.4},{cy} {cx},{cy + s * 0.9}Z")


def radial_gradient(gid, inner, outer):
    return (f'<radialGradient id="{gid}" cx="50%" cy="45%" r="60%">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/></radialGradient>')


def linear_gradient(gid, top, bottom, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
