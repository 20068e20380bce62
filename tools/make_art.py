#!/usr/bin/env python3
"""Draws every picture of the winter glasshouse: the 210 room views, the overlays that the
room shows and hides, the 41 item close-ups, the item icons and the interface pieces.

Everything is plain SVG that the game's rasteriser reads (shapes, paths, gradients and
transforms; no text elements, so every clue is drawn with the stroke digits below). The
output is deterministic: running the tool again rewrites the same bytes.

It also writes the map of the rooms that the scene is built from, from the same data that
places the drawings, so a hotspot always sits on what it shows:
    docs/views.tsv       one row per control of a view: view, kind, operation, rectangle
    docs/closeups.tsv    the same for the item close-ups
    docs/overlays.tsv    one row per overlay picture: object, view, picture, layer, role
    docs/design.md       the view, overlay and close-up tables between their marker lines
It refuses content in which a view is missing, a dead end, unreachable from the first or the
same picture as another; a control is smaller than a fingertip (MIN_HIT), reaches into the
canvas's outer strips, or lies under a navigation control; a control that a walkthrough step
needs covers no drawn object of its own, leaves part of it out, or has another control over
it; or an overlay lies over a navigation control. Drawings name the boxes of the objects that
controls act on with mark(); controls given no rectangle are fitted to them.

    python3 tools/make_art.py            # into content/art/ and docs/
    python3 tools/make_art.py OUT_DIR    # pictures under OUT_DIR/art/ instead (docs untouched)
"""
import math
import os
import random
import sys

from written_flags import refusal

# A view panel, in canvas units (the canvas is 1080 x 1920; the panel sits under the top bar
# and above the inventory bar).
W, H = 1080, 1120
OUT = "#2b2233"  # the one outline colour of every drawing
OUTW = 5.0  # outline width at scale 1

# ---------------------------------------------------------------------------------------------
# Palette
# ---------------------------------------------------------------------------------------------
PLASTER = "#e8d6b4"
PLASTER_D = "#d6bf97"
WOOD = "#a0693f"
WOOD_L = "#c08455"
WOOD_D = "#74472b"
WOOD_DD = "#56331f"
BRASS = "#dcae4f"
BRASS_D = "#a97f2e"
IRON = "#58626e"
IRON_L = "#7a8694"
IRON_D = "#3c434d"
TERRA = "#c9694a"
TERRA_D = "#9c4c35"
LEAF = "#5a9a5c"
LEAF_L = "#86c07a"
LEAF_D = "#35704a"
SNOW = "#f3f7fb"
FROST = "#d9ecf6"
ICE = "#b9dcef"
NIGHT = "#1f2c4f"
NIGHT_L = "#3a5687"
STONE = "#746960"
STONE_L = "#8a7f74"
STONE_D = "#51473f"
COAL = "#2c2b31"
CREAM = "#f6ecd6"
PAPER = "#f3e7cb"
INK = "#3b3350"
RED = "#d0513f"
BLUE = "#4b79c9"
YELLOW = "#f0c23b"
WHITE = "#fbf8f0"
GLOW = "#ffd98a"
STARBELL = "#a9c9ff"
TEAL = "#3f8f8c"
FLAME = "#ff9d3b"


def flat(body):
    """Joins drawing parts, however deeply they are nested in lists."""
    if isinstance(body, str):
        return body
    return "".join(flat(b) for b in body)


def fm(v):
    """A number as short as it can be written."""
    if isinstance(v, int):
        return str(v)
    r = round(v, 1)
    if r == int(r):
        return str(int(r))
    return ("%.1f" % r)


# ---------------------------------------------------------------------------------------------
# Drawing context: outlines keep about the same look whatever the scale an object is drawn at.
# ---------------------------------------------------------------------------------------------
_scale = [1.0]
# Where local units land in the picture being drawn: (x offset, y offset, scale), so that a
# mark made deep inside nested placements is recorded in the picture's own units.
_xf = [(0.0, 0.0, 1.0)]
# The marks of the picture being drawn: (name, x, y, w, h) in picture units.
_marks = []


def lw(m=1.0):
    """An outline width of m times the usual, in the current local units."""
    s = _scale[-1]
    return m * OUTW * math.sqrt(s) / s


def unmarked(painter, *args):
    """What `painter` draws, without naming its objects: the marks it makes are dropped."""
    n = len(_marks)
    body = painter(*args)
    del _marks[n:]
    return body


def mark(name, x, y, w, h):
    """Names the box (x, y, w, h) of a drawn object, in local units; draws nothing. The
    controls that act on the object are checked against it, and overlays are laid only on
    the views whose frame it falls in."""
    tx, ty, s = _xf[-1]
    _marks.append((name, tx + s * x, ty + s * y, s * w, s * h))
    return ""


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fm(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def _style(fill, st, sw, op):
    """Fill, and only what differs from the inherited outline (colour OUT, the width of the
    enclosing placement, round joins and caps)."""
    a = {"fill": fill}
    if st == "none":
        a["stroke"] = "none"
    else:
        if st is not None and st != OUT:
            a["stroke"] = st
        if sw is not None:
            a["stroke_width"] = sw
    if op is not None:
        a["opacity"] = op
    return a


def R(x, y, w, h, fill, rx=0, st=None, sw=None, op=None):
    a = _style(fill, st, sw, op)
    if rx:
        a["rx"] = rx
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, **a)


def C(cx, cy, r, fill, st=None, sw=None, op=None):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **_style(fill, st, sw, op))


def E(cx, cy, rx, ry, fill, st=None, sw=None, op=None, rot=None):
    a = _style(fill, st, sw, op)
    if rot:
        a["transform"] = "rotate(%s %s %s)" % (fm(rot), fm(cx), fm(cy))
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **a)


def P(d, fill, st=None, sw=None, op=None):
    return '<path d="%s" %s/>' % (d, attrs(**_style(fill, st, sw, op)))


def pts(points):
    return " ".join("%s,%s" % (fm(x), fm(y)) for x, y in points)


def PG(points, fill, st=None, sw=None, op=None):
    return '<polygon points="%s" %s/>' % (pts(points), attrs(**_style(fill, st, sw, op)))


def L(x1, y1, x2, y2, color=OUT, w=None, op=None):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2,
                                 stroke=None if color == OUT else color, stroke_width=w,
                                 opacity=op)


def PL(points, color=OUT, w=None, op=None, fill="none"):
    return '<polyline points="%s" %s/>' % (pts(points), attrs(
        fill=fill, stroke=None if color == OUT else color, stroke_width=w, opacity=op))


def S(d, color=OUT, w=None, op=None):
    """A stroked path with no fill."""
    return '<path d="%s" %s/>' % (d, attrs(fill="none", stroke=None if color == OUT else color,
                                           stroke_width=w, opacity=op))


def G(body, tf=None, op=None):
    body = flat(body)
    a = attrs(transform=tf, opacity=op)
    return "<g %s>%s</g>" % (a, body) if a else "<g>%s</g>" % body


def place_at(x, y, s, ox, oy, fn, *args, **kw):
    """Draws fn(*args), whose own point (ox, oy) lands on (x, y), scaled by s."""
    return place(x - ox * s, y - oy * s, s, fn, *args, **kw)


def place(x, y, s, fn, *args, **kw):
    """Draws fn(*args) in its own units at (x, y), scaled by s."""
    _scale.append(_scale[-1] * s)
    tx, ty, ps = _xf[-1]
    _xf.append((tx + ps * x, ty + ps * y, ps * s))
    try:
        body = fn(*args, **kw)
    finally:
        _scale.pop()
        _xf.pop()
    _scale.append(_scale[-1] * s)
    width = lw()
    _scale.pop()
    return '<g transform="translate(%s %s) scale(%s)" stroke-width="%s">%s</g>' % (
        fm(x), fm(y), repr_s(s), fm(width) if width >= 1 else "%.2f" % width, flat(body))


def repr_s(s):
    r = round(s, 3)
    return str(int(r)) if r == int(r) else ("%.3f" % r).rstrip("0")


def rot(a, x, y, body):
    return '<g transform="rotate(%s %s %s)">%s</g>' % (fm(a), fm(x), fm(y), flat(body))


def pc(v):
    """A fraction of the shape's box as a percentage (the rasteriser reads bare numbers in
    user units)."""
    return fm(v * 100.0)


class Defs:
    """Gradients of one picture, named in the order they are made."""

    def __init__(self):
        self.items = []

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = "g%d" % len(self.items)
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            fm(o), c, ' stop-opacity="%s"' % fm(a) if a is not None else "") for o, c, a in
            [(t + (None,)) if len(t) == 2 else t for t in stops])
        self.items.append('<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s'
                          '</linearGradient>' % (gid, pc(x1), pc(y1), pc(x2), pc(y2), s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = "g%d" % len(self.items)
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            fm(o), c, ' stop-opacity="%s"' % fm(a) if a is not None else "") for o, c, a in
            [(t + (None,)) if len(t) == 2 else t for t in stops])
        self.items.append('<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">%s'
                          '</radialGradient>' % (gid, pc(cx), pc(cy), pc(r), s))
        return "url(#%s)" % gid

    def render(self):
        return "<defs>%s</defs>" % "".join(self.items) if self.items else ""


# The gradients of the picture being drawn (reset for each file).
D = Defs()


def svg(w, h, body):
    body = flat(body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '%s<g stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round">'
            '%s</g></svg>\n' % (w, h, w, h, D.render(), OUT, fm(OUTW), body))


def vignette(w=W, h=H, strength=0.42):
    g = D.radial([(0.55, "#000000", 0), (1, "#0b0712", strength)], r=0.75)
    return R(0, 0, w, h, g, st="none")


def glow(cx, cy, r, color=GLOW, a=0.55):
    g = D.radial([(0, color, a), (1, color, 0)])
    return C(cx, cy, r, g, st="none")


# ---------------------------------------------------------------------------------------------
# Stroke digits (the rasteriser draws no text): a 60 x 100 box, drawn with round strokes.
# ---------------------------------------------------------------------------------------------
DIGIT_PATHS = {
    0: "M30 6 C6 6 6 94 30 94 C54 94 54 6 30 6 Z",
    1: "M14 24 L34 6 L34 94",
    2: "M8 28 C8 -2 54 0 52 30 C50 52 10 68 8 94 L54 94",
    3: "M8 16 C20 -2 54 2 50 28 C48 44 34 48 24 48 C58 48 58 96 28 94 C18 94 10 90 6 84",
    4: "M42 94 L42 6 L4 68 L56 68",
    5: "M50 6 L14 6 L10 46 C22 36 54 36 53 66 C52 100 14 98 6 86",
    6: "M48 12 C30 -4 8 14 8 56 C8 100 53 100 53 66 C53 34 14 38 9 58",
    7: "M6 6 L54 6 L22 94",
    8: "M30 48 C6 46 7 6 30 6 C53 6 54 46 30 48 C3 50 4 94 30 94 C56 94 57 50 30 48 Z",
    9: "M52 40 C46 64 8 62 8 34 C8 4 52 4 52 38 C52 80 38 98 12 92",
}


def digit(d, x, y, h, color=INK, weight=0.13):
    """Digit d with its top-left at (x, y), h units tall."""
    s = h / 100.0
    return ('<g transform="translate(%s %s) scale(%s)"><path d="%s" fill="none" stroke="%s" '
            'stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/></g>'
            % (fm(x), fm(y), repr_s(s), DIGIT_PATHS[d], color, fm(100 * weight)))


def number(text, cx, y, h, color=INK, weight=0.13, gap=0.18):
    """A row of digits centred on cx."""
    w = h * 0.6
    step = w + h * gap
    total = step * len(text) - h * gap
    x = cx - total / 2
    out = []
    for ch in text:
        out.append(digit(int(ch), x, y, h, color, weight))
        x += step
    return "".join(out)


def tally(n, x, y, h, color=INK, w=None):
    """Tally marks: groups of five struck through."""
    out = []
    w = w if w is not None else h * 0.1
    gap = h * 0.22
    cx = x
    while n > 0:
        k = min(5, n)
        bars = min(4, k)
        for i in range(bars):
            out.append(L(cx + i * gap, y, cx + i * gap, y + h, color, w))
        if k == 5:
            out.append(L(cx - gap * 0.5, y + h * 0.75, cx + gap * 3.5, y + h * 0.2, color, w))
        cx += gap * bars + gap * 1.6
        n -= k
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Symbols, each drawn in a box of about 100 x 100 centred on (0, 0)
# ---------------------------------------------------------------------------------------------
def sym_rose(color=RED):
    """The red five-petal flower."""
    out = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out.append(C(28 * math.cos(a), 28 * math.sin(a), 24, color))
    out.append(C(0, 0, 17, YELLOW))
    return out


def sym_bellflower(color=BLUE):
    """The blue bell, mouth down, with a stem."""
    return [S("M0 -46 C4 -40 4 -34 0 -30", LEAF_D, lw(1.4)),
            P("M-8 -32 C-30 -28 -34 10 -40 30 L-26 24 L-13 34 L0 24 L13 34 L26 24 L40 30 "
              "C34 10 30 -28 8 -32 Z", color),
            C(0, 36, 6, YELLOW)]


def sym_daisy(color=YELLOW):
    """The yellow many-petal flower."""
    out = []
    for i in range(12):
        a = i * 30
        out.append(rot(a, 0, 0, [E(0, -28, 9, 20, color)]))
    out.append(C(0, 0, 15, "#b7742b"))
    return out


def sym_lily(color=WHITE):
    """The white six-pointed star lily."""
    out = []
    for i in range(6):
        out.append(rot(i * 60, 0, 0, [P("M0 0 C-14 -16 -10 -36 0 -46 C10 -36 14 -16 0 0 Z",
                                        color)]))
    out.append(C(0, 0, 9, "#e7a83a"))
    return out


FLOWERS = {"red": sym_rose, "blue": sym_bellflower, "yellow": sym_daisy, "white": sym_lily}


def sym_snowflake(color="#5d8fc0", w=None):
    w = w if w is not None else lw(1.6)
    out = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ca, sa = math.cos(a), math.sin(a)
        out.append(L(0, 0, 44 * ca, 44 * sa, color, w))
        for r, l in ((24, 13), (36, 9)):
            bx, by = r * ca, r * sa
            for side in (-1, 1):
                b = a + side * math.radians(50)
                out.append(L(bx, by, bx + l * math.cos(b), by + l * math.sin(b), color, w))
    return out


def sym_thermometer():
    return [R(-10, -44, 20, 64, WHITE, rx=10), C(0, 30, 16, RED), R(-4, -10, 8, 36, RED,
                                                                    st="none"),
            L(12, -30, 20, -30, OUT, lw(0.8)), L(12, -16, 20, -16, OUT, lw(0.8)),
            L(12, -2, 20, -2, OUT, lw(0.8))]


def sym_drop():
    return [P("M0 -44 C14 -22 30 -4 30 14 C30 32 16 44 0 44 C-16 44 -30 32 -30 14 "
              "C-30 -4 -14 -22 0 -44 Z", "#5aa7e0"),
            P("M-14 14 C-14 24 -8 30 0 32", "none", st=WHITE, sw=lw(1.3))]


def sym_pinwheel():
    out = [L(0, 0, 0, 46, WOOD_D, lw(1.6))]
    cols = [TEAL, YELLOW, TEAL, YELLOW]
    for i in range(4):
        out.append(rot(i * 90, 0, 0, [P("M0 0 L0 -40 C22 -36 28 -18 0 0 Z", cols[i])]))
    out.append(C(0, 0, 5, BRASS))
    return out


def sym_leaf(color=LEAF):
    return [P("M-34 30 C-40 -10 -6 -40 36 -36 C36 6 6 38 -34 30 Z", color),
            S("M-34 30 C-10 6 10 -14 30 -30", LEAF_D, lw(1.2))]


def sym_fish(color="#e58f4a"):
    return [P("M-40 0 C-20 -30 20 -30 30 0 C20 30 -20 30 -40 0 Z", color),
            PG([(26, 0), (46, -20), (46, 20)], color), C(-20, -4, 4, OUT, st="none")]


def sym_bell(color=BRASS):
    return [P("M-6 -38 C-26 -34 -28 -6 -30 18 L-40 28 L40 28 L30 18 C28 -6 26 -34 6 -38 Z",
              color), C(0, 34, 8, color), C(0, -40, 6, color)]


def star_points(cx, cy, r1, r2, n=5, a0=-90):
    out = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(a0 + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sym_star(color=YELLOW):
    return [PG(star_points(0, 0, 44, 19), color)]


def sym_moon(color="#f7e7a6"):
    return [P("M10 -42 C-22 -38 -40 -10 -34 14 C-28 38 2 50 26 40 C0 34 -14 10 -8 -14 "
              "C-4 -30 4 -38 10 -42 Z", color)]


def sym_flame():
    return [P("M0 -46 C18 -22 34 -6 30 16 C26 38 10 46 0 46 C-10 46 -28 38 -30 16 "
              "C-32 -4 -14 -14 0 -46 Z", FLAME),
            P("M0 -6 C8 6 14 16 12 26 C10 36 4 40 0 40 C-4 40 -12 36 -12 26 C-12 14 -4 8 0 -6 Z",
              YELLOW, st="none")]


def sym_starbell(glowing=False):
    """The Starbell: a silver-blue bell whose mouth is a star."""
    out = []
    if glowing:
        out.append(glow(0, 0, 80, "#cfe0ff", 0.7))
    out += [S("M0 -60 C8 -50 6 -42 0 -36", LEAF_D, lw(1.6)),
            P("M-6 -38 C-30 -34 -32 4 -36 24 L-18 18 L0 34 L18 18 L36 24 C32 4 30 -34 6 -38 Z",
              STARBELL),
            P("M-2 -30 C-14 -24 -16 0 -18 14", "none", st=WHITE, sw=lw(1.3)),
            PG(star_points(0, 26, 9, 4), WHITE, sw=lw(0.7))]
    return out


def sym_desk():
    return [R(-40, -8, 80, 14, WOOD_L), R(-36, 6, 8, 34, WOOD_D), R(28, 6, 8, 34, WOOD_D),
            P("M-36 -8 C-36 -40 36 -40 36 -8 Z", WOOD)]


def sym_padlock(color="#4d86d6"):
    return [S("M-18 -6 L-18 -24 C-18 -46 18 -46 18 -24 L18 -6", IRON_L, lw(3)),
            R(-28, -8, 56, 46, color, rx=8), C(0, 10, 6, OUT, st="none"),
            R(-2, 12, 4, 14, OUT, st="none")]


def sym_key(color=BRASS):
    return [C(-26, 0, 16, color), C(-26, 0, 6, "none"),
            R(-12, -5, 52, 10, color, rx=3), R(26, 5, 6, 12, color), R(36, 5, 5, 9, color)]


SYMBOLS = {
    "red": sym_rose, "blue": sym_bellflower, "yellow": sym_daisy, "white": sym_lily,
    "snow": sym_snowflake, "thermo": sym_thermometer, "drop": sym_drop, "wind": sym_pinwheel,
    "leaf": sym_leaf, "fish": sym_fish, "bell": sym_bell, "star": sym_star, "moon": sym_moon,
    "flame": sym_flame, "starbell": sym_starbell, "desk": sym_desk, "padlock": sym_padlock,
    "key": sym_key,
}


def sym(name, x, y, size=100, **kw):
    return place(x, y, size / 100.0, SYMBOLS[name], **kw)


def rng_for(name):
    """A random stream of its own for each drawing, so one change moves nothing else."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))


# ---------------------------------------------------------------------------------------------
# Backdrops of the three places
# ---------------------------------------------------------------------------------------------
def pot_backdrop(seed="pot"):
    """The potting room: warm plaster, a beam, wainscot and floorboards, lit by an oil lamp."""
    wall = D.linear([(0, "#efdfc0"), (1, PLASTER_D)])
    out = [R(0, 0, W, 880, wall, st="none"),
           R(0, 0, W, 66, WOOD_D, st="none"), R(0, 60, W, 10, WOOD_DD, st="none")]
    for x in range(40, W, 240):
        out.append(R(x, 14, 44, 40, WOOD, rx=4, sw=lw(0.8)))
    out += [R(0, 700, W, 180, WOOD, st="none"), R(0, 692, W, 18, WOOD_L, sw=lw(0.8))]
    for x in range(16, W, 180):
        out.append(R(x, 728, 148, 126, "#8e5c36", rx=6, st=WOOD_D, sw=lw(0.8)))
    out.append(R(0, 878, W, 242, WOOD_D, st="none"))
    rows = [878, 926, 980, 1040, 1120]
    for i in range(len(rows) - 1):
        out.append(L(0, rows[i], W, rows[i], WOOD_DD, lw(0.8)))
        off = (i * 170) % 300
        for x in range(off, W, 300):
            out.append(L(x, rows[i], x, rows[i + 1], WOOD_DD, lw(0.6)))
    out.append(glow(540, 60, 640, GLOW, 0.32))
    return out


def glass_backdrop(seed="glass", bars=True):
    """The glass hall: night through iron glazing, snow banked outside, brick plinth, tiles."""
    sky = D.linear([(0, "#17223f"), (1, NIGHT_L)])
    out = [R(0, 0, W, 770, sky, st="none")]
    rnd = rng_for(seed)
    stars = []
    for _ in range(40):
        x, y = rnd.random() * W, rnd.random() * 560
        stars.append('<circle cx="%s" cy="%s" r="%s"/>' % (fm(x), fm(y),
                                                            fm(1.5 + rnd.random() * 2.5)))
    out.append('<g fill="#e9efff" stroke="none" opacity="0.8">%s</g>' % "".join(stars))
    snow = "M0 700 C120 660 220 690 330 670 C460 646 560 690 700 668 C830 650 950 690 1080 664 " \
           "L1080 770 L0 770 Z"
    out.append(P(snow, SNOW, st="none"))
    if bars:
        for x in range(0, W + 1, 180):
            out.append(R(x - 7, 0, 14, 770, IRON_D, st="none"))
        for y in (250, 510):
            out.append(R(0, y - 6, W, 12, IRON_D, st="none"))
        for x in range(0, W, 180):
            out.append(L(x + 20, 10, x + 20, 240, "#ffffff", lw(0.7), op=0.12))
    out += [R(0, 760, W, 124, "#98604a", st="none"), R(0, 756, W, 14, "#b5785c", sw=lw(0.8))]
    for y in range(790, 884, 32):
        off = 0 if (y // 32) % 2 else 40
        out.append(L(0, y, W, y, "#6f4434", lw(0.6)))
        for x in range(off, W, 80):
            out.append(L(x, y - 32 + 14, x, y, "#6f4434", lw(0.6)))
    out.append(R(0, 880, W, 240, "#a9a495", st="none"))
    tiles = []
    for j, y in enumerate(range(880, 1120, 60)):
        for i, x in enumerate(range(0, W, 90)):
            if (i + j) % 2:
                tiles.append('<rect x="%d" y="%d" width="90" height="60"/>' % (x, y))
    out.append('<g fill="#928d7f" stroke="none">%s</g>' % "".join(tiles))
    out.append(L(0, 880, W, 880, OUT, lw(0.8)))
    return out


def cellar_backdrop(seed="cellar"):
    """The cellar: rough stone, flagstones, cold light from the stair."""
    out = [R(0, 0, W, 880, STONE, st="none")]
    rnd = rng_for(seed)
    y = 0
    row = 0
    while y < 880:
        h = 70 + int(rnd.random() * 30)
        x = -int(rnd.random() * 80)
        blocks = []
        while x < W:
            w = 110 + int(rnd.random() * 90)
            shade = [STONE, STONE_L, "#6a5f57", "#7d7268"][int(rnd.random() * 4)]
            blocks.append('<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="%s"/>' % (
                x + 4, y + 4, w - 8, h - 8, shade))
            x += w
        out.append('<g stroke="%s" stroke-width="%s">%s</g>' % (STONE_D, fm(lw(0.8)),
                                                                 "".join(blocks)))
        y += h
        row += 1
    out.append(R(0, 880, W, 240, "#4d443d", st="none"))
    for x in range(-60, W, 220):
        out.append(PG([(x, 880), (x + 200, 880), (x + 240, 1120), (x - 20, 1120)], "#574d45",
                      st="#3a322c", sw=lw(0.8)))
    out.append(L(0, 880, W, 880, OUT, lw(0.8)))
    out.append(R(0, 0, W, H, "#120c16", st="none", op=0.28))
    return out


# ---------------------------------------------------------------------------------------------
# Potting room objects (drawn where they stand on their wall)
# ---------------------------------------------------------------------------------------------
def front_door():
    x, y, w, h = 390, 250, 300, 630
    out = [R(x - 24, y - 24, w + 48, h + 24, WOOD_DD), R(x, y, w, h, WOOD)]
    for i in range(1, 5):
        out.append(L(x + i * w / 5, y + 4, x + i * w / 5, y + h - 4, WOOD_D, lw(0.8)))
    for sy in (y + 150, y + h - 130):
        out.append(R(x, sy, w, 24, IRON))
        for i in range(6):
            out.append(C(x + 20 + i * 52, sy + 12, 4, IRON_L, sw=lw(0.5)))
    out += [C(x + w / 2, y + 88, 62, WOOD_DD), C(x + w / 2, y + 88, 50, NIGHT, st=BRASS,
                                                  sw=lw(2)),
            P("M%d %d C%d %d %d %d %d %d Z" % (x + 100, y + 118, x + 130, y + 96, x + 170,
                                               y + 100, x + 200, y + 118), SNOW, st="none"),
            C(x + 132, y + 70, 3, WHITE, st="none"), C(x + 168, y + 60, 2.5, WHITE, st="none"),
            C(x + 150, y + 84, 2, WHITE, st="none")]
    hx, hy = x + w - 52, y + 330
    out += [mark("door", x, y, w, h), mark("handle", hx - 34, hy - 44, 68, 110),
            R(hx - 16, hy - 40, 32, 80, BRASS_D, rx=8),
            C(hx, hy + 18, 24, "none", st=BRASS, sw=lw(2.6)), C(hx, hy - 16, 7, OUT, st="none")]
    for by in (y + 222, y + h - 196):
        out += [R(x + w - 118, by, 90, 20, IRON_L, rx=4), R(x + w - 96, by - 10, 14, 40, IRON,
                                                           rx=3)]
    out.append(R(x - 34, y + h, w + 68, 16, WOOD_DD))
    # a striped draught snake along the bottom of the door
    out.append(R(x - 10, y + h - 30, w + 20, 34, "#b5785c", rx=17))
    for k in range(8):
        out.append(R(x + 6 + k * 40, y + h - 28, 18, 30, CREAM, st="none", op=0.8))
    return out


def door_ice():
    """Kesi4: the ice that seals the front door until the glasshouse is warm."""
    x, y, w, h = 390, 250, 300, 630
    out = [mark("ice", x - 20, y - 30, w + 40, h - 20)]
    for i in range(12):
        ix = x - 14 + i * 28
        ln = 30 + (i * 37) % 50
        out.append(PG([(ix, y - 26), (ix + 22, y - 26), (ix + 10, y - 26 + ln)], ICE,
                      sw=lw(0.7)))
    for (cx, cy, rx, ry) in ((x + w - 52, y + 330, 70, 90), (x + w - 70, y + 232, 80, 40),
                             (x + w - 70, y + h - 186, 80, 40), (x + 60, y + h - 100, 80, 36),
                             (x + 190, y + h - 90, 100, 34), (x + 30, y + 300, 40, 120)):
        out.append(E(cx, cy, rx, ry, FROST, sw=lw(0.8), op=0.88))
        for k in range(4):
            a = k * 0.8
            out.append(S("M%s %s l%s %s" % (fm(cx), fm(cy), fm(rx * 0.7 * math.cos(a)),
                                           fm(ry * 0.7 * math.sin(a))), "#9cc8e4", lw(0.8)))
    return out


def door_thaw():
    """Drips where the ice was."""
    x, y, w, h = 390, 250, 300, 630
    out = []
    for i, (dx, dy) in enumerate(((w - 52, 380), (w - 80, 260), (w - 60, h - 160), (40, h - 100),
                                  (160, h - 90), (250, 40))):
        out.append(P("M%s %s c6 10 8 16 0 20 c-8 -4 -6 -10 0 -20 z" % (fm(x + dx), fm(y + dy)),
                     "#8fc7ea", sw=lw(0.6)))
    return out


def small_window(x=150, y=260, w=190, h=240):
    out = [R(x - 16, y - 16, w + 32, h + 40, WOOD_D)]
    sky = D.linear([(0, "#162142"), (1, "#3a5380")])
    out.append(R(x, y, w, h, sky, sw=lw(0.8)))
    out += [P("M%d %d C%d %d %d %d %d %d L%d %d L%d %d Z" % (
        x, y + 150, x + 60, y + 120, x + 120, y + 160, x + w, y + 130, x + w, y + h, x, y + h),
        "#dfe8f3", st="none"),
        P("M%d %d C%d %d %d %d %d %d L%d %d L%d %d Z" % (
            x, y + 190, x + 80, y + 170, x + 140, y + 200, x + w, y + 185, x + w, y + h, x, y + h),
            SNOW, st="none"),
        glow(x + 140, y + 150, 22, GLOW, 0.9), C(x + 140, y + 150, 4, GLOW, st="none"),
        C(x + 44, y + 46, 16, "#f7e7a6", st="none")]
    for (fx, fy) in ((x + 6, y + 6), (x + w - 6, y + 6), (x + 6, y + h - 6),
                     (x + w - 6, y + h - 6)):
        out.append(C(fx, fy, 30, FROST, st="none", op=0.7))
    out += [R(x + w / 2 - 6, y, 12, h, WOOD_D, st="none"), R(x, y + h / 2 - 6, w, 12, WOOD_D,
                                                            st="none"),
            R(x, y, w, h, "none"), R(x - 24, y + h + 16, w + 48, 18, WOOD_L),
            P("M%d %d C%d %d %d %d %d %d Z" % (x - 20, y + h + 16, x + 40, y + h, x + 150,
                                               y + h + 4, x + w + 20, y + h + 16), SNOW),
            R(x + w / 2 - 16, y + h / 2 + 12, 32, 14, BRASS, rx=4, sw=lw(0.8))]
    return out


def coat_hooks():
    out = [R(760, 300, 200, 30, WOOD_D, rx=4)]
    for hx in (795, 860, 925):
        out.append(S("M%d 315 L%d 350 C%d 372 %d 372 %d 356" % (hx, hx, hx, hx + 18, hx + 18),
                     BRASS_D, lw(2.2)))
    # Maren's scarf on the first hook; her coat hook is empty.
    out.append(P("M780 346 L812 346 L820 560 L786 560 Z", TEAL))
    for sy in range(380, 560, 40):
        out.append(R(783, sy, 35, 12, CREAM, st="none"))
    out += [PL([(786, 560), (784, 590)], CREAM, lw(1.2)), PL([(800, 560), (800, 594)], CREAM,
                                                             lw(1.2)),
            PL([(814, 560), (816, 590)], CREAM, lw(1.2)), sym("starbell", 801, 520, 28)]
    out.append(P("M905 370 C915 420 950 430 945 470", "none", st=WOOD_DD, sw=lw(0.6)))
    return out


def wall_clock(stopped=True):
    cx, cy = 880, 160
    out = [R(852, 196, 56, 120, WOOD, rx=10), C(cx, 300, 16, BRASS),
           L(cx, 214, cx, 286, BRASS_D, lw(1.4)),
           C(cx, cy, 64, WOOD), C(cx, cy, 52, CREAM)]
    for i in range(12):
        a = math.radians(i * 30)
        out.append(L(cx + 44 * math.sin(a), cy - 44 * math.cos(a), cx + 50 * math.sin(a),
                     cy - 50 * math.cos(a), OUT, lw(1.4 if i % 3 == 0 else 0.8)))
    ha, ma = math.radians(350), math.radians(240)
    out += [L(cx, cy, cx + 28 * math.sin(ha), cy - 28 * math.cos(ha), OUT, lw(2)),
            L(cx, cy, cx + 42 * math.sin(ma), cy - 42 * math.cos(ma), OUT, lw(1.4)),
            C(cx, cy, 5, OUT, st="none")]
    return out


def umbrella_stand():
    out = [L(215, 560, 205, 720, WOOD_DD, lw(2.4)),
           P("M196 548 C200 520 236 520 236 540 C236 552 222 556 216 548", "none",
             st=WOOD_DD, sw=lw(2.4)),
           P("M238 520 L262 720 L222 720 Z", "#7a4b6b"), L(240, 505, 240, 522, OUT, lw(1.5)),
           R(190, 700, 84, 180, TEAL, rx=10), R(186, 700, 92, 18, "#2f6e6c", rx=6),
           L(200, 740, 264, 740, "#2f6e6c", lw(0.8)), L(200, 840, 264, 840, "#2f6e6c",
                                                         lw(0.8))]
    return out


def doormat(prints=True):
    out = [PG([(400, 898), (680, 898), (704, 966), (376, 966)], "#8a6d3b"),
           PG([(418, 908), (662, 908), (680, 956), (400, 956)], "none", st="#b08a4c",
              sw=lw(0.8))]
    # the player's small boots
    out += [P("M724 860 L760 860 L762 928 L800 930 C812 932 812 952 800 952 L724 952 Z", RED),
            P("M790 850 L826 850 L828 920 L866 922 C878 924 878 944 866 944 L790 944 Z", RED),
            R(722, 856, 40, 10, "#a63a2c", st="none"), R(788, 846, 40, 10, "#a63a2c", st="none")]
    if prints:
        for i, (px, py) in enumerate(((470, 1000), (560, 1030), (520, 1070), (610, 1095))):
            out.append(E(px, py, 16, 26, "#c9a27a", st="none", op=0.7))
    return out


def light_switch():
    return [R(742, 640, 44, 62, CREAM, rx=6), R(756, 654, 16, 24, IRON_L, rx=4)]


def potting_lamp(y=0):
    return [L(540, 66, 540, 120, OUT, lw(1.2)), P("M496 120 L584 120 L570 150 L510 150 Z", BRASS),
            glow(540, 170, 90, GLOW, 0.7), E(540, 168, 26, 22, "#fff3c9", op=0.95),
            R(520, 182, 40, 14, BRASS_D, rx=4)]


def wall_north(ice=True):
    out = pot_backdrop("n") + [small_window()] + front_door() + coat_hooks() + wall_clock() + \
        umbrella_stand() + doormat() + light_switch() + potting_lamp()
    return out


def blob(cx, cy, rx, ry, seed, fill=FROST, op=0.88, st=None, n=9):
    """An irregular rounded patch (frost, ice, soot)."""
    rnd = rng_for(seed)
    p = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 0.75 + rnd.random() * 0.35
        p.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = "M%s %s " % (fm((p[0][0] + p[-1][0]) / 2), fm((p[0][1] + p[-1][1]) / 2))
    for i in range(n):
        x1, y1 = p[i]
        x2, y2 = p[(i + 1) % n]
        d += "Q%s %s %s %s " % (fm(x1), fm(y1), fm((x1 + x2) / 2), fm((y1 + y2) / 2))
    return P(d + "Z", fill, st=st if st is not None else "#9cc8e4", sw=lw(0.8), op=op)


def frost_ferns(cx, cy, r, seed, color="#a9d2ea", a0=0.0, a1=360.0):
    """Frost feathers growing from a point, between angles a0 and a1 (degrees)."""
    rnd = rng_for(seed)
    out = []
    for i in range(5):
        a = math.radians(a0 + rnd.random() * (a1 - a0))
        ln = r * (0.5 + rnd.random() * 0.5)
        ex, ey = cx + ln * math.cos(a), cy + ln * math.sin(a)
        out.append(L(cx, cy, ex, ey, color, lw(0.8)))
        for k in range(1, 4):
            t = k / 4.0
            bx, by = cx + (ex - cx) * t, cy + (ey - cy) * t
            for side in (-1, 1):
                b = a + side * 0.7
                out.append(L(bx, by, bx + 0.25 * ln * math.cos(b), by + 0.25 * ln * math.sin(b),
                             color, lw(0.6)))
    return out


# --- east wall: the workbench ----------------------------------------------------------------
LOCKER = (140, 140, 260, 290)
LOCK2_SYMBOLS = ["red", "yellow", "blue", "white"]


def locker(open_=False, lantern=True, inner=None):
    x, y, w, h = LOCKER
    col, col_d = "#6f8f86", "#55736b"
    out = [mark("locker", x - 8, y - 8, w + 16, h + 16), R(x - 8, y - 8, w + 16, h + 16, col_d,
                                                           rx=10)]
    if not open_:
        out.append(R(x, y, w, h, col, rx=8))
        for i in range(5):
            out.append(R(x + 30, y + 24 + i * 14, 80, 6, col_d, rx=3, st="none"))
        px, py = x + 40, y + 140
        out.append(R(px, py, 180, 110, BRASS, rx=10))
        for i, s in enumerate(LOCK2_SYMBOLS):
            cx = px + 27 + i * 42
            out += [sym(s, cx, py + 26, 30), R(cx - 15, py + 48, 30, 44, CREAM, rx=4,
                                               sw=lw(0.8))]
        out.append(C(x + w - 24, y + h / 2, 9, IRON_L))
        return out
    out += [R(x, y, w, h, "#2d3a37", rx=8), R(x + 10, y + 210, w - 20, 12, "#7a968e", sw=lw(0.8)),
            R(x + 30, y + 40, 60, 30, "#8c7b5e", rx=4), R(x + 170, y + 30, 60, 40, "#b8a27a", rx=4)]
    # a wooden crate on the shelf; the lantern is inside it
    cx, cy = x + w / 2, y + 150
    out.append(mark("crate", cx - 84, cy - 110, 168, 170))
    if inner is None:
        # the crate as it was left, its lid standing open; what lies inside is below its rim
        out += [PG([(cx - 84, cy - 40), (cx + 84, cy - 40), (cx + 70, cy - 110),
                    (cx - 70, cy - 110)], WOOD),
                L(cx - 60, cy - 90, cx + 60, cy - 90, WOOD_D, lw(0.7)),
                R(cx - 80, cy - 50, 160, 14, "#3b2417", st="none"),
                R(cx - 80, cy - 38, 160, 98, WOOD_L, rx=4),
                L(cx - 80, cy - 10, cx + 80, cy - 10, WOOD_D, lw(0.7)),
                L(cx - 80, cy + 24, cx + 80, cy + 24, WOOD_D, lw(0.7))]
    else:
        out += [R(cx - 80, cy - 40, 160, 100, "#3b2417", rx=4),
                R(cx - 80, cy + 20, 160, 40, WOOD_L, sw=lw(0.7)),
                PG([(cx - 84, cy - 50), (cx + 84, cy - 50), (cx + 70, cy - 110),
                    (cx - 70, cy - 110)], WOOD)]
        if inner == "with":
            out.append(place(cx, cy - 4, 0.34, item_lantern_shape))
    out.append(PG([(x - 4, y), (x - 120, y + 30), (x - 120, y + h - 30), (x - 4, y + h)], col))
    return out


def tool_rack():
    x, y, w, h = 450, 180, 160, 250
    out = [R(x, y, w, h, WOOD_L, rx=6)]
    for j in range(6):
        for i in range(4):
            out.append(C(x + 22 + i * 38, y + 20 + j * 40, 3, WOOD_D, st="none"))
    out += [L(x + 40, y + 30, x + 40, y + 130, WOOD_D, lw(2)),
            P("M%d %d L%d %d L%d %d Z" % (x + 28, y + 130, x + 52, y + 130, x + 40, y + 200),
              IRON_L),
            L(x + 80, y + 30, x + 80, y + 120, WOOD_D, lw(2))]
    for k in range(3):
        out.append(L(x + 70 + k * 10, y + 120, x + 70 + k * 10, y + 180, IRON_L, lw(1.5)))
    out += [C(x + 118, y + 60, 14, "none", st=RED, sw=lw(1.8)),
            C(x + 136, y + 60, 14, "none", st=RED, sw=lw(1.8)),
            PG([(x + 124, y + 70), (x + 132, y + 70), (x + 150, y + 170), (x + 106, y + 170)],
               IRON_L),
            P("M%d %d C%d %d %d %d %d %d L%d %d L%d %d Z" % (
                x + 96, y + 190, x + 96, y + 170, x + 150, y + 170, x + 150, y + 190, x + 146,
                y + 240, x + 100, y + 240), "#c9a06a")]
    return out


def shelf_east():
    out = [R(650, 320, 300, 18, WOOD_D), PG([(670, 338), (690, 338), (670, 380)], WOOD_D),
           PG([(930, 338), (910, 338), (930, 380)], WOOD_D)]
    for i in range(3):
        out.append(R(670, 300 - i * 22, 150, 22, "#b98a5a" if i % 2 else "#a87a4c", sw=lw(0.8)))
        for k in range(6):
            out.append(C(685 + k * 24, 306 - i * 22, 4, LEAF_D, st="none"))
    out.append(R(700, 290, 40, 14, CREAM, rx=2, sw=lw(0.6)))
    out += [R(860, 262, 70, 58, "#d8c08f", rx=10)]
    for k in range(5):
        out.append(L(862, 272 + k * 10, 928, 272 + k * 10, "#a88e5f", lw(0.7)))
    out.append(S("M895 320 C900 346 930 350 940 372", "#d8c08f", lw(1.5)))
    return out


def workbench():
    out = [R(140, 650, 28, 232, WOOD_D), R(912, 650, 28, 232, WOOD_D), R(520, 650, 24, 232, WOOD_D),
           R(130, 650, 820, 44, WOOD), R(110, 620, 860, 34, WOOD_L)]
    # buckets and a watering can under the bench
    out += [PG([(180, 760), (270, 760), (260, 878), (190, 878)], "#a7b4bd"),
            E(225, 760, 45, 10, "#c9d3da"), PG([(300, 780), (380, 780), (372, 878), (308, 878)],
                                               "#a7b4bd"),
            E(340, 780, 40, 9, "#c9d3da"), S("M190 770 C200 720 250 720 262 770", IRON_D, lw(1))]
    return out


SEEDBOX = (160, 540, 310, 80)


def seed_box(key_in_groove=True, lid_open=False, crank=True):
    x, y, w, h = SEEDBOX
    out = [mark("seedbox", x - 4, y + 6, w + 8, h - 6),
           R(x, y + 20, w, h - 20, WOOD), L(x, y + 44, x + w, y + 44, WOOD_D, lw(0.6)),
           sym("leaf", x + 60, y + 62, 26), sym("red", x + 110, y + 62, 24),
           sym("blue", x + 160, y + 62, 24)]
    if lid_open:
        # the box's back rim where the lid lay, so the open box covers all of the shut one
        out += [R(x + 8, y + 6, 200, 20, WOOD_D, rx=4),
                R(x + 6, y + 18, 200, 26, "#4a2e1d", sw=lw(0.6)),
                R(x + 10, y + 38, 192, 6, "#6b4430", st="none")]
        if crank:
            out.append(place(x + 100, y + 30, 0.5, lambda: [mark("crank", -88, -20, 210, 40),
                                                             rot(-4, 0, 0, [
                R(-86, -8, 20, 16, IRON_D, sw=lw(0.8)), R(-70, -6, 120, 12, IRON, rx=4),
                R(40, -6, 50, 12, IRON, rx=4), R(80, -14, 40, 28, "#c98b4e", rx=12)])]))
        out += [mark("lid", x + 204, y + 6, w + 10, 20), R(x + 204, y + 6, w + 10, 20, WOOD_L,
                                                           rx=4)]
        out.append(C(x + 204 + w - 8, y + 16, 7, BRASS, sw=lw(0.6)))
    else:
        out += [mark("lid", x - 4, y + 6, w + 8, 20), mark("knob", x + w - 30, y + 4, 24, 24),
                R(x - 4, y + 6, w + 8, 20, WOOD_L, rx=4), L(x, y + 16, x + w - 40, y + 16,
                                                           WOOD_D, lw(0.6)),
                C(x + w - 18, y + 16, 7, BRASS, sw=lw(0.6))]
        if key_in_groove:
            out.append(place(x + 76, y + 12, 0.3, item_winding_key_shape, -8))
    return out


MUSICBOX = (620, 500, 180, 120)


def music_box(wound=False):
    x, y, w, h = MUSICBOX
    out = [mark("musicbox", x - 4, y - 6, w + 40, h + 12), mark("stem", x + w, y + 66, 30, 24),
           mark("lever", x + w / 2 - 14, y + h - 6, 28, 12),
           R(x, y + 40, w, h - 40, "#8d4f3c", rx=6),
           P("M%d %d C%d %d %d %d %d %d Z" % (x - 4, y + 44, x + 10, y - 6, x + w - 10, y - 6,
                                              x + w + 4, y + 44), "#a45e47"),
           R(x + 10, y + 58, w - 20, 50, "#7a4333", rx=4, sw=lw(0.7)),
           sym("starbell", x + w / 2, y + 22, 30)]
    for i in range(7):
        a = math.radians(-90 + i * 360 / 7)
        out.append(C(x + w / 2 + 28 * math.cos(a), y + 82 + 14 * math.sin(a), 5, YELLOW,
                     sw=lw(0.5)))
    # winding stem on the side and the play lever in front
    out += [R(x + w, y + 70, 14, 16, BRASS_D, sw=lw(0.6)), C(x + w + 18, y + 78, 9, BRASS,
                                                             sw=lw(0.6)),
            C(x + w + 18, y + 78, 3, OUT, st="none"),
            R(x + w / 2 - 14, y + h - 6, 28, 12, IRON_L, rx=4, sw=lw(0.6))]
    if wound:
        out += [L(x + 24, y + 40, x + 24, y + 6, BRASS_D, lw(1)), PG([(x + 24, y + 6),
                                                                      (x + 48, y + 14),
                                                                      (x + 24, y + 22)], YELLOW,
                                                                     sw=lw(0.6))]
    return out


def frozen_pots():
    return [place(-40, 290, 1, _frozen_pots)]


def _frozen_pots():
    out = []
    for i, px in enumerate((840, 880, 922)):
        out += [PG([(px - 22, 576), (px + 22, 576), (px + 16, 620), (px - 16, 620)], TERRA),
                R(px - 25, 568, 50, 12, TERRA_D, rx=3, sw=lw(0.6))]
        for k in range(3):
            a = -0.9 + k * 0.9
            out.append(S("M%d 568 q%s -20 %s -34" % (px, fm(8 * math.sin(a)), fm(16 * math.sin(a))),
                         "#7ea98a", lw(1.2)))
            out.append(E(px + 16 * math.sin(a), 536, 7, 4, "#c7dfe8", sw=lw(0.5)))
    out += [L(900, 600, 905, 540, "#b89b6d", lw(0.9)), R(896, 528, 20, 14, CREAM, sw=lw(0.5))]
    return out


def soil_sack():
    return [P("M600 880 L610 790 C606 770 620 760 640 764 L720 764 C740 760 754 770 750 790 "
              "L760 880 Z", "#b59567"),
            P("M620 770 C640 750 720 750 740 770", "none", st="#8a6b43", sw=lw(1)),
            sym("leaf", 680, 830, 44)]


def wall_east(key_in_groove=False, lid_open=False, crank=True, locker_open=False, inner=None,
              wound=False):
    return (pot_backdrop("e") + locker(locker_open, True, inner) + tool_rack() + shelf_east() +
            workbench() + seed_box(key_in_groove, lid_open, crank) + music_box(wound) +
            frozen_pots() + soil_sack())


# ---------------------------------------------------------------------------------------------
# The ten items, each drawn centred on (0, 0) within about 180 x 180
# ---------------------------------------------------------------------------------------------
def item_brass_key_shape(tag=True):
    out = [mark("brasskey", -86, -84 if tag else -20, 170, 126 if tag else 62)]
    if tag:
        out += [S("M-66 -20 C-80 -50 -60 -70 -40 -66", "#b89b6d", lw(1.2)),
                PG([(-40, -80), (10, -80), (22, -64), (10, -48), (-40, -48)], "#e9dcc0"),
                C(14, -64, 4, OUT, st="none"), place(-16, -64, 0.2, sym_desk)]
    out += [C(-56, 10, 30, BRASS), C(-56, 10, 12, CREAM), R(-28, 2, 110, 16, BRASS, rx=4),
            R(52, 18, 10, 24, BRASS), R(70, 18, 10, 16, BRASS), R(36, 18, 8, 12, BRASS),
            L(-20, 6, 76, 6, "#f5d98f", lw(0.8))]
    return out


def item_blue_key_shape():
    blue, blue_l = "#5d97e6", "#a9cbff"
    return [mark("bluekey", -88, -36, 176, 73), C(-52, 0, 36, blue, op=0.92), C(-52, 0, 14, "#e6f0ff"),
            PG(star_points(-52, 0, 12, 5), blue_l, sw=lw(0.6)),
            R(-18, -9, 104, 18, blue, rx=5, op=0.92), R(56, 9, 12, 28, blue, op=0.92),
            R(74, 9, 12, 20, blue, op=0.92), R(38, 9, 10, 14, blue, op=0.92),
            L(-12, -3, 80, -3, WHITE, lw(1), op=0.7),
            P("M-76 -14 C-70 -28 -54 -34 -42 -30", "none", st=WHITE, sw=lw(1.2))]


def item_magnifier_shape():
    lens = D.radial([(0, "#f2fbff"), (1, "#a8d4ec")])
    return [mark("magnifier", -74, -74, 170, 170), L(36, 36, 88, 88, WOOD_D, lw(5.5)), L(36, 36, 88, 88, WOOD, lw(3.5)),
            C(-10, -10, 64, BRASS), C(-10, -10, 52, lens),
            P("M-44 -24 C-40 -44 -24 -56 -6 -56", "none", st=WHITE, sw=lw(2)),
            place(74, 74, 0.16, sym_leaf)]


def item_winding_key_shape(angle=0):
    body = [R(-6, -10, 70, 20, BRASS, rx=4), R(56, -14, 24, 28, BRASS_D, rx=3),
            R(64, -6, 10, 12, OUT, st="none"),
            P("M-6 0 C-30 -60 -80 -70 -86 -30 C-90 -6 -50 0 -6 0 Z", BRASS),
            P("M-6 0 C-30 60 -80 70 -86 30 C-90 6 -50 0 -6 0 Z", BRASS),
            C(-6, 0, 10, BRASS_D), place(-50, -28, 0.2, sym_rose), place(-50, 28, 0.2, sym_rose)]
    return [mark("windkey", -90, -70, 170, 140), rot(angle, 0, 0, body)]


def item_lantern_shape(lit=True):
    out = [mark("lantern", -58, -126, 116, 220),
           S("M-30 -96 C-30 -130 30 -130 30 -96", IRON_D, lw(2.2)),
           R(-44, -100, 88, 20, BRASS_D, rx=6), PG([(-40, -80), (40, -80), (50, 70), (-50, 70)],
                                                   "#fff4d0" if lit else "#c9d6de")]
    if lit:
        out += [glow(0, -4, 60, GLOW, 0.9), place(0, -2, 0.55, sym_flame)]
    out += [L(-40, -80, -50, 70, BRASS_D, lw(2.2)), L(40, -80, 50, 70, BRASS_D, lw(2.2)),
            L(0, -80, 0, 70, BRASS_D, lw(1.2), op=0.6),
            R(-58, 66, 116, 28, BRASS, rx=6), C(58, 80, 8, BRASS_D)]
    return out


def item_key_blade_shape():
    silver, silver_d = "#c7ced6", "#8e98a3"
    out = [mark("blade", -92, -12, 142, 52), R(-80, -12, 130, 24, silver, rx=5),
           R(-92, -8, 16, 16, silver_d, rx=3)]
    for i in range(5):
        out.append(L(-90 + i * 3, -8, -90 + i * 3, 8, OUT, lw(0.6)))
    out += [PG([(10, 12), (24, 12), (24, 40), (34, 40), (34, 12), (50, 12), (50, 30), (10, 30)],
               silver), L(-74, -4, 44, -4, WHITE, lw(1), op=0.7)]
    return out


def item_key_bow_shape():
    silver, silver_d = "#c7ced6", "#8e98a3"
    return [mark("bow", -70, -50, 158, 100), C(-20, 0, 50, silver), C(-20, 0, 30, "#2f3a55"),
            PG(star_points(-20, 0, 24, 10), YELLOW, sw=lw(0.8)),
            R(28, -14, 50, 28, silver_d, rx=6), C(78, 0, 10, OUT, st="none")]


def item_crank_shape():
    return [mark("crank", -86, -12, 152, 120), R(-86, -12, 20, 24, IRON_D, sw=lw(0.8)), R(-70, -8, 120, 16, IRON, rx=4),
            R(40, -8, 16, 60, IRON, rx=4), R(30, 48, 36, 60, "#c98b4e", rx=14),
            L(-60, -3, 40, -3, IRON_L, lw(1))]


def item_coal_sack_shape():
    return [mark("sack", -70, -98, 140, 188), P("M-70 90 L-60 -40 C-70 -60 -50 -80 -20 -70 L20 -70 C50 -80 70 -60 60 -40 L70 90 Z",
              "#8c7654"),
            S("M-46 -64 C-20 -48 20 -48 46 -64", "#5f4d33", lw(1.4)),
            L(-36, -72, 36, -72, "#c9b28a", lw(2.6)),
            C(-20, -84, 14, COAL), C(6, -88, 12, COAL), C(26, -80, 10, COAL),
            place(0, 20, 0.6, sym_flame)]


def item_journal_key_shape():
    return [mark("journalkey", -96, -40, 200, 80), place(-40, 0, 0.8, item_key_bow_shape), place(64, 0, 0.8, item_key_blade_shape)]


def item_journal_shape(locked=True):
    out = [mark("journal", -86, -100, 190, 200),
           R(-86, -100, 172, 200, "#315a7a", rx=10), R(-86, -100, 22, 200, "#24455f", rx=6),
           R(-58, -88, 132, 176, "none", rx=8, st="#6f97b8", sw=lw(0.8)),
           place(6, -30, 0.55, sym_starbell), R(82, -96, 6, 192, CREAM, st="none")]
    if locked:
        out += [mark("starlock", 60, -20, 44, 48), R(60, -20, 44, 48, BRASS),
                PG(star_points(82, 4, 14, 6), OUT, st="none")]
    else:
        out += [R(86, -20, 30, 48, BRASS), R(60, -14, 24, 36, BRASS_D)]
    return out


ITEM_SHAPES = {
    "1a": lambda: item_brass_key_shape(), "1b": item_blue_key_shape, "2": item_magnifier_shape,
    "3": lambda: item_winding_key_shape(-20), "4": item_lantern_shape, "5": item_key_blade_shape,
    "6": item_key_bow_shape, "7": lambda: rot(-30, 0, 0, item_crank_shape()),
    "8": item_coal_sack_shape, "9": lambda: place(0, 0, 0.85, item_journal_key_shape),
    "10a": lambda: item_journal_shape(True), "10b": lambda: item_journal_shape(False),
}


# --- south wall: Maren's desk, the seed cabinet, the note and the weather box -----------------
# The desk is drawn this far right of its own numbers, clear of the left arrow.
DESK_DX = 50


def rolltop_desk(state="closed", mug=True):
    """state: closed, opening (the brass key in the lock, the roll-top just up), open."""
    return [place(DESK_DX, 0, 1, _rolltop_desk, state, mug)]


def _rolltop_desk(state, mug):
    out = [mark("desk", 120, 400, 420, 480), R(130, 640, 400, 240, WOOD),
           R(146, 880, 24, 0, WOOD_D)]
    for col in (0, 1):
        for row in range(3):
            dx, dy = 150 + col * 200, 656 + row * 72
            out += [R(dx, dy, 160, 60, WOOD_L, rx=4, sw=lw(0.8)), C(dx + 80, dy + 30, 6, BRASS,
                                                                    sw=lw(0.5))]
    out += [P("M140 620 L140 470 C140 420 200 400 260 400 L400 400 C470 400 520 430 520 470 "
              "L520 620 Z", WOOD_D)]
    if state == "closed":
        out.append(P("M156 620 L156 480 C156 440 210 420 262 420 L398 420 C456 420 504 444 504 "
                     "480 L504 620 Z", WOOD_L))
        for k in range(10):
            yy = 440 + k * 18
            out.append(L(160, yy, 500, yy, WOOD_D, lw(0.6)))
        out += [mark("keyhole", 312, 592, 36, 30), R(316, 596, 28, 22, BRASS, rx=4, sw=lw(0.7)),
                C(330, 604, 3.5, OUT, st="none"), R(328, 604, 4, 9, OUT, st="none")]
    else:
        out += [P("M156 470 C156 440 210 420 262 420 L398 420 C456 420 504 444 504 470 Z",
                  WOOD_L), R(156, 470, 348, 150, "#4c2f1d", st="none")]
        for k in range(4):
            out.append(L(160, 430 + k * 10, 500, 430 + k * 10, WOOD_D, lw(0.5)))
        for i in range(5):
            out.append(R(166 + i * 66, 480, 60, 60, "#5e3b25", sw=lw(0.7)))
            if i in (0, 3):
                out.append(R(176 + i * 66, 494, 40, 40, PAPER, sw=lw(0.5)))
                out.append(place(196 + i * 66, 510, 0.09, sym_snowflake))
            if i == 1:
                out.append(R(176 + i * 66, 500, 12, 34, RED, sw=lw(0.4)))
                out.append(R(190 + i * 66, 504, 12, 30, BLUE, sw=lw(0.4)))
        out += [mark("smalldrawer", 270, 556, 120, 52), R(270, 556, 120, 52, WOOD_L, rx=4),
                C(330, 582, 7, BRASS, sw=lw(0.6))]
        if state == "opening":
            out += [R(316, 596, 28, 22, BRASS, rx=4, sw=lw(0.7)),
                    place(330, 612, 0.3, item_brass_key_shape, False)]
    out += [R(120, 618, 420, 26, WOOD_L)]
    if mug:
        out += [R(470, 576, 40, 44, "#e6e1d3", rx=6), S("M510 586 C526 586 526 606 510 606",
                                                         "#e6e1d3", lw(1.5))]
    out += [R(168, 598, 30, 22, INK, rx=6), L(194, 596, 214, 560, "#f0ead8", lw(1.2))]
    return out


BOOKSHELF = (40, 330, 140, 16)  # a little wall shelf left of the note, Maren's books on it


def book_shelf():
    x, y, w, h = BOOKSHELF
    out = [mark("books", x, y - 66, w, h + 66), R(x, y, w, h, WOOD_D),
           PG([(x + 16, y + h), (x + 32, y + h), (x + 16, y + h + 30)], WOOD_D),
           PG([(x + w - 16, y + h), (x + w - 32, y + h), (x + w - 16, y + h + 30)], WOOD_D)]
    bx = x + 8
    for bw, bh, c in ((22, 56, RED), (26, 64, TEAL), (20, 50, YELLOW), (28, 60, "#7a4b6b"),
                      (24, 54, LEAF)):
        out.append(R(bx, y - bh, bw, bh, c, rx=2))
        bx += bw + 2
    return out


CABINET = (600, 300, 300, 580)
SEAL_DRAWER = (1, 3)  # column, row of the drawer Maren sealed


def cabinet_drawer_rect(col, row):
    x, y, w, h = CABINET
    return (x + 14 + col * 68, y + 60 + row * 84, 64, 78)


def seed_cabinet(sealed=True, drawer_out=False, blade=True, interior=True):
    x, y, w, h = CABINET
    out = [mark("cabinet", x - 4, y - 20, w + 8, h + 20), R(x, y, w, h, WOOD_D, rx=6),
           R(x - 10, y - 20, w + 20, 30, WOOD, rx=6), sym("star", x + w / 2, y - 36, 34)]
    for col in range(4):
        for row in range(6):
            dx, dy, dw, dh = cabinet_drawer_rect(col, row)
            if drawer_out and (col, row) == SEAL_DRAWER:
                out.append(R(dx, dy, dw, dh, "#2a1a10", sw=lw(0.7)))
                continue
            out += [R(dx, dy, dw, dh, WOOD_L, rx=4, sw=lw(0.7)),
                    R(dx + 14, dy + 14, dw - 28, 14, CREAM, rx=2, sw=lw(0.5)),
                    C(dx + dw / 2, dy + 50, 5, BRASS, sw=lw(0.5))]
            if (col, row) == SEAL_DRAWER and sealed:
                out += wax_seal(dx, dy, dw, dh)
    if drawer_out:
        dx, dy, dw, dh = cabinet_drawer_rect(*SEAL_DRAWER)
        # what is left of the seal, melted down the frame
        out += [P("M%s %s c4 10 2 22 -2 30 c-6 -8 -6 -20 2 -30 z" % (fm(dx + 6), fm(dy + 2)),
                  RED, sw=lw(0.5)),
                P("M%s %s c4 8 2 16 -2 22 c-6 -6 -6 -14 2 -22 z" % (fm(dx + dw - 4), fm(dy + 4)),
                  RED, sw=lw(0.5)),
                mark("drawer", dx - 24, dy + 40, dw + 48, 110)]
        out += [PG([(dx - 10, dy + 40), (dx + dw + 10, dy + 40), (dx + dw + 24, dy + 110),
                    (dx - 24, dy + 110)], "#5a3a24" if interior else "#2a1a10"),
                R(dx - 24, dy + 110, dw + 48, 40, WOOD_L, sw=lw(0.8)),
                C(dx + dw / 2, dy + 130, 6, BRASS, sw=lw(0.5))]
        if blade and interior:
            out.append(place(dx + dw / 2, dy + 80, 0.32, item_key_blade_shape))
    return out


def sealed_drawer():
    """The seed cabinet's sealed drawer alone, as it lies over the unsealed cabinet."""
    return wax_seal(*cabinet_drawer_rect(*SEAL_DRAWER))


def wax_seal(dx, dy, dw, dh):
    """The sealed drawer: a red cord across its front, knotted under a big blob of red wax
    stamped with a star, so that it reads as sealed from across the room."""
    cx, cy = dx + dw / 2, dy + dh / 2 + 4
    cord = "#b8322a"
    return [mark("seal", dx - 8, dy - 6, dw + 16, dh + 12),
            L(dx - 6, dy + 6, dx + dw + 6, dy + dh - 6, cord, lw(2.6)),
            L(dx - 6, dy + dh - 6, dx + dw + 6, dy + 6, cord, lw(2.6)),
            C(dx - 6, dy + 6, 4, cord, st="none"), C(dx + dw + 6, dy + 6, 4, cord, st="none"),
            C(dx - 6, dy + dh - 6, 4, cord, st="none"),
            C(dx + dw + 6, dy + dh - 6, 4, cord, st="none"),
            P("M%s %s c-2 10 2 16 -2 24 c-6 -4 -6 -16 2 -24 z" % (fm(cx - 10), fm(cy + 16)),
              RED, sw=lw(0.6)),
            blob(cx, cy, 28, 30, "seal", RED, op=1, st=OUT),
            C(cx, cy, 18, "#e0705c", st="#9e2f24", sw=lw(0.8)),
            PG(star_points(cx, cy, 12, 5), "#f7c3b3", st="none")]


def wall_note(x=200, y=150, w=220, h=210):
    out = [mark("note", x, y, w, h), R(x, y, w, h, PAPER, sw=lw(0.8)),
           C(x + w / 2, y + 10, 7, RED, sw=lw(0.5))]
    rnd = rng_for("scribble")
    for k in range(5):
        pts_ = [(x + 16 + rnd.random() * 30, y + 30 + k * 34)]
        for i in range(7):
            pts_.append((x + 30 + i * 26, y + 24 + k * 34 + rnd.random() * 26))
        out.append(PL(pts_, RED, lw(1.1)))
    return out


WEATHERBOX = (650, 80, 220, 190)
LOCK1_SYMBOLS = ["thermo", "drop", "wind"]


def weather_box(open_=False, inner=None):
    x, y, w, h = WEATHERBOX
    out = [mark("weatherbox", x, y, w, h), R(x, y, w, h, WOOD, rx=8)]
    if not open_:
        out.append(R(x + 14, y + 14, w - 28, h - 28, WOOD_L, rx=6, sw=lw(0.8)))
        for i, s in enumerate(LOCK1_SYMBOLS):
            cx = x + 50 + i * 60
            out += [sym(s, cx, y + 56, 40), R(cx - 18, y + 90, 36, 56, CREAM, rx=4, sw=lw(0.8))]
        return out
    out += [R(x + 14, y + 14, w - 28, h - 28, "#3b2417", rx=6),
            C(x + w / 2, y + 44, 6, BRASS, sw=lw(0.5)),
            PG([(x + w, y + 4), (x + w + 70, y + 24), (x + w + 70, y + h - 24), (x + w, y + h - 4)],
               WOOD_L)]
    # a little inner door; the key hangs behind it
    ix, iy, iw, ih = x + 50, y + 60, 120, 110
    out.append(mark("innerdoor", ix - 40, iy, iw + 40, ih))
    if inner is None:
        # a plain little door: nothing on it tells whether the key still hangs behind
        out += [R(ix, iy, iw, ih, WOOD_L, rx=4), R(ix + 14, iy + 14, iw - 28, ih - 28, "none",
                                                   rx=3, st=WOOD_D, sw=lw(0.6)),
                C(ix + iw - 16, iy + ih / 2, 7, BRASS, sw=lw(0.5))]
    else:
        out += [R(ix, iy, iw, ih, "#2a1a10", rx=4),
                PG([(ix, iy), (ix - 40, iy + 14), (ix - 40, iy + ih - 14), (ix, iy + ih)], WOOD_L),
                C(ix + iw / 2, iy + 16, 4, BRASS, sw=lw(0.4))]
        if inner == "with":
            out.append(place(ix + iw / 2, iy + 62, 0.36,
                             lambda: [mark("brasskey", -42, -86, 62, 168),
                                      rot(90, 0, 0, item_brass_key_shape(False))]))
    return out


def framed_photo():
    x, y, w, h = 440, 170, 130, 160
    return [mark("photo", x, y, w, h), R(x, y, w, h, BRASS_D, rx=4), R(x + 12, y + 12, w - 24, h - 24, "#d9cbb0"),
            C(x + 50, y + 62, 16, "#e2b48c"), P("M%d %d C%d %d %d %d %d %d Z" % (
                x + 26, y + h - 14, x + 26, y + 84, x + 74, y + 84, x + 74, y + h - 14), TEAL),
            P("M%d %d C%d %d %d %d %d %d" % (x + 36, y + 56, x + 40, y + 36, x + 64, y + 36,
                                             x + 66, y + 58), "none", st="#6b4430", sw=lw(2)),
            place(x + 96, y + 96, 0.36, sym_starbell, True)]


WASTE = (556, 940)  # the waste basket stands on the floor, in front of the desk's corner


def waste_basket():
    x, y = WASTE
    return [mark("basket", x - 44, y - 44, 88, 100),
            PG([(x - 40, y - 30), (x + 40, y - 30), (x + 30, y + 56), (x - 30, y + 56)], "#b58a55"),
            C(x - 14, y - 36, 14, PAPER, sw=lw(0.6)), C(x + 12, y - 40, 12, PAPER, sw=lw(0.6))]


def wall_south(desk_state="closed", sealed=False, drawer_out=False, blade=True,
               wb_open=False, wb_inner=None, interior=True):
    return (pot_backdrop("s") + book_shelf() + wall_note() + framed_photo() +
            weather_box(wb_open, wb_inner) + rolltop_desk(desk_state) +
            seed_cabinet(sealed, drawer_out, blade, interior) + waste_basket())


# --- west wall: the arch to the glass hall, the sink, the hatch and the trapdoor --------------
def arch_opening():
    out = [mark("arch", 330, 170, 300, 710),
           P("M330 880 L330 320 C330 170 630 170 630 320 L630 880 Z", WOOD_DD)]
    inner = "M350 880 L350 326 C350 200 610 200 610 326 L610 880 Z"
    out.append(P(inner, NIGHT_L))
    out += [R(350, 700, 260, 180, "#98604a", st="none"), R(350, 820, 260, 60, "#a9a495", st="none"),
            L(480, 200, 480, 700, IRON_D, lw(2)), L(350, 450, 610, 450, IRON_D, lw(2))]
    for (px, py, s) in ((400, 700, 1.1), (560, 690, 0.9)):
        out.append(place(px, py, s, palm_small))
    out.append(P(inner, "none", st=OUT, sw=lw(1.2)))
    return out


def palm_small():
    out = [PG([(-20, 0), (20, 0), (14, 40), (-14, 40)], TERRA), L(0, 0, 0, -90, WOOD_D, lw(2))]
    for a in (-150, -120, -60, -30, -90):
        r = math.radians(a)
        d = "M0 -90 Q%s %s %s %s" % (fm(50 * math.cos(r)), fm(-90 + 40 * math.sin(r)),
                                     fm(80 * math.cos(r)), fm(-60 + 70 * math.sin(r)))
        out.append(P(d, "none", st=LEAF, sw=lw(3)))
    return out


def sink():
    return [R(110, 540, 190, 60, STONE_L, rx=8), R(124, 548, 162, 30, "#5d6a73", rx=6),
            R(130, 600, 20, 60, STONE), R(260, 600, 20, 60, STONE),
            S("M205 470 L205 440 L250 440 L250 470", BRASS, lw(3)),
            C(205, 470, 8, BRASS, sw=lw(0.6)), R(180, 430, 50, 12, BRASS_D, rx=4, sw=lw(0.6)),
            PG([(245, 472), (255, 472), (250, 520)], ICE, sw=lw(0.6)),
            P("M120 660 L290 660 L286 880 L124 880 Z", "#c9b79a"),
            L(205, 660, 205, 880, "#a8967a", lw(0.8))]


def calendar():
    x, y, w, h = 720, 150, 180, 210
    out = [R(x, y, w, h, CREAM, sw=lw(0.8)), R(x, y, w, 34, RED, sw=lw(0.8)),
           C(x + 30, y + 6, 5, IRON_L, sw=lw(0.5)), C(x + w - 30, y + 6, 5, IRON_L, sw=lw(0.5))]
    for i in range(12):
        cx, cy = x + 30 + (i % 4) * 40, y + 66 + (i // 4) * 50
        ph = i / 11.0
        out.append(C(cx, cy, 13, "#3a3f5c", sw=lw(0.5)))
        out.append(E(cx + 13 * (1 - 2 * ph), cy, 13 * abs(1 - 2 * ph) + 0.1, 13, "#f7e7a6",
                     st="none") if i != 11 else C(cx, cy, 13, "#f7e7a6", sw=lw(0.5)))
    out.append(C(x + 30 + 3 * 40, y + 66 + 2 * 50, 20, "none", st=RED, sw=lw(1.3)))
    return out


def crawl_hatch():
    return [mark("hatch", 748, 722, 188, 152), R(776, 722, 160, 150, WOOD_DD, rx=6), R(790, 736, 132, 126, "#0d0a0e", rx=4),
            PG([(790, 736), (748, 752), (748, 874), (790, 862)], WOOD)]


CRATE = (790, 944)  # the firewood crate stands on the floor, right of the trapdoor


def firewood_crate():
    x, y = CRATE
    return [R(x, y, 110, 90, WOOD_L), L(x, y + 30, x + 110, y + 30, WOOD_D, lw(0.7)),
            L(x, y + 60, x + 110, y + 60, WOOD_D, lw(0.7)), E(x + 30, y + 4, 12, 6, WOOD_D,
                                                              st="none"),
            C(x + 26, y, 3, "#8a8088", st="none"), C(x + 34, y, 3, "#8a8088", st="none"),
            C(x + 30, y - 4, 2, "#f0b3c0", st="none")]


TRAPDOOR = (400, 930, 300, 130)


def trapdoor(open_=False):
    """On the floor, seen from the west wall."""
    x, y, w, h = TRAPDOOR
    if open_:
        return [mark("trapdoor", x - 20, y, w + 40, h), mark("lid", x, y - 150, w, 150),
                PG([(x, y), (x + w, y), (x + w + 20, y + h), (x - 20, y + h)], "#0e0a0c"),
                PG([(x + 40, y + 20), (x + w - 40, y + 20), (x + w - 30, y + 40), (x + 30, y + 40)],
                   "#4a3324"),
                PG([(x + 30, y + 60), (x + w - 30, y + 60), (x + w - 20, y + 82), (x + 20, y + 82)],
                   "#4a3324"),
                PG([(x, y), (x + w, y), (x + w - 30, y - 150), (x + 30, y - 150)], WOOD)]
    return [mark("trapdoor", x - 20, y, w + 40, h),
            PG([(x, y), (x + w, y), (x + w + 20, y + h), (x - 20, y + h)], WOOD),
            L(x + w / 3, y, x + w / 3 - 7, y + h, WOOD_D, lw(0.7)),
            L(x + 2 * w / 3, y, x + 2 * w / 3 + 7, y + h, WOOD_D, lw(0.7)),
            E(x + w / 2 - 60, y + h / 2, 24, 12, "none", st=IRON_D, sw=lw(2)),
            R(x + w / 2 + 20, y + 40, 50, 16, IRON_L, sw=lw(0.6)),
            place(x + w / 2 + 46, y + 70, 0.7, sym_padlock)]


def rug():
    return [E(240, 1000, 150, 56, "#7a4b6b"), E(240, 1000, 120, 40, "none", st="#c9a06a",
                                                sw=lw(1)),
            E(240, 1000, 60, 18, "#c9a06a", sw=lw(0.6))]


def wall_west(trap_open=False):
    return (pot_backdrop("w") + arch_opening() + sink() + calendar() + crawl_hatch() +
            firewood_crate() + rug() + trapdoor(trap_open))


def floor_view(trap_open=False, padlock="locked"):
    """Looking down at the potting room floor: boards, the rug and the trapdoor."""
    out = [R(0, 0, W, H, WOOD_D, st="none")]
    for x in range(0, W, 120):
        out.append(L(x, 0, x, H, WOOD_DD, lw(0.8)))
        off = (x * 7) % 400
        for y in range(off, H, 400):
            out.append(L(x, y, x + 120, y, WOOD_DD, lw(0.6)))
    out += [C(880, 180, 14, "#5a3620", st="none"), C(880, 180, 6, "#3f2414", st="none"),
            E(160, 900, 180, 120, "#7a4b6b"), E(160, 900, 140, 90, "none", st="#c9a06a", sw=lw(1)),
            C(300, 960, 9, "#d6c7a1", sw=lw(0.6))]
    x, y, w, h = 340, 360, 400, 400
    if trap_open:
        out += trap_open_top(x, y, w, h)
    else:
        out += [mark("trapdoor", x, y, w, h), R(x, y, w, h, WOOD, sw=lw(1.2)), L(x + w / 3, y, x + w / 3, y + h, WOOD_D, lw(0.8)),
                L(x + 2 * w / 3, y, x + 2 * w / 3, y + h, WOOD_D, lw(0.8)),
                C(x + 100, y + h / 2, 34, "none", st=IRON_D, sw=lw(3)),
                R(x + 230, y + 170, 90, 30, IRON_L, sw=lw(0.8)),
                C(x + 290, y + 200, 12, "none", st=IRON_D, sw=lw(2.4))]
        if padlock == "locked":
            out += [mark("padlock", x + 248, y + 181, 84, 126),
                    place(x + 290, y + 250, 1.5, sym_padlock)]
    out.append(glow(540, 200, 500, GLOW, 0.2))
    return out


def trap_open_top(x, y, w, h):
    out = [mark("steps", x, y, w, h), mark("trapdoor", x, y - 200, w, h + 200),
           R(x, y, w, h, "#0c090b", sw=lw(1.2))]
    for k in range(4):
        sy = y + 40 + k * 90
        out.append(R(x + 40 + k * 8, sy, w - 80 - k * 16, 36, "#4a3324", sw=lw(0.8),
                     op=1 - k * 0.2))
    out.append(R(x, y - 200, w, 200, WOOD, sw=lw(1.2)))
    return out


def ceiling_view():
    out = [R(0, 0, W, H, "#d9c6a0", st="none")]
    for x in (120, 420, 720, 1020):
        out.append(R(x - 40, 0, 80, H, WOOD_D))
    out += [R(0, 520, W, 70, WOOD_DD)]
    out += [L(540, 0, 540, 380, OUT, lw(1.4)), glow(540, 470, 220, GLOW, 0.75),
            P("M450 400 L630 400 L600 450 L480 450 Z", BRASS), E(540, 470, 50, 40, "#fff3c9"),
            R(500, 500, 80, 24, BRASS_D, rx=6)]
    for i, (hx, c) in enumerate(((200, "#8ca66a"), (260, "#9a7fc0"), (320, LEAF_D),
                                  (800, "#9a7fc0"), (860, "#8ca66a"))):
        out += [L(hx, 590, hx, 650, "#b89b6d", lw(1)),
                P("M%d 650 L%d 650 L%d 760 L%d 760 Z" % (hx - 20, hx + 20, hx + 30, hx - 30), c)]
    out += [place(930, 300, 0.8, sym_bell, IRON_L), L(930, 240, 930, 270, OUT, lw(1))]
    return out


# ---------------------------------------------------------------------------------------------
# Glass hall objects
# ---------------------------------------------------------------------------------------------
BIGWIN = (250, 110, 580, 580)


def big_window():
    x, y, w, h = BIGWIN
    sky = D.linear([(0, "#1b2a52"), (1, "#4a679a")])
    out = [R(x - 30, y - 30, w + 60, h + 60, IRON_D, rx=10), R(x, y, w, h, sky, st="none"),
           C(x + 430, y + 110, 46, "#f7e7a6", st="none"),
           glow(x + 430, y + 110, 120, "#f7e7a6", 0.35)]
    rnd = rng_for("bigwin")
    for _ in range(26):
        out.append(C(x + rnd.random() * w, y + rnd.random() * 300, 1.5 + rnd.random() * 2,
                     WHITE, st="none", op=0.8))
    out += [P("M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d L%d %d L%d %d Z" % (
        x, y + 430, x + 120, y + 380, x + 220, y + 440, x + 300, y + 410, x + 400, y + 370,
        x + 500, y + 430, x + w, y + 400, x + w, y + h, x, y + h), "#dfe8f3", st="none"),
        P("M%d %d C%d %d %d %d %d %d L%d %d L%d %d Z" % (
            x, y + 500, x + 200, y + 470, x + 380, y + 520, x + w, y + 490, x + w, y + h, x,
            y + h), SNOW, st="none")]
    for i in (1, 2):
        out.append(R(x + i * w / 3 - 8, y, 16, h, IRON_D, st="none"))
        out.append(R(x, y + i * h / 3 - 8, w, 16, IRON_D, st="none"))
    out.append(R(x, y, w, h, "none", sw=lw(1.2)))
    return out


def window_frost(panes=range(9), pond=False):
    """Frost over the big window's panes (Kesi3 with the pond's ice, and the thaw's PANELs)."""
    x, y, w, h = BIGWIN
    out = []
    for i in panes:
        px, py = x + (i % 3) * w / 3, y + (i // 3) * h / 3
        out.append(frost_pane(px + 8, py + 8, w / 3 - 16, h / 3 - 16, "pane%d" % i))
    return out


def frost_pane(x, y, w, h, seed):
    return [R(x, y, w, h, FROST, st="none", op=0.86),
            frost_ferns(x + 10, y + h - 10, min(w, h) * 0.7, seed + "a", a0=-85, a1=-5),
            frost_ferns(x + w - 10, y + 12, min(w, h) * 0.5, seed + "b", a0=95, a1=175),
            R(x, y, w, h, "none", st="#b4d6ea", sw=lw(0.6))]


POND = (540, 975, 330, 95)


def pond(thawed=True):
    cx, cy, rx, ry = POND
    out = [mark("pond", *pond_box()), E(cx, cy, rx + 24, ry + 20, STONE_L),
           E(cx, cy, rx, ry, "#1d3a5c" if thawed else ICE)]
    if thawed:
        for k in range(3):
            out.append(E(cx + 40, cy + 10, 60 + k * 50, 14 + k * 12, "none", st="#4f7fae",
                         sw=lw(0.8), op=0.7 - k * 0.2))
        for (px, py) in ((cx - 210, cy + 10), (cx + 200, cy - 20), (cx - 120, cy + 50)):
            out.append(P("M%s %s a34 18 0 1 1 1 0 L%s %s Z" % (fm(px + 20), fm(py), fm(px),
                                                                 fm(py)), LEAF))
        out.append(place(cx + 40, cy + 30, 0.5, starbell_bud, True))
    else:
        out.append(place(cx + 40, cy + 10, 0.55, starbell_bud, False, op=0.5))
        out += [S("M%d %d l60 20 l40 -16 l60 24" % (cx - 220, cy - 10), "#8fb8d6", lw(1)),
                S("M%d %d l50 -18 l44 12" % (cx + 60, cy + 40), "#8fb8d6", lw(1))]
    return out


def starbell_bud(risen=True, op=None):
    out = []
    if risen:
        out.append(glow(0, -60, 110, "#cfe0ff", 0.6))
    out += [S("M0 40 C6 10 -6 -20 0 -50", LEAF_D, lw(3)),
            P("M0 -130 C-34 -110 -34 -60 -16 -46 L16 -46 C34 -60 34 -110 0 -130 Z", STARBELL),
            P("M0 -130 C-8 -100 -8 -70 0 -46", "none", st="#7ea6e6", sw=lw(1)),
            P("M-8 -120 C-20 -100 -20 -76 -12 -60", "none", st=WHITE, sw=lw(1.2)),
            P("M-6 -40 C-40 -40 -50 -20 -60 -24 C-40 -6 -10 -20 -2 -34 Z", LEAF),
            P("M6 -40 C40 -40 50 -20 60 -24 C40 -6 10 -20 2 -34 Z", LEAF)]
    return G(out, op=op) if op else out


def heating_pipes():
    out = []
    for k, yy in enumerate((714, 734, 754)):
        out.append(R(200, yy - 8, 680, 16, "#b6724a", rx=8, sw=lw(0.8)))
    for bx in (240, 540, 840):
        out.append(R(bx - 8, 700, 16, 66, IRON_D, sw=lw(0.6)))
    out += [C(880, 734, 22, IRON, sw=lw(0.8)), C(880, 734, 8, IRON_L, sw=lw(0.6))]
    return out


def fern_pot(x=160, y=880):
    out = [PG([(x - 60, y - 140), (x + 60, y - 140), (x + 44, y), (x - 44, y)], TERRA),
           R(x - 66, y - 152, 132, 20, TERRA_D, rx=4)]
    for a in (-70, -45, -20, 0, 20, 45, 70):
        r = math.radians(a - 90)
        ex, ey = x + 150 * math.cos(r), y - 150 + 150 * math.sin(r)
        out.append(S("M%d %d Q%s %s %s %s" % (x, y - 150, fm((x + ex) / 2), fm(ey - 30), fm(ex),
                                              fm(ey)), LEAF_D, lw(1.2)))
        for k in range(1, 6):
            t = k / 6.0
            px, py = x + (ex - x) * t, (y - 150) + (ey - (y - 150)) * t - 20 * math.sin(t * math.pi)
            out.append(E(px, py, 12, 5, LEAF, sw=lw(0.5), rot=a))
    return out


def orchid(x=880, y=880):
    out = [R(x - 40, y - 70, 80, 70, "#e6e1d3", rx=8),
           L(x, y - 70, x + 10, y - 250, LEAF_D, lw(1.2))]
    for (dx, dy) in ((10, -250), (30, -226), (46, -196), (-10, -220)):
        for k in range(5):
            a = math.radians(k * 72)
            out.append(E(x + dx + 10 * math.cos(a), y + dy + 10 * math.sin(a), 9, 6, "#e89ad1",
                         sw=lw(0.5), rot=k * 72))
        out.append(C(x + dx, y + dy, 4, YELLOW, st="none"))
    out += [E(x - 30, y - 80, 40, 12, LEAF, rot=-10), E(x + 34, y - 84, 40, 12, LEAF, rot=12)]
    return out


def frog_statue(x=900, y=1000):
    return [E(x, y, 40, 28, "#6f8f6a"), C(x - 18, y - 26, 12, "#6f8f6a"), C(x + 18, y - 26, 12,
                                                                             "#6f8f6a"),
            C(x - 18, y - 28, 4, OUT, st="none"), C(x + 18, y - 28, 4, OUT, st="none"),
            S("M%d %d q18 10 36 0" % (x - 18, y - 6), OUT, lw(0.8))]


ORCHID = (840, 760)  # the orchid stands on the brick plinth, above the pond


def wall_bigwindow():
    return (glass_backdrop("b1", bars=True) + big_window() + heating_pipes() + fern_pot() +
            orchid(*ORCHID) + pond(True) + frog_statue(100, 1010))


def pond_box():
    cx, cy, rx, ry = POND
    return (cx - rx - 24, cy - ry - 20, 2 * (rx + 24), 2 * (ry + 20))


def hall_ice():
    """Kesi3: frost on the big window and ice over the pond, until the stove warms the hall."""
    cx, cy, rx, ry = POND
    x, y, w, h = BIGWIN
    return [mark("frost", x, y, w, h), mark("frost", cx - rx - 4, cy - ry - 4, 2 * rx + 8,
                                            2 * ry + 8)] + \
        window_frost() + [E(cx, cy, rx + 2, ry + 2, ICE, sw=lw(1)),
                             place(cx + 40, cy + 10, 0.55, starbell_bud, False, op=0.45),
                             S("M%d %d l60 20 l40 -16 l60 24" % (cx - 220, cy - 10), "#8fb8d6",
                               lw(1)),
                             S("M%d %d l50 -18 l44 12" % (cx + 60, cy + 40), "#8fb8d6", lw(1)),
                             E(cx - 120, cy - 30, 60, 12, WHITE, st="none", op=0.5)]


# --- the stove wall -------------------------------------------------------------------------
def stove(hopper_full=True, burning=False, damper_open=False, window=True):
    out = [mark("stove", 348, 320, 278, 560), mark("hopper", 384, 320, 192, 104),
           mark("damper", 556, 500, 112, 130),
           R(462, 0, 36, 340, IRON_D), R(456, 120, 48, 16, IRON, sw=lw(0.7)),
           R(360, 430, 240, 420, "#3f4650", rx=14), R(348, 420, 264, 30, IRON, rx=8),
           R(372, 842, 30, 38, IRON_D), R(558, 842, 30, 38, IRON_D),
           PG([(390, 330), (570, 330), (540, 424), (420, 424)], IRON),
           R(384, 320, 192, 20, IRON_L, rx=6), R(428, 350, 104, 54, "#1a1a1f", rx=6)]
    if hopper_full:
        out += [C(444 + k * 18, 392 - (k % 2) * 14, 12, "#3b3a42", sw=lw(0.5)) for k in range(5)]
        out += [C(452 + k * 18, 372 - (k % 2) * 6, 10, "#3b3a42", sw=lw(0.5)) for k in range(4)]
    out += [L(428 + k * 26, 350, 428 + k * 26, 404, IRON_L, lw(0.8)) for k in range(1, 4)]
    if window:
        out += firebox(burning)
    else:
        out += [R(420, 540, 120, 150, IRON_D, rx=10), R(436, 560, 88, 110, IRON, rx=8),
                sym("flame", 480, 615, 44), C(524, 665, 9, BRASS, sw=lw(0.6))]
    out += [R(400, 740, 160, 60, IRON_D, rx=6)]
    for k in range(5):
        out.append(L(414 + k * 32, 752, 414 + k * 32, 788, "#222", lw(1)))
    out += damper_lever(damper_open)
    return out


def damper_lever(open_):
    a = -30 if open_ else 30
    return [C(612, 520, 14, IRON_L), rot(a, 612, 520, [R(606, 520, 12, 90, IRON_L, rx=6),
                                                       C(612, 612, 14, RED)])]


def firebox(burning):
    out = [R(420, 540, 120, 150, IRON_D, rx=10), R(436, 560, 88, 80, "#15131a" if not burning
                                                    else "#ff8a2a", rx=8)]
    if burning:
        out += [glow(480, 600, 120, "#ffb35c", 0.7), place(480, 608, 0.6, sym_flame),
                place(456, 622, 0.35, sym_flame), place(504, 624, 0.38, sym_flame)]
    for k in range(4):
        out.append(L(440 + k * 26, 560, 440 + k * 26, 640, IRON, lw(0.8)))
    out += [C(524, 665, 9, BRASS, sw=lw(0.6))]
    return out


def firebox_cold():
    """Kesi1: the dark, cold firebox (and no glow on the iron), until the stove is lit."""
    return [mark("cold", 362, 452, 236, 286), mark("cold", 596, 506, 32, 120),
            R(362, 452, 236, 286, "#3f4650", st="none")] + firebox(False) + damper_lever(False)


def hopper_empty():
    """Kesi6: the hopper's little window shows it empty, until coal goes in."""
    return [mark("empty", 428, 350, 104, 54), R(428, 350, 104, 54, "#1a1a1f", rx=6)] + \
        [L(428 + k * 26, 350, 428 + k * 26, 404, IRON_L, lw(0.8)) for k in range(1, 4)]


CABINET3 = (700, 400, 200, 400)


def meter_face(mx, my, r, lit, symbol):
    """One of the cabinet's meters: a needle over a scale of hair-fine marks, tiny figures and
    a tiny sign, all far too small to read without a lens; the needle at the meter's value."""
    out = [C(mx, my, r, CREAM if lit else "#6d7473", sw=lw(0.8))]
    ink = INK if lit else "#4b5150"
    for d in range(10):
        a = math.radians(-225 + d * 30)
        out.append(L(mx + r * 0.78 * math.cos(a), my + r * 0.78 * math.sin(a),
                     mx + r * 0.92 * math.cos(a), my + r * 0.92 * math.sin(a), ink, lw(0.3)))
        out.append(digit(d, mx + r * 0.58 * math.cos(a) - r * 0.05,
                         my + r * 0.58 * math.sin(a) - r * 0.08, r * 0.16, ink, 0.12))
    for d in range(30):
        a = math.radians(-225 + d * 10)
        out.append(L(mx + r * 0.86 * math.cos(a), my + r * 0.86 * math.sin(a),
                     mx + r * 0.92 * math.cos(a), my + r * 0.92 * math.sin(a), ink, lw(0.15)))
    out.append(sym(symbol, mx, my + r * 0.42, r * 0.3))
    # The needle stands where the magnified meter's does: a player who reads the small one
    # must read the same figure, never a wrong one.
    value = dict(METERS)[symbol]
    a = math.radians(-225 + value * 30)
    out.append(L(mx, my, mx + r * 0.6 * math.cos(a), my + r * 0.6 * math.sin(a),
                 RED if lit else OUT, lw(0.5)))
    out.append(C(mx, my, r * 0.08, OUT, st="none"))
    if lit:
        out.append(glow(mx, my, r * 1.7, GLOW, 0.4))
    return out


def iron_cabinet(frozen=False, burner_lit=False, open_=False, lever_down=False, meters=False,
                 guard=False, show_lever=False, burner=True):
    """The switch cabinet. Shut, its little window shows only a glint, unless `show_lever`
    (looked at up close, before lock 3): the lever's state is shown only where it is known.
    Without `burner`, only the cabinet: the burner under it is left as drawn beneath."""
    x, y, w, h = CABINET3
    green, green_d = "#5d7a6e", "#43594f"
    out = [mark("cabinet", x - 6, y - 6, w + 12, h + 84), mark("door", x - 6, y - 6, w + 12,
                                                                h + 12),
           R(x - 6, y - 6, w + 12, h + 12, green_d, rx=8)]
    if open_:
        out += [R(x, y, w, h, "#20262a", rx=6), R(x + 14, y + 20, w - 28, 130, "#2b3338", rx=6),
                mark("meters", x + 14, y + 36, w - 28, 70)]
        for i, (symbol, _) in enumerate(METERS):
            out += meter_face(x + 42 + i * 58, y + 70, 24, meters, symbol)
        out += [R(x + 70, y + 190, 60, 140, IRON_D, rx=6)]
        ly = y + 300 if lever_down else y + 190
        out += [mark("lever", x + 70, y + 170, 60, 160),
                L(x + 100, y + 260, x + 100, ly, IRON_L, lw(3)), C(x + 100, ly, 18, RED)]
        out.append(PG([(x + w, y), (x + w + 60, y + 30), (x + w + 60, y + h - 30), (x + w, y + h)],
                      green))
    else:
        out += [R(x, y, w, h, green, rx=6), R(x + 40, y + 40, 120, 100, "#24313a", rx=6)]
        if show_lever:
            out += [L(x + 100, y + 120, x + 100, y + 70, IRON_L, lw(2)),
                    C(x + 100, y + 66, 10, RED)]
        out += [R(x + 40, y + 40, 120, 100, "none", st=OUT, sw=lw(1)),
                P("M%d %d L%d %d L%d %d L%d %d Z" % (x + 48, y + 48, x + 96, y + 48, x + 60,
                                                     y + 130, x + 48, y + 130), WHITE, st="none",
                  op=0.18),
                L(x + 50, y + 50, x + 80, y + 80, WHITE, lw(0.8), op=0.4),
                sym("snow", x + 100, y + 190, 60),
                mark("lock", x + 24, y + 240, 152, 70), R(x + 24, y + 240, 152, 70, BRASS, rx=8)]
        for i in range(4):
            out.append(R(x + 36 + i * 35, y + 250, 26, 50, CREAM, rx=3, sw=lw(0.6)))
        out.append(C(x + 178, y + 330, 8, IRON_L))
    if not burner:
        return out
    out += [mark("burner", x + 40, y + h + 4, 120, 74),
            R(x + 50, y + h + 6, 100, 20, IRON_D, rx=4), R(x + 84, y + h + 26, 32, 44, IRON, rx=4),
            R(x + 60, y + h + 66, 80, 12, IRON_D, rx=4)]
    if guard:
        # the burner itself shows through the guard's bars: a brass nozzle, its wick cold
        out += [R(x + 40, y + h + 4, 120, 66, "#1d2226", rx=8),
                E(x + 100, y + h + 58, 34, 8, BRASS_D, sw=lw(0.5)),
                R(x + 88, y + h + 26, 24, 32, BRASS, rx=4, sw=lw(0.6)),
                E(x + 100, y + h + 26, 14, 5, BRASS_D, sw=lw(0.5)),
                L(x + 100, y + h + 24, x + 100, y + h + 16, "#3a3a3a", lw(1.6))] + [
            L(x + 54 + k * 23, y + h + 8, x + 54 + k * 23, y + h + 66, IRON_L, lw(1.1))
            for k in range(5)] + [R(x + 40, y + h + 4, 120, 66, "none", st=IRON_L, sw=lw(1.2),
                                    rx=8)]
    elif burner_lit:
        out += [glow(x + 100, y + h + 30, 60, "#7fb7ff", 0.6),
                P("M%d %d c-10 -10 -8 -24 0 -34 c8 10 10 24 0 34 z" % (x + 100, y + h + 26),
                  "#7fb7ff", sw=lw(0.6))]
    if frozen and not open_:
        out += [blob(x + 100, y + 90, 66, 56, "cabwin", FROST, op=0.95),
                blob(x + 60, y + 20, 60, 30, "cab1"), blob(x + 160, y + 270, 50, 60, "cab2"),
                blob(x + 40, y + 340, 46, 40, "cab3"), blob(x + 100, y + 275, 84, 40, "cab4")]
        for i in range(7):
            ix = x + 8 + i * 30
            out.append(PG([(ix, y - 6), (ix + 18, y - 6), (ix + 9, y + 30 + (i * 13) % 30)], ICE,
                          sw=lw(0.6)))
    if not frozen and not open_:
        out += [P("M%d %d c5 8 6 12 0 16 c-6 -4 -5 -8 0 -16 z" % (x + 40 + k * 40, y + h + 2),
                  "#8fc7ea", sw=lw(0.5)) for k in range(4)]
    return out


def burner_lit_guarded():
    """The burner behind its guard, lit again: a blue flame on its nozzle, glowing through the
    bars."""
    x, y, w, h = CABINET3
    return [mark("burnerlit", x + 40, y + h + 4, 120, 66),
            glow(x + 100, y + h + 30, 80, "#7fb7ff", 0.55),
            P("M%d %d c-12 -8 -10 -22 0 -34 c10 12 12 26 0 34 z" % (x + 100, y + h + 26),
              "#7fb7ff", sw=lw(0.6)),
            P("M%d %d c-5 -4 -4 -10 0 -16 c4 6 5 12 0 16 z" % (x + 100, y + h + 24), WHITE,
              st="none", op=0.8)] + [
        L(x + 54 + k * 23, y + h + 8, x + 54 + k * 23, y + h + 66, IRON_L, lw(1.1))
        for k in range(5)]


def cabinet_frozen_on_wall():
    """The switch cabinet under ice, as its close-up (71) shows it until the burner is lit."""
    return iron_cabinet(frozen=True, guard=True)


def hatch_lit():
    """The low hatch with the lantern in hand: its light shows the dark opening's beam."""
    return [mark("hatchlit", 790, 736, 132, 126), R(790, 736, 132, 126, "#3b2a16", rx=4),
            glow(856, 800, 84, "#ffd27a", 0.75),
            R(798, 776, 116, 22, "#8a6a44", rx=3, st="none")] + [
        L(812 + k * 13, 780, 812 + k * 13, 794, "#f3e2bf", lw(0.9)) for k in range(7)]


def cabinet_open_on_wall():
    """The switch cabinet as the player leaves it once lock 3 is open: the lever pulled, the
    meters lit. The burner under it is BurnerLit's."""
    return iron_cabinet(open_=True, lever_down=True, meters=True, burner=False)


def seed_box_open_on_wall():
    """The seed box once the crank is taken: its lid slid away, empty. The lid slides behind
    the music box, which is drawn again over it (without its marks: the box is not what
    changes)."""
    x, y, w, h = SEEDBOX
    return (unmarked(seed_box, False, True, False) + unmarked(music_box, False) +
            [mark("seedboxopen", x + 8, y + 6, w + 206, h - 6)])


def kettle_shelf():
    return [R(110, 520, 220, 16, WOOD_D), R(160, 460, 100, 62, "#c06a3f", rx=30),
            R(196, 446, 28, 16, "#a85a34", rx=4), S("M160 480 C130 470 130 440 150 432", "#c06a3f",
                                                    lw(2.2)),
            S("M176 462 C180 420 240 420 246 462", IRON_D, lw(1.5))]


def coal_scuttle():
    return [P("M150 880 L160 800 L280 790 L296 880 Z", "#5b6168"),
            S("M170 800 C190 760 250 760 270 792", IRON_D, lw(1.6))]


def fire_tools():
    return [L(304, 700, 304, 870, IRON_D, lw(1.6)), L(330, 700, 330, 870, IRON_D, lw(1.6)),
            R(290, 866, 56, 14, IRON, rx=4), C(304, 696, 8, BRASS, sw=lw(0.5)),
            C(330, 696, 8, BRASS, sw=lw(0.5))]


def wall_stove(hopper_full=True, burning=True):
    """The stove wall as it ends up: coal in, the stove lit (Kesi6 and Kesi1 lie over it until
    then)."""
    return (glass_backdrop("b2") + kettle_shelf() + coal_scuttle() +
            stove(hopper_full, burning) + fire_tools() + iron_cabinet(guard=True))


# --- the arch wall back to the potting room --------------------------------------------------
SHELVES = (176, 280, 220, 600)  # clear of the left arrow


def plant_shelf(drawer_out=False, magnifier=True):
    x, y, w, h = SHELVES
    out = [mark("shelves", x, y, w, h), R(x, y, 20, h, WOOD_D), R(x + w - 20, y, 20, h, WOOD_D)]
    for k, sy in enumerate((400, 580, 760)):
        out.append(R(x, sy, w, 18, WOOD))
        for i in range(3):
            px = x + 40 + i * 70
            out += [PG([(px - 28, sy - 50), (px + 28, sy - 50), (px + 20, sy), (px - 20, sy)],
                       TERRA), R(px - 30, sy - 58, 60, 12, TERRA_D, rx=3, sw=lw(0.6))]
            if (i + k) % 3 == 0:
                out += [E(px - 14, sy - 80, 12, 26, "#6fae6a"), E(px + 10, sy - 76, 12, 30,
                                                                    "#5a9a5c")]
            elif (i + k) % 3 == 1:
                out += [C(px, sy - 72, 22, "#7cb87a"), C(px - 10, sy - 90, 4, "#e7706a", st="none"),
                        C(px + 8, sy - 84, 4, "#e7706a", st="none")]
            else:
                for j in range(5):
                    out.append(E(px - 16 + j * 8, sy - 68, 5, 16, "#8ac28a", sw=lw(0.5)))
    return out + shelf_drawer(drawer_out, magnifier)


def shelf_drawer(drawer_out=False, magnifier=True):
    """The drawer under the plant shelves' bottom shelf."""
    x, y, w, h = SHELVES
    dx, dy, dw = x + 30, 800, 160
    out = [mark("shelfdrawer", dx, dy, dw, 50)]
    if drawer_out:
        out += [R(dx, dy, dw, 50, "#2a1a10"), PG([(dx - 10, dy + 10), (dx + dw + 10, dy + 10),
                                                  (dx + dw + 26, dy + 70), (dx - 26, dy + 70)],
                                                 "#5a3a24"),
                R(dx - 26, dy + 70, dw + 52, 40, WOOD_L, sw=lw(0.8))]
        if magnifier:
            out.append(place(dx + dw / 2, dy + 40, 0.32, item_magnifier_shape))
    else:
        out += [R(dx, dy, dw, 50, WOOD_L, rx=4), C(dx + dw / 2, dy + 25, 7, BRASS, sw=lw(0.6))]
    return out


CHART = (720, 190, 220, 270)


def star_chart(x=720, y=190, w=220, h=270):
    out = [R(x, y, w, h, "#26335a", sw=lw(0.8)), R(x + 10, y + 10, w - 20, h - 20, "none",
                                                   st="#8fa3d6", sw=lw(0.6))]
    icons = [("bell", x + 60, y + 70), ("leaf", x + 160, y + 120), ("fish", x + 80, y + 200)]
    for name, cx, cy in icons:
        out.append(sym(name, cx, cy, 40, **({"color": BRASS} if name == "bell" else {})))
        out.append(C(cx, cy, 40, "none", st="#8fa3d6", sw=lw(0.5)))
    out += [C(x + 180, y + 220, 18, "none", st=YELLOW, sw=lw(0.8)),
            L(x + 180, y + 196, x + 180, y + 244, YELLOW, lw(0.6)),
            L(x + 156, y + 220, x + 204, y + 220, YELLOW, lw(0.6))]
    return out


def hose_reel():
    return [C(845, 605, 80, "#4f8a5b"), C(845, 605, 64, "none", st="#3f7a4b", sw=lw(1)),
            C(845, 605, 44, "none", st="#3f7a4b", sw=lw(1)), C(845, 605, 16, IRON),
            S("M845 685 C845 720 800 740 780 760", "#4f8a5b", lw(3))]


def watering_cans():
    return [R(724, 790, 80, 90, "#8aa1b1", rx=10), PG([(804, 810), (868, 770), (876, 780),
                                                      (806, 830)], "#8aa1b1"),
            E(872, 774, 12, 8, "#8aa1b1", rot=-30), S("M730 800 C740 760 790 760 800 800",
                                                      IRON_D, lw(1.4)),
            R(660, 830, 56, 50, "#b5785c", rx=8)]


def arch_back():
    out = [mark("archback", 400, 160, 280, 720), R(400, 160, 280, 720, "#98604a"), P("M430 880 L430 330 C430 200 650 200 650 330 "
                                               "L650 880 Z", "#2a1c14")]
    out += [P("M446 880 L446 336 C446 220 634 220 634 336 L634 880 Z", PLASTER_D),
            R(446, 700, 188, 180, WOOD, st="none"), R(446, 692, 188, 12, WOOD_L, st="none"),
            glow(540, 400, 200, GLOW, 0.4)]
    return out


def wall_arch():
    return (glass_backdrop("b3") + arch_back() + plant_shelf() + star_chart() + hose_reel() +
            watering_cans())


# --- the winch wall -------------------------------------------------------------------------
# The winch and the star box stand this far right of their own numbers, clear of the left
# arrow.
WINCH_DX, STARBOX_DX = 70, 50


def winch(crank=False, turned=False):
    return place(WINCH_DX, 0, 1, _winch, crank, turned)


def _winch(crank, turned):
    out = [mark("winch", 112, 352, 186, 296), mark("socket", 252, 456, 46, 38),
           L(205, VENT44[1] + VENT44[3], 205, 430, IRON_D, lw(2.4))]
    # the chain runs up to the roof vent above
    for y in range(VENT44[1] + VENT44[3] + 14, 430, 22):
        out.append(E(205, y, 6, 10, "none", st=IRON_L, sw=lw(1)))
    out += [R(120, 360, 170, 280, "#6a6f78", rx=10), C(140, 380, 6, IRON_L), C(270, 380, 6, IRON_L),
            C(140, 620, 6, IRON_L), C(270, 620, 6, IRON_L),
            R(150, 430, 110, 90 if not turned else 100, "#8a5a3a", rx=14)]
    for k in range(4 if not turned else 7):
        out.append(L(152, 440 + k * 12, 258, 440 + k * 12, IRON_L, lw(1)))
    out += [R(258, 462, 34, 26, IRON_D, rx=4), R(268, 468, 14, 14, "#111", st="none")]
    if crank:
        a = 0 if not turned else 180
        out.append(mark("crank", 206, 384, 90, 100) if turned else
                   mark("crank", 284, 466, 90, 100))
        out.append(rot(a, 290, 475, [R(286, 468, 80, 14, IRON, rx=4), R(352, 474, 14, 60, IRON,
                                                                           rx=4),
                                      R(346, 520, 26, 44, "#c98b4e", rx=10)]))
    out += [R(150, 560, 110, 50, CREAM, rx=6), sym("snow", 180, 585, 34)]
    out.append(PG([(214, 585), (234, 575 if turned else 595), (254, 585)], RED, sw=lw(0.6)))
    return out


def star_box(open_=False, inner_open=False, bow=True):
    return place(STARBOX_DX, 0, 1, _star_box, open_, inner_open, bow)


def _star_box(open_, inner_open, bow):
    x, y, w, h = 430, 520, 220, 160
    out = [mark("starbox", x, y, w, h), R(480, 680, 120, 200, WOOD_D),
           R(460, 870, 160, 14, WOOD_DD), R(466, 672, 148, 16, WOOD)]
    if not open_:
        out += [R(x, y, w, h, "#5a3b6b", rx=10), R(x + 10, y + 10, w - 20, 40, "#6e4b80", rx=6,
                                                  sw=lw(0.7)),
                PG(star_points(x + w / 2, y + 30, 16, 7), YELLOW, sw=lw(0.6))]
        for i, s in enumerate(LOCK4_SYMBOLS):
            cx = x + 50 + i * 60
            out += [sym(s, cx, y + 74, 30, **({"color": BRASS} if s == "bell" else {})),
                    R(cx - 16, y + 96, 32, 46, CREAM, rx=4, sw=lw(0.7))]
        return out
    out += [R(x, y + 40, w, h - 40, "#5a3b6b", rx=10), R(x + 12, y + 50, w - 24, 60, "#2b1a33",
                                                          rx=6),
            PG([(x, y + 40), (x + w, y + 40), (x + w - 20, y - 90), (x + 20, y - 90)], "#6e4b80"),
            PG(star_points(x + w / 2, y - 30, 22, 9), YELLOW, sw=lw(0.6))]
    if inner_open:
        out.append(R(x + 24, y + 60, w - 48, 44, "#a0304a", rx=6, sw=lw(0.6)))
        if bow:
            out.append(place(x + w / 2, y + 82, 0.3, item_key_bow_shape))
    else:
        out += [mark("velvet", x + 24, y + 60, w - 48, 44),
                R(x + 24, y + 60, w - 48, 44, "#c44b66", rx=6, sw=lw(0.6)),
                C(x + w / 2, y + 82, 7, BRASS, sw=lw(0.5))]
    return out


LOCK4_SYMBOLS = ["leaf", "fish", "bell"]


def big_palm(x=850, y=880):
    out = [PG([(x - 70, y - 120), (x + 70, y - 120), (x + 56, y), (x - 56, y)], TERRA),
           R(x - 76, y - 132, 152, 20, TERRA_D, rx=4)]
    out.append(P("M%d %d C%d %d %d %d %d %d L%d %d C%d %d %d %d %d %d Z" % (
        x - 10, y - 130, x - 20, y - 300, x, y - 450, x - 6, y - 560, x + 10, y - 560, x + 20,
        y - 450, x + 20, y - 300, x + 10, y - 130), WOOD))
    for k in range(8):
        out.append(L(x - 12, y - 160 - k * 50, x + 14, y - 170 - k * 50, WOOD_D, lw(0.8)))
    # a snail asleep on the trunk
    out += [C(x + 8, y - 440, 12, "#d7b98a", sw=lw(0.6)), C(x + 8, y - 440, 5, "none",
                                                            st="#9a7a4a", sw=lw(0.6)),
            P("M%d %d c10 -2 18 2 22 10 l-24 0 z" % (x - 6, y - 430), "#c9b4a0", sw=lw(0.5))]
    for a in (-170, -140, -110, -70, -40, -10):
        r = math.radians(a)
        ex, ey = x + 200 * math.cos(r), y - 560 + 160 * math.sin(r) + 120
        out.append(P("M%d %d Q%s %s %s %s Q%s %s %d %d Z" % (
            x, y - 560, fm(x + 120 * math.cos(r)), fm(y - 560 + 90 * math.sin(r) - 30), fm(ex),
            fm(ey), fm(x + 110 * math.cos(r)), fm(y - 560 + 90 * math.sin(r) + 10), x, y - 556),
            LEAF))
    return out


def hanging_basket():
    return [L(540, 0, 500, 150, OUT, lw(0.8)), L(540, 0, 580, 150, OUT, lw(0.8)),
            P("M490 150 L590 150 C590 210 490 210 490 150 Z", "#b58a55")] + \
        [S("M%d 170 q%d 60 %d 100" % (500 + k * 20, (k - 2) * 8, (k - 2) * 14), LEAF, lw(1.6))
         for k in range(5)] + [C(520, 160, 8, "#e7706a", sw=lw(0.5)), C(560, 156, 8, YELLOW,
                                                                          sw=lw(0.5))]


def terracotta_stack():
    out = [E(406, 872, 14, 9, "#7f8f5a", sw=lw(0.5)), C(400, 866, 3, OUT, st="none")]
    for k in range(4):
        out.append(PG([(310 - k * 2, 860 - k * 22), (400 + k * 2, 860 - k * 22),
                       (392, 880 - k * 22), (318, 880 - k * 22)], TERRA if k % 2 else TERRA_D,
                      sw=lw(0.7)))
    return out


# The roof vent as it is seen from the hall floor, high above the winch; its chain runs down
# to the winch's drum.
VENT44 = (190, 40, 190, 110)


def vent44(open_):
    x, y, w, h = VENT44
    out = [mark("vent44", x - 10, y - 4, w + 20, h + 14),
           R(x - 10, y - 4, w + 20, h + 14, IRON_D, rx=6)]
    if open_:
        # the pane swung up and in on its hinge: night sky where the snow lay
        out += [R(x, y, w, h, "#0d1530"), C(x + 50, y + 40, 3, WHITE, st="none"),
                C(x + 130, y + 70, 2.5, WHITE, st="none"), C(x + 150, y + 30, 2, WHITE, st="none"),
                PG([(x + 6, y + h - 4), (x + w - 6, y + h - 4), (x + w - 30, y + h - 40),
                    (x + 30, y + h - 40)], "#3c4a66", op=0.9)]
    else:
        out += [R(x, y, w, h, "#4a5a78"), L(x + w / 2, y, x + w / 2, y + h, IRON_D, lw(1.2)),
                blob(x + w / 2, y + h / 2, w * 0.46, h * 0.42, "vent44snow", SNOW, op=0.95,
                     st="#c9d8e6")]
    return out


def frond():
    """A palm frond hanging in front of the winch, so what is on it is only seen up close."""
    return place(WINCH_DX, 0, 1, lambda: [
        mark("frond", 110, 380, 270, 170),
        P("M110 380 C200 380 300 420 380 520 C330 500 300 490 260 470 C280 500 300 520 "
          "310 540 C270 520 240 500 220 480 C230 510 240 530 240 550 C210 520 190 490 "
          "180 470 C170 440 140 410 110 380 Z", LEAF)])


def wall_winch(crank=True, turned=True, frond_=False, box_open=False, inner_open=False,
               bow=True):
    """The winch wall as it ends up: the crank fitted and wound, the vent open (Kesi2 lies
    over it until then)."""
    return (glass_backdrop("b4") + hanging_basket() + vent44(True) + [winch(crank, turned)] +
            terracotta_stack() + [star_box(box_open, inner_open, bow)] + big_palm() +
            ([frond()] if frond_ else []))


def winch_wall_shut():
    """Kesi2 on the winch wall: the vent shut under snow, the winch not wound, and a frond over
    it, whose crank may or may not be on yet."""
    return vent44(False) + [winch(False, False), frond()]


# --- the glass roof, looking up ---------------------------------------------------------------
VENT = (380, 300, 320, 260)


def roof_view():
    sky = D.linear([(0, "#101a36"), (1, "#24365e")])
    out = [R(0, 0, W, H, sky, st="none")]
    rnd = rng_for("roof")
    for _ in range(60):
        out.append(C(rnd.random() * W, rnd.random() * H, 1.4 + rnd.random() * 2, WHITE,
                     st="none", op=0.6))
    for (cx, cy, rx, ry) in ((160, 160, 150, 90), (900, 200, 170, 100), (160, 940, 180, 110),
                             (940, 980, 160, 90), (540, 1060, 300, 60)):
        out.append(blob(cx, cy, rx, ry, "roofsnow%d" % cx, SNOW, op=0.95, st="#c9d8e6"))
    for a in range(0, 360, 30):
        r = math.radians(a)
        out.append(L(540, 430, 540 + 900 * math.cos(r), 430 + 900 * math.sin(r), IRON_D, lw(3)))
    for rr in (260, 480, 700):
        out.append(E(540, 430, rr * 1.3, rr, "none", st=IRON_D, sw=lw(2.4)))
    x, y, w, h = VENT
    # The open vent reads as a window to look through: a paler sky in a lit frame, bright stars
    # twinkling in it, all inside the frame that Kesi2's shut vent covers.
    patch = D.linear([(0, "#33508c"), (1, "#16234a")])
    out += [mark("vent", x - 20, y - 20, w + 40, h + 40),
            R(x - 20, y - 20, w + 40, h + 40, IRON_D, rx=6), R(x, y, w, h, patch),
            R(x + 6, y + 6, w - 12, h - 12, "none", st="#b9cdf2", sw=lw(1.6), op=0.8)]
    for (sx, sy, sr) in ((x + 80, y + 70, 7), (x + 200, y + 120, 6), (x + 250, y + 60, 5),
                         (x + 130, y + 150, 4), (x + 300, y + 170, 4)):
        if sx > x + w - 12 or sy > y + h - 12:
            continue
        out += [C(sx, sy, sr * 0.45, WHITE, st="none"),
                L(sx - sr, sy, sx + sr, sy, WHITE, lw(0.5), op=0.9),
                L(sx, sy - sr, sx, sy + sr, WHITE, lw(0.5), op=0.9)]
    out += [
            PG([(x, y), (x + w, y), (x + w + 30, y - 120), (x - 30, y - 120)], "#3c4a66",
               op=0.9),
            L(205, 1120, x + 40, y + h, IRON_L, lw(1.6))]
    out += [R(820, 760, 140, 24, WOOD_D, rx=6), E(890, 752, 50, 22, "#8a6b43"),
            E(890, 746, 34, 12, "#5f4d33", st="none"), E(884, 744, 9, 7, "#e8efe4", sw=lw(0.4)),
            S("M900 742 q10 -16 22 -14", "#c9b4a0", lw(0.8))]
    return out


def vent_closed():
    """Kesi2: the roof vent shut under its snow."""
    x, y, w, h = VENT
    return [mark("shut", x - 24, y - 60, w + 48, h + 80),
            R(x - 20, y - 20, w + 40, h + 40, IRON_D, rx=6), R(x, y, w, h, "#4a5a78"),
            L(x, y + h / 2, x + w, y + h / 2, IRON_D, lw(1.4)),
            L(x + w / 2, y, x + w / 2, y + h, IRON_D, lw(1.4)),
            blob(x + w / 2, y + h / 2, w * 0.48, h * 0.45, "ventsnow", SNOW, op=0.95, st="#c9d8e6"),
            R(x - 24, y - 60, w + 48, 44, "#3c4a66", op=0.9)]


# ---------------------------------------------------------------------------------------------
# Cellar objects
# ---------------------------------------------------------------------------------------------
# The chute's mouth, and where the sack lies on the coal that came down it.
CHUTE = (490, 400, 200, 90)
SACK = (700, 868)


def coal_chute():
    x, y, w, h = CHUTE
    return [mark("chute", x, y, w, h),
            PG([(980, 0), (1080, 0), (1080, 90), (x + 160, y + 70), (x + 20, y + 30)], "#6b727c"),
            PG([(1000, 0), (1060, 0), (x + 160, y + 40), (x + 60, y + 20)], "#4b525c", st="none"),
            R(x, y, w, h, "#5b626c", rx=10), R(x + 16, y + 16, w - 32, h - 30, "#14121a", rx=8)]


def coal_pile(sack=False):
    out = [mark("chute", 420, 800, 390, 160),
           P("M420 960 C440 850 540 800 620 800 C700 800 790 860 810 960 Z", COAL)]
    rnd = rng_for("pile")
    for _ in range(40):
        x = 450 + rnd.random() * 330
        y = 820 + rnd.random() * 130
        if y < 800 + abs(x - 620) * 0.55:
            continue
        out.append(C(x, y, 8 + rnd.random() * 10, "#3b3a42", sw=lw(0.6)))
    if sack:
        sx, sy = SACK
        out += [place(sx, sy, 0.55, item_coal_sack_shape),
                S("M%d %d C%d %d %d %d %d %d" % (sx - 18, sy - 44, sx - 40, sy - 40, sx - 60, sy - 30,
                                                 sx - 66, sy - 14), "#b89b6d", lw(1)),
                mark("tag", sx - 96, sy - 20, 56, 44),
                PG([(sx - 92, sy - 14), (sx - 52, sy - 14), (sx - 44, sy), (sx - 52, sy + 16),
                    (sx - 92, sy + 16)], "#e9dcc0", sw=lw(0.6)),
                place(sx - 70, sy + 1, 0.12, sym_flame)]
    return out


def chute_closed():
    """Kesi5: the chute's hatch frozen shut, the chain of its latch hanging, no coal on the
    floor."""
    x, y, w, h = CHUTE
    out = [mark("shut", x, y, w, h), mark("shut", 410, 790, 410, 180),
           R(x, y, w, h, "#5b626c", rx=10), R(x + 16, y + 16, w - 32, h - 30, "#7d8792", rx=8),
           blob(x + w / 2, y + 46, 90, 30, "chuteice", ICE, op=0.9)]
    out += latch_chain()
    # the wall and floor where the coal will lie, bare
    out += [R(410, 790, 410, 90, STONE, st="none"),
            R(416, 794, 190, 80, STONE_L, rx=14, st=STONE_D, sw=lw(0.8)),
            R(614, 794, 200, 80, "#6a5f57", rx=14, st=STONE_D, sw=lw(0.8)),
            R(410, 880, 410, 90, "#4d443d", st="none"), L(410, 880, 820, 880, OUT, lw(0.8)),
            L(560, 880, 548, 970, "#3a322c", lw(0.8)), L(760, 880, 776, 970, "#3a322c", lw(0.8)),
            R(410, 790, 410, 180, "#120c16", st="none", op=0.28)]
    return out


def latch_chain():
    """The latch on the hatch's side and the chain that works it."""
    x, y, w, h = CHUTE
    cx = x + w + 80
    out = [mark("chain", cx - 22, y + 20, 44, 300), R(x + w - 6, y + 24, 90, 16, IRON_D, rx=6)]
    for k in range(8):
        out.append(E(cx, y + 56 + k * 30, 8, 14, "none", st=IRON_L, sw=lw(1.6)))
    out += [R(cx - 14, y + 290, 28, 34, IRON_D, rx=6)]
    return out


def barrel():
    return [mark("barrel", 180, 650, 160, 230), R(180, 660, 160, 220, "#8a5a3a", rx=30),
            L(180, 700, 340, 700, IRON_D, lw(1.6)), L(180, 840, 340, 840, IRON_D, lw(1.6)),
            E(260, 664, 80, 16, "#a8744f"), R(248, 770, 24, 20, BRASS_D, rx=4, sw=lw(0.6))]


def cellar_lantern_glow():
    return [glow(540, 60, 500, "#9fb4d6", 0.25)]


def wall_chute(open_=True, sack=False):
    """The chute wall as it ends up: the chute open, coal below (Kesi5 lies over it until
    then). The sack is drawn only up close, where the move that shows it knows it is there."""
    out = cellar_backdrop("c1") + cellar_lantern_glow() + coal_chute() + barrel()
    out += coal_pile(sack) if open_ else []
    return out


def cellar_stairs():
    out = [PG([(200, 880), (820, 880), (820, 60), (720, 60)], "#3a2a20")]
    for k in range(9):
        y = 880 - k * 92
        x = 200 + k * 62
        out += [mark("stairs", x, y - 62, 820 - x, 70),
                R(x, y - 30, 820 - x, 30, WOOD_L, sw=lw(0.8)), R(x, y, 820 - x, 8, WOOD_DD,
                                                               st="none")]
    out += [L(260, 700, 760, 80, WOOD_DD, lw(2.4)), glow(760, 60, 220, GLOW, 0.5),
            R(700, 0, 200, 40, "#0d0a0e")]
    return out


def cellar_window():
    return [R(820, 120, 130, 110, "#1f2a3f", sw=lw(1)), blob(885, 200, 70, 40, "cw", SNOW, op=1,
                                                              st="#c9d8e6"),
            C(850, 150, 2.5, WHITE, st="none"), L(885, 120, 885, 230, IRON_D, lw(1))]


def lantern_hook():
    return [R(150, 310, 60, 16, IRON_D, rx=4), S("M180 326 L180 360 C180 380 204 380 204 364",
                                                 IRON_D, lw(1.5))]


BROOM = (110, 700)  # a broom leaning in the corner left of the stairs


def broom():
    x, y = BROOM
    return [L(x + 10, y - 10, x - 10, y + 130, WOOD_D, lw(2.2)),
            PG([(x - 40, y + 130), (x + 20, y + 130), (x + 30, y + 180), (x - 50, y + 180)],
               "#c9a66a"),
            R(x - 36, y + 124, 52, 14, "#8a5a3a", rx=4)] + \
        [L(x - 40 + k * 9, y + 140, x - 46 + k * 10, y + 178, "#a8844e", lw(0.5)) for k in range(9)]


def wall_stairs():
    return cellar_backdrop("c2") + cellar_stairs() + cellar_window() + lantern_hook() + broom()


def jar_shelves():
    out = []
    for k, y in enumerate((300, 480, 660)):
        out.append(R(120, y, 440, 18, WOOD_D))
        for i in range(5):
            jx = 150 + i * 84
            c = ["#c4564a", "#e0a83c", "#7aa65a", "#8a4c7a", "#d9823a"][(i + k) % 5]
            out += [R(jx, y - 90, 60, 90, "#dfeaf0", rx=10, op=0.9), R(jx + 6, y - 60, 48, 56, c,
                                                                       rx=8, st="none"),
                    R(jx + 4, y - 104, 52, 16, "#b89b6d", rx=3, sw=lw(0.6))]
    out += [R(120, 180, 18, 500, WOOD_D), R(542, 180, 18, 500, WOOD_D)]
    return out


def old_boiler():
    return [R(660, 330, 240, 540, "#6e5a4e", rx=40), R(700, 380, 160, 60, "#59473d", rx=10),
            C(780, 520, 46, CREAM), L(780, 520, 750, 540, OUT, lw(1.4)), C(780, 520, 6, OUT),
            R(720, 640, 120, 100, "#2a2024", rx=10), R(760, 200, 40, 130, IRON_D),
            C(700, 820, 14, IRON_D), C(860, 820, 14, IRON_D)]


def apple_crate():
    out = [R(150, 780, 250, 100, WOOD_L), L(150, 812, 400, 812, WOOD_D, lw(0.7)),
           L(150, 846, 400, 846, WOOD_D, lw(0.7))]
    for i in range(6):
        out.append(C(176 + i * 40, 776, 18, "#b8473a" if i % 2 else "#c9913a", sw=lw(0.7)))
    return out


def wall_jars():
    return cellar_backdrop("c3") + jar_shelves() + old_boiler() + apple_crate() + \
        [glow(500, 100, 500, "#9fb4d6", 0.18)]


# ---------------------------------------------------------------------------------------------
# Close views drawn for themselves: clues, locks and the scripted sequences
# ---------------------------------------------------------------------------------------------
def crawl_view(lit):
    """Behind the low hatch: pitch dark, or lit by the lantern to show Maren's tally."""
    out = [R(0, 0, W, H, "#07060a", st="none"),
           R(0, 0, 90, H, WOOD_DD, st="none"), R(W - 90, 0, 90, H, WOOD_DD, st="none"),
           R(0, 0, W, 70, WOOD_DD, st="none"), R(0, H - 90, W, 90, WOOD_DD, st="none")]
    if not lit:
        out += [C(300, 400, 3, "#3a3440", st="none"), C(760, 520, 2, "#3a3440", st="none"),
                L(100, 80, 100, H - 100, "#2a2228", lw(1))]
        return out
    out += [glow(540, 560, 560, "#ffcf7a", 0.55),
            R(120, 300, 840, 120, "#6b4a32"), L(120, 340, 960, 340, "#4e3322", lw(0.8)),
            R(120, 700, 840, 260, "#3d2a1f"), L(120, 760, 960, 760, "#2b1d15", lw(0.8))]
    rnd = rng_for("crawl")
    for _ in range(12):
        x = 140 + rnd.random() * 800
        out.append(L(x, 300, x + 20, 420, "#5a3e2a", lw(0.5)))
    out.append(place(210, 360, 0.9, sym_snowflake, "#f1e3c4", lw(2.2)))
    for n, x in ((6, 300), (2, 520), (8, 620), (4, 850)):
        out.append(tally(n, x, 316, 90, "#f1e3c4", 9))
    for x in (470, 580, 800):
        out.append(C(x, 362, 8, "#f1e3c4", st="none"))
    out += [S("M120 80 L300 200 L120 260", "#8a8088", lw(0.6)), S("M150 80 L300 200", "#8a8088",
                                                                  lw(0.6)),
            place(700, 860, 0.7, lambda: [L(-80, 0, 40, 0, WOOD_D, lw(3)),
                                          PG([(40, -16), (110, 0), (40, 16)], IRON_L)])]
    return out


# The four dial locks: where the dial buttons and the answer button go (panel coordinates).
DIAL_W, DIAL_H = 150, 210


def lock_layout(n):
    gap = 40
    total = n * DIAL_W + (n - 1) * gap
    x0 = (W - total) / 2
    dials = [(x0 + i * (DIAL_W + gap), 470, DIAL_W, DIAL_H) for i in range(n)]
    answer = (W / 2 - 110, 760, 220, 150)
    return dials, answer


def lock_face(kind):
    """The face of one lock, large, with empty windows where its dials sit."""
    n = 4 if kind in ("locker", "cabinet") else 3
    dials, answer = lock_layout(n)
    if kind == "locker":
        base, plate, symbols = "#6f8f86", BRASS, LOCK2_SYMBOLS
    elif kind == "weather":
        base, plate, symbols = WOOD, WOOD_L, LOCK1_SYMBOLS
    elif kind == "cabinet":
        base, plate, symbols = "#5d7a6e", BRASS, None
    else:
        base, plate, symbols = "#5a3b6b", "#6e4b80", LOCK4_SYMBOLS
    out = [R(0, 0, W, H, base, st="none")]
    if kind == "locker":
        for i in range(6):
            out.append(R(120, 80 + i * 30, 300, 12, "#55736b", rx=6, st="none"))
    elif kind == "weather":
        for y in range(0, H, 70):
            out.append(L(0, y, W, y + 20, WOOD_D, lw(0.6)))
    elif kind == "cabinet":
        out += [C(60, 60, 12, IRON_L), C(W - 60, 60, 12, IRON_L), C(60, H - 60, 12, IRON_L),
                C(W - 60, H - 60, 12, IRON_L), place(540, 210, 2.2, sym_snowflake, "#cfe6f5")]
    else:
        out.append(PG(star_points(540, 200, 90, 38), YELLOW))
    x0 = dials[0][0] - 50
    x1 = dials[-1][0] + DIAL_W + 50
    out.append(R(x0, 330, x1 - x0, 420, plate, rx=28))
    for i, (x, y, w, h) in enumerate(dials):
        out += [R(x - 8, y - 8, w + 16, h + 16, OUT, rx=18, st="none"),
                R(x, y, w, h, CREAM, rx=14, sw=lw(0.8))]
        if symbols:
            kw = {"color": BRASS_D} if symbols[i] == "bell" else {}
            out.append(sym(symbols[i], x + w / 2, 390, 96, **kw))
    ax, ay, aw, ah = answer
    out += [R(ax - 10, ay - 10, aw + 20, ah + 20, OUT, rx=30, st="none", op=0.25)]
    return out


def music_lid():
    """View 30: the music box opened, its lid painted with seven little doors."""
    out = [R(0, 0, W, H, "#5a2f24", st="none"), R(60, 60, 960, 1000, "#8d4f3c", rx=40),
           R(100, 100, 880, 920, "#f1e2c2", rx=30), glow(540, 560, 520, GLOW, 0.25)]
    for (cx, cy), content in zip(MUSIC_DOORS, MUSIC_DOOR_CONTENT):
        out.append(C(cx, cy, 118, "#e3cfa6", sw=lw(1)))
        out += music_door_picture(cx, cy, content)
    return out


MUSIC_DOORS = [(540 + 300 * math.cos(math.radians(-90 + i * 60)),
                560 + 300 * math.sin(math.radians(-90 + i * 60))) for i in range(6)] + [(540, 560)]
# What each little door hides, in the order the doors open (PANEL1 .. PANEL7, one a second,
# all shut again at 8 s). The four flowers come first, in the order of the locker's dials, so
# the order they open in is the combination and each pair stays in sight 4 to 7 seconds.
MUSIC_DOOR_CONTENT = [("red", "3"), ("yellow", "9"), ("blue", "7"), ("white", "1"),
                      ("moon", None), ("snow", None), ("starbell", None)]


def music_door_picture(cx, cy, content):
    name, dig = content
    if dig is None:
        kw = {"color": "#7aa6d6"} if name == "snow" else {}
        return [sym(name, cx, cy, 130, **kw)]
    # large enough to read at a glance on the narrowest phones: the digit is 32 dp tall there
    return [sym(name, cx, cy - 50, 96), number(dig, cx, cy - 2, 96, INK, 0.16)]


def music_petal(i):
    """PANEL i+1 of sequence 1: the painted petal door over little window i."""
    cx, cy = MUSIC_DOORS[i]
    cols = ["#c86a8a", "#d98aa6", "#c86a8a", "#d98aa6", "#c86a8a", "#d98aa6", "#b25574"]
    return [C(cx, cy, 122, cols[i]), P("M%s %s C%s %s %s %s %s %s" % (
        fm(cx - 80), fm(cy), fm(cx - 40), fm(cy - 70), fm(cx + 40), fm(cy - 70), fm(cx + 80),
        fm(cy)), "none", st="#f3c6d6", sw=lw(1.4)), C(cx, cy, 14, YELLOW)]


def note_view(through_blue):
    """Views 99 and 100: Maren's pinned note, scribbled over in red; through the blue glass
    key the red vanishes and her drawing shows."""
    out = [mark("note", 120, 50, 840, 905), R(0, 0, W, H, PLASTER, st="none"),
           R(120, 50, 840, 905, PAPER, sw=lw(1)), C(540, 80, 16, RED)]
    drawing = []
    # the drawing: the trapdoor leads down to the chute; its chain brings the coal; the coal
    # goes to the stove; the warm stove thaws the pond and the Starbell opens.
    steps = [("padlock", 240, 260), ("chain", 540, 260), ("sack", 840, 260),
             ("stove", 840, 640), ("pond", 540, 640), ("starbell", 240, 640)]
    for name, cx, cy in steps:
        drawing.append(C(cx, cy, 110, "none", st=INK, sw=lw(1.2)))
        if name == "padlock":
            drawing.append(place(cx, cy, 1.3, sym_padlock, "#4d86d6"))
        elif name == "chain":
            for k in range(5):
                drawing.append(E(cx, cy - 70 + k * 34, 12, 20, "none", st=INK, sw=lw(1.6)))
        elif name == "sack":
            drawing.append(place(cx, cy, 0.8, item_coal_sack_shape))
        elif name == "stove":
            drawing.append(place(cx, cy + 10, 0.36, lambda: [R(-120, -100, 240, 220, "#3f4650",
                                                                rx=14),
                                                              R(-60, -40, 120, 100, "#ff8a2a",
                                                                rx=10),
                                                              place(0, 10, 0.8, sym_flame)]))
        elif name == "pond":
            drawing += [E(cx, cy + 30, 90, 30, "#1d3a5c"), place(cx, cy + 24, 0.6, starbell_bud,
                                                                 True)]
        else:
            drawing.append(place(cx, cy, 1.3, sym_starbell, True))
    for (x1, y1, x2, y2) in ((350, 260, 430, 260), (650, 260, 730, 260), (840, 370, 840, 530),
                             (730, 640, 650, 640), (430, 640, 350, 640)):
        drawing.append(L(x1, y1, x2, y2, INK, lw(2)))
    drawing += [PG([(430, 246), (452, 260), (430, 274)], INK), PG([(730, 246), (752, 260),
                                                                   (730, 274)], INK),
                PG([(826, 530), (840, 552), (854, 530)], INK), PG([(650, 626), (628, 640),
                                                                   (650, 654)], INK),
                PG([(350, 626), (328, 640), (350, 654)], INK)]
    drawing.append(number("12", 540, 850, 90, INK))
    drawing.append(place(680, 895, 0.6, sym_moon))
    if not through_blue:
        out.append(G(drawing, op=0.28))
        rnd = rng_for("redscribble")
        for k in range(26):
            y = 96 + k * 32
            p = [(150, y + rnd.random() * 30)]
            for i in range(16):
                p.append((170 + i * 50, y - 20 + rnd.random() * 60))
            out.append(PL(p, RED, lw(2.4)))
        return out
    out.append(G(drawing))
    out.append(R(0, 0, W, H, "#3d6fd0", st="none", op=0.22))
    out.append(C(540, 560, 700, "none", st="#4d86d6", sw=60, op=0.5))
    return out


# The sky above the roof vent: three figures of stars; lock 4 reads leaf, fish, bell.
CONSTELLATIONS = {
    "leaf": [(190, 250), (260, 180), (330, 230), (290, 330)],
    "fish": [(620, 160), (700, 120), (790, 150), (850, 210), (790, 260), (700, 260), (650, 220)],
    "bell": [(520, 560), (470, 640), (450, 730), (540, 770), (630, 730), (610, 640)],
}
CONSTELLATION_LINES = {
    "leaf": [(0, 1), (1, 2), (2, 3), (3, 0), (0, 2)],
    "fish": [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 0), (2, 4)],
    "bell": [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 0)],
}


def sky_view():
    sky = D.linear([(0, "#0b1230"), (1, "#1f2f5c")])
    out = [R(0, 0, W, H, sky, st="none")]
    rnd = rng_for("sky")
    for _ in range(90):
        out.append(C(rnd.random() * W, rnd.random() * H, 1 + rnd.random() * 1.6, "#c9d3f0",
                     st="none", op=0.45))
    for name, ptsl in CONSTELLATIONS.items():
        for a, b in CONSTELLATION_LINES[name]:
            out.append(L(ptsl[a][0], ptsl[a][1], ptsl[b][0], ptsl[b][1], "#9fb4ff", lw(1.2),
                         op=0.8))
        for (x, y) in ptsl:
            out += [glow(x, y, 30, "#fff6d0", 0.8), PG(star_points(x, y, 16, 6), "#fff6d0",
                                                        st="none")]
    out += [C(880, 900, 60, "#f7e7a6", st="none"), C(904, 884, 52, "#1b2a52", st="none")]
    out += [R(0, 0, W, 60, IRON_D, st="none"), R(0, H - 60, W, 60, IRON_D, st="none"),
            R(0, 0, 60, H, IRON_D, st="none"), R(W - 60, 0, 60, H, IRON_D, st="none"),
            blob(120, 70, 160, 50, "skysnow1", SNOW, op=1, st="#c9d8e6"),
            blob(900, 1060, 200, 60, "skysnow2", SNOW, op=1, st="#c9d8e6")]
    return out


# Lock 1 reads thermometer, drop, wind; the meters in the iron cabinet show them in another order.
METERS = [("drop", 2), ("wind", 5), ("thermo", 7)]


def meters_view(magnified):
    out = [R(0, 0, W, H, "#20262a", st="none")]
    if not magnified:
        return out
    for i, (s, val) in enumerate(METERS):
        cx, cy = 190 + i * 350, 520
        out += [glow(cx, cy, 220, GLOW, 0.35), C(cx, cy, 150, CREAM, sw=lw(1.4)),
                C(cx, cy, 150, "none", st=BRASS, sw=lw(3))]
        for d in range(10):
            a = math.radians(-225 + d * 30)
            out.append(L(cx + 118 * math.cos(a), cy + 118 * math.sin(a), cx + 134 * math.cos(a),
                         cy + 134 * math.sin(a), OUT, lw(1)))
            out.append(digit(d, cx + 92 * math.cos(a) - 9, cy + 92 * math.sin(a) - 15, 30, INK,
                             0.16))
        a = math.radians(-225 + val * 30)
        out += [L(cx, cy, cx + 104 * math.cos(a), cy + 104 * math.sin(a), RED, lw(2.2)),
                C(cx, cy, 12, OUT, st="none"), sym(s, cx, cy + 190, 90)]
    out.append(C(540, 560, 640, "none", st="#0b0810", sw=200, op=0.6))
    return out


def pond_close(thawed):
    out = [R(0, 0, W, H, "#a9a495", st="none")]
    for j, y in enumerate(range(0, H, 120)):
        for i, x in enumerate(range(0, W, 180)):
            if (i + j) % 2:
                out.append(R(x, y, 180, 120, "#928d7f", st="none"))
    out += [E(540, 620, 500, 330, STONE_L), E(540, 620, 450, 290, "#1d3a5c" if thawed else ICE)]
    if thawed:
        out.append(mark("bud", 420, 300, 280, 480))
        for k in range(4):
            out.append(E(560, 700, 80 + k * 70, 20 + k * 18, "none", st="#4f7fae", sw=lw(1),
                         op=0.7 - k * 0.15))
        for (px, py) in ((220, 640), (820, 560), (360, 800)):
            out.append(P("M%d %d a70 36 0 1 1 2 0 L%d %d Z" % (px + 40, py, px, py), LEAF))
        out.append(place(560, 700, 2.4, starbell_bud, True))
    else:
        out.append(place(560, 660, 1.4, starbell_bud, False, op=0.45))
        out += [S("M160 560 l160 40 l100 -30 l140 50", "#8fb8d6", lw(1.6)),
                S("M620 760 l120 -40 l110 30", "#8fb8d6", lw(1.6)),
                E(360, 500, 160, 30, WHITE, st="none", op=0.5)]
    return out


# Sequence 2: the window and the pipes under it, frost falling away as the stove warms them.
def thaw_view():
    out = [place(540 - 540 * 1.25, 560 - 480 * 1.25, 1.25, lambda: glass_backdrop("thaw") +
                 big_window() + heating_pipes())]
    return out


def thaw_rects():
    """The nine frost pieces of sequence 2, in the order they vanish: five on the pipes, the
    big lower sheet, then the three upper panes."""
    z, cx, cy = 1.25, 540, 480
    def tr(x, y, w, h):
        return ((x - cx) * z + W / 2, (y - cy) * z + H / 2, w * z, h * z)
    x, y, w, h = BIGWIN
    rects = [tr(200 + k * 136, 696, 136, 70) for k in range(5)]
    rects.append(tr(x, y + h / 3, w, 2 * h / 3))
    rects += [tr(x + k * w / 3, y, w / 3, h / 3) for k in range(3)]
    return rects


def thaw_piece(i, rect):
    x, y, w, h = rect
    if i < 5:
        return [blob(x + w / 2, y + h / 2, w / 2, h / 2, "pipefrost%d" % i, FROST, op=0.95)]
    return frost_pane(x + 6, y + 6, w - 12, h - 12, "thaw%d" % i)


# Sequence 3: looking up into the coal chute, three plugs of ice holding the coal back.
def chute_inside():
    out = [R(0, 0, W, H, "#2a2d34", st="none"),
           PG([(260, 0), (820, 0), (960, H), (120, H)], "#5b626c"),
           PG([(330, 0), (750, 0), (860, H), (220, H)], "#3a3f48")]
    for k in range(8):
        y = k * 140
        out.append(L(330 - k * 14, y, 750 + k * 14, y, "#4b525c", lw(1)))
    rnd = rng_for("chutecoal")
    for _ in range(50):
        x = 380 + rnd.random() * 320
        y = 20 + rnd.random() * 200
        out.append(C(x, y, 14 + rnd.random() * 14, COAL, sw=lw(0.6)))
    out.append(R(0, H - 90, W, 90, "#4d443d", st="none"))
    return out


CHUTE_PLUGS = [(260, 240, 560, 120), (230, 500, 620, 130), (200, 770, 680, 140)]


def chute_plug(i):
    x, y, w, h = CHUTE_PLUGS[i]
    return [blob(x + w / 2, y + h / 2, w / 2, h / 2, "plug%d" % i, ICE, op=0.95),
            frost_ferns(x + w / 2, y + h / 2, h * 0.6, "plugf%d" % i, "#eaf6ff")]


def chute_mechanism():
    out = cellar_backdrop("c91") + [glow(540, 300, 500, "#9fb4d6", 0.25),
                                    R(240, 160, 600, 280, "#5b626c", rx=20),
                                    R(280, 200, 520, 200, "#7d8792", rx=14),
                                    blob(540, 300, 280, 110, "mechice", ICE, op=0.9),
                                    R(760, 420, 60, 40, IRON_D, rx=8)]
    out.append(mark("chain", 760, 420, 60, 530))
    for k in range(9):
        out.append(E(790, 480 + k * 46, 14, 24, "none", st=IRON_L, sw=lw(2.2)))
    out += [R(764, 890, 52, 60, IRON_D, rx=10), C(790, 920, 10, IRON_L)]
    return out


def book_view():
    """A botany book open at the Starbell's plate: it blooms once in twelve moons."""
    out = [R(0, 0, W, H, WOOD_D, st="none"), R(80, 140, 920, 820, "#7a3b2e", rx=20),
           R(110, 160, 430, 780, PAPER, sw=lw(0.8)), R(540, 160, 430, 780, "#f6ecd2", sw=lw(0.8)),
           L(540, 160, 540, 940, "#c9b48a", lw(1.2))]
    out += [place(325, 420, 2.6, sym_starbell, True), S("M325 560 C320 640 330 720 325 800",
                                                        LEAF_D, lw(2)),
            E(280, 700, 40, 14, LEAF, rot=-20), E(370, 660, 40, 14, LEAF, rot=20)]
    for i in range(12):
        cx, cy = 620 + (i % 4) * 90, 300 + (i // 4) * 110
        out.append(C(cx, cy, 30, "#3a3f5c" if i < 11 else "#f7e7a6", sw=lw(0.7)))
        if i < 11:
            out.append(C(cx + 12, cy, 24, "#f7e7a6", st="none", op=0.35))
    out += [place(755, 700, 1.2, sym_starbell, True), place(640, 700, 0.8, sym_moon),
            place(870, 700, 0.8, sym_flame), PG([(690, 690), (705, 700), (690, 710)], INK),
            PG([(810, 690), (825, 700), (810, 710)], INK)]
    # a pressed flower tucked in the gutter
    out += [place(250, 860, 0.6, sym_rose, "#c98aa6")]
    return out


def beds_view():
    """The middle of the glass hall: the long planting bed, a sundial, a bench."""
    out = glass_backdrop("beds")
    out += [PG([(0, 900), (1080, 900), (1080, 1120), (0, 1120)], "#8a8577", st="none"),
            R(60, 760, 960, 150, "#98604a"), R(60, 750, 960, 24, "#b5785c"),
            R(76, 774, 928, 40, "#5a3f2c", st="none")]
    for i, x in enumerate(range(120, 420, 70)):
        out += [C(x, 770, 34, "#6d9f6a"), C(x - 10, 760, 20, "#8cbf84"), C(x + 12, 756, 14,
                                                                           "#a7d39a")]
    for i, x in enumerate(range(640, 980, 80)):
        out += [L(x, 790, x, 640, LEAF_D, lw(1.2)), E(x - 14, 700, 10, 40, LEAF, rot=-20),
                E(x + 14, 690, 10, 40, LEAF, rot=20), place(x, 630, 0.34, sym_lily)]
    out += [R(480, 720, 40, 120, STONE_L), E(500, 712, 70, 20, STONE_L),
            PG([(500, 712), (540, 700), (500, 690)], BRASS_D), L(500, 712, 500, 690, OUT, lw(0.8))]
    for k, x in enumerate((430, 560, 600)):
        out += [L(x, 800, x, 760, "#b89b6d", lw(1)), R(x - 14, 740, 28, 22, CREAM, sw=lw(0.6))]
    out += [R(760, 960, 260, 24, WOOD_L), R(780, 984, 20, 80, WOOD_D), R(980, 984, 20, 80, WOOD_D),
            R(760, 900, 260, 20, WOOD_L), P("M800 900 L900 960 L960 900 Z", "#7a4b6b", op=0.9)]
    out += [PG([(60, 990), (260, 990), (240, 1060), (80, 1060)], "#6f8f86"),
            C(90, 1070, 30, IRON_D), C(90, 1070, 10, IRON_L), L(250, 1000, 320, 1090, WOOD_D,
                                                              lw(2.4)),
            R(330, 880, 16, 190, WOOD_D), R(320, 850, 36, 50, "#dfeaf0", rx=6, op=0.9),
            R(326, 876, 24, 20, "#7fb7e0", st="none")]
    return out


def drawer_view(journal):
    """The small drawer inside the roll-top, pulled out."""
    out = [R(0, 0, W, H, "#4c2f1d", st="none"), R(0, 0, W, 160, WOOD_L, st="none"),
           PG([(140, 260), (940, 260), (1040, 960), (40, 960)], WOOD_D),
           PG([(180, 300), (900, 300), (980, 900), (100, 900)], "#5e3b25"),
           R(40, 960, 1000, 160, WOOD_L), C(540, 1040, 20, BRASS)]
    if journal:
        out.append(place(540, 600, 2.4, lambda: rot(-8, 0, 0, item_journal_shape(True))))
    else:
        out += [R(300, 700, 120, 20, "#d8c08f", rx=4, sw=lw(0.6)), C(720, 760, 12, "#b8a27a",
                                                                     sw=lw(0.6))]
    return out


def crumpled_sketch():
    """From the waste basket: Maren's sketch of a key put together from two parts."""
    out = [R(0, 0, W, H, "#b58a55", st="none"),
           P("M120 160 L940 120 L980 520 L960 980 L140 1000 L100 560 Z", PAPER)]
    rnd = rng_for("crumple")
    for _ in range(14):
        x, y = 140 + rnd.random() * 800, 160 + rnd.random() * 820
        out.append(L(x, y, x + rnd.random() * 120 - 60, y + rnd.random() * 120 - 60, "#d8c8a4",
                     lw(0.8)))
    out += [place(320, 420, 1.6, item_key_bow_shape), place(760, 420, 1.6, item_key_blade_shape),
            L(470, 420, 580, 420, INK, lw(2)), PG([(580, 404), (610, 420), (580, 436)], INK),
            place(540, 760, 1.5, item_journal_key_shape)]
    return out


def aokagi():
    """AOKAGI: the blue padlock with the blue key in it; it springs open and drops away."""
    x, y = 340 + 290, 360 + 250
    return [place(x, y, 1.5, sym_padlock), place(x + 44, y + 40, 0.7, item_blue_key_shape)]


# ---------------------------------------------------------------------------------------------
# The views: one record each, with the controls the scene puts on it
# ---------------------------------------------------------------------------------------------
# Every control is a finger's target on a phone: 48 dp is the least a fingertip hits
# reliably. The canvas spans the screen's width; the narrowest common phones are 360 dp wide
# (a 1080-pixel screen at 480 dpi, or a 720-pixel one at 320 dpi), where one dp is
# 1080 / 360 = 3 canvas units, so 48 dp is 144 units. (A 411 dp phone, 1080 x 2340 at
# 420 dpi, would need only 126.)
MIN_HIT = 144
# Nothing the player needs in the outer 2% of the 1080 x 1920 canvas, which rounded corners,
# cut-outs and a window a little larger than the display eat first. The play panel spans the
# canvas's width and sits well inside it vertically, so only its sides matter.
SAFE_X0, SAFE_X1 = 22, W - 22
# The navigation controls: they carry their own pictures and are laid over every other
# control of their view, so no scene hotspot may reach under them.
NAV_KINDS = ("left", "right", "back", "up", "close")
LEFT = (24, 450, MIN_HIT, 220)
RIGHT = (W - 24 - MIN_HIT, 450, MIN_HIT, 220)
BACK = (410, H - 8 - MIN_HIT, 260, MIN_HIT)
UP = (430, 16, 220, MIN_HIT)


class Cam:
    """A close look at part of a bigger drawing: centre (cx, cy) of it at zoom z."""

    def __init__(self, cx, cy, z):
        # keep the frame inside the drawing, so no close look runs off its edge
        hw, hh = W / 2 / z, H / 2 / z
        self.cx = min(max(cx, hw), W - hw) if z >= 1 else cx
        self.cy = min(max(cy, hh), H - hh) if z >= 1 else cy
        self.z = z

    def body(self, painter):
        return place(W / 2 - self.cx * self.z, H / 2 - self.cy * self.z, self.z, painter)

    def rect(self, r):
        x, y, w, h = r
        return (round((x - self.cx) * self.z + W / 2), round((y - self.cy) * self.z + H / 2),
                round(w * self.z), round(h * self.z))

    def spot(self, cx, cy, size=160):
        """A square control of `size` panel units on a point of the drawing."""
        x = (cx - self.cx) * self.z + W / 2
        y = (cy - self.cy) * self.z + H / 2
        return (round(x - size / 2), round(y - size / 2), size, size)


# A view drawn as the whole panel, as a camera would: the plain wall views.
WHOLE = Cam(W / 2, H / 2, 1)


class View:
    def __init__(self, num, area, title, draw, controls, overlays=(), note="", wall=None,
                 cam=None):
        self.num, self.area, self.title, self.draw = num, area, title, draw
        self.controls, self.overlays, self.note = controls, list(overlays), note
        # The wall drawing this view looks at and how (None: a drawing of its own), so the
        # overlays of a wall's changing things are laid on every view that shows them.
        self.wall, self.cam = wall, cam


VIEWS = {}
OVERLAYS = {}  # name -> (view, draw)


def stage(n):
    return "MovesVesk.STAGE%03d" % n


def grown(rect, least=MIN_HIT):
    """The rectangle grown about its centre to at least `least` on each side, and moved off
    the panel's outer strips."""
    x, y, w, h = rect
    if w < least:
        x, w = x - (least - w) / 2, least
    if h < least:
        y, h = y - (least - h) / 2, least
    x = min(max(x, SAFE_X0), SAFE_X1 - w) if w <= SAFE_X1 - SAFE_X0 else x
    y = min(max(y, 0), H - h) if h <= H else y
    return (x, y, w, h)


def ctl(kind, op, rect, obj=None, shown_by=None):
    """A control; `obj` names the drawn object it acts on (a mark of the view's drawing). With
    no rectangle it is fitted to that object once the view is drawn. `shown_by` names the
    State whose overlays it goes with: it is there only while they are drawn, over the
    control the view has for the other state."""
    if rect is not None:
        rect = tuple(int(round(v)) for v in (rect if kind in NAV_KINDS else grown(rect)))
    return {"kind": kind, "op": op, "rect": rect, "obj": obj, "shown_by": shown_by}


def zoom(target, rect, obj=None, shown_by=None):
    return ctl("zoom", stage(target), rect, obj, shown_by)


def move(name, rect, kind="move", obj=None):
    return ctl(kind, "MovesVesk." + name, rect, obj)


def back(target):
    if isinstance(target, str):
        return move(target, BACK, "back")
    return ctl("back", stage(target), BACK)


def up(target, cx=None):
    x, y, w, h = UP
    return ctl("up", stage(target), (x if cx is None else cx - w / 2, y, w, h))


def walls(left, right):
    return [ctl("left", stage(left), LEFT), ctl("right", stage(right), RIGHT)]


# The wall drawings that views look at, by painter.
def wall_of(painter):
    return {wall_north: "north", wall_east: "east", wall_south: "south", wall_west: "west",
            floor_view: "floor", ceiling_view: "ceiling", wall_bigwindow: "bigwindow",
            wall_stove: "stove", wall_arch: "arch", wall_winch: "winch", roof_view: "roof",
            wall_chute: "chute", wall_stairs: "stairs", wall_jars: "jars",
            beds_view: "beds", book_view: "book"}.get(painter)


_UNSAID = object()


def view(num, area, title, draw, controls, overlays=(), note="", wall=_UNSAID):
    assert num not in VIEWS, num
    if wall is _UNSAID:
        wall = wall_of(draw)
    VIEWS[num] = View(num, area, title, draw, controls, overlays, note, wall,
                      WHOLE if wall else None)


def cam_view(num, area, title, painter, cam, controls, overlays=(), note="", wall=_UNSAID):
    """A view through `cam` of `painter`. A painter that is not a plain wall drawing (a wall
    in another state) must say which wall it is, so that no view of a wall is missed when its
    overlays are laid."""
    if wall is _UNSAID:
        wall = wall_of(painter)
        assert wall, "view %d: say which wall its painter draws" % num
    view(num, area, title, lambda: cam.body(painter), controls, overlays, note, wall=None)
    VIEWS[num].wall, VIEWS[num].cam = wall, cam


def overlay(name, num, draw):
    OVERLAYS[name] = (num, draw)
    VIEWS[num].overlays.append(name)


def detail(num, area, title, painter, cx, cy, z, parent, subs=(), wall=_UNSAID):
    """A plain close look: back to `parent`, and sub-looks given as (view, x, y[, size])."""
    c = Cam(cx, cy, z)
    controls = [back(parent)]
    for s in subs:
        controls.append(zoom(s[0], c.spot(s[1], s[2], s[3] if len(s) > 3 else 180)))
    cam_view(num, area, title, painter, c, controls, wall=wall)
    return c


def lock_view(num, area, title, kind, comp, parent):
    n = 4 if kind in ("locker", "cabinet") else 3
    dials, answer = lock_layout(n)
    controls = [back(parent)]
    for i, r in enumerate(dials):
        controls.append(ctl("dial", "%s.PushBotton%d" % (comp, i + 1), r))
    controls.append(ctl("answer", comp + ".AnswerButton", answer))
    view(num, area, title, lambda: lock_face(kind), controls)


def build_views():
    P_ = "potting room"
    H_ = "glass hall"
    C_ = "cellar"

    # --- potting room, north wall: the front door --------------------------------------------
    view(1, P_, "Potting room, north wall: the front door, iced shut; window, coat hooks, clock",
         wall_north,
         walls(8, 2) + [zoom(13, (176, 244, 190, 280)), zoom(14, (740, 296, 168, 300)),
                        zoom(26, (808, 92, 144, 200)), zoom(25, (172, 526, 144, 354)),
                        zoom(16, (376, 884, 330, 144)), zoom(172, (716, 828, 180, 144)),
                        zoom(39, (716, 603, 144, 144)), zoom(47, (400, 0, 280, 215)),
                        move("Idou12vesk", (366, 226, 348, 654), obj="door")],
         note="start view")
    STATES.append(State("Kesi4", "kesi4_door_ice", "north", door_ice, 110,
                        "hidden from flag 110: the front door thaws",
                        "ice sealing the front door", baked=(54, 55, 139)))
    cdoor = Cam(600, 560, 1.9)
    cam_view(54, P_, "The front door up close: ice over the bolts and the handle",
             lambda: wall_north() + door_ice(), cdoor,
             [back(1), zoom(139, cdoor.spot(592, 482, 200))],
             note="Idou12vesk before flag 110", wall="north")
    cam_view(55, P_, "The front door thawed, dripping: the handle turns",
             lambda: wall_north() + door_thaw(), cdoor,
             [back(1), move("GameEnding1", None, "ending", obj="handle")],
             note="Idou12vesk after flag 110; the handle ends the game (ending 1)", wall="north")
    detail(139, P_, "A bolt of the front door, frozen solid", lambda: wall_north() + door_ice(),
           612, 482, 4.5, 54, wall="north")
    detail(13, P_, "The small window: the moor under snow, one far light", wall_north, 235, 384,
           3.2, 1, [(85, 160, 270), (134, 290, 410), (171, 245, 402, 140)])
    detail(85, P_, "Ice flowers in the corner of the window pane", wall_north, 165, 280, 7, 13)
    detail(134, P_, "The far light on the moor: a farmhouse, miles away", wall_north, 290, 410, 8,
           13)
    detail(171, P_, "The window latch, painted shut", wall_north, 245, 400, 9, 13)
    detail(14, P_, "Coat hooks: Maren's scarf; her coat and hat are gone", wall_north, 870, 430,
           3, 1, [(86, 801, 520)])
    detail(86, P_, "The scarf's end, embroidered with a Starbell", wall_north, 801, 520, 8, 14)
    detail(16, P_, "The doormat and puddles of melted snow", wall_north, 540, 940, 2.6, 1,
           [(94, 470, 1000)])
    detail(94, P_, "Melted footprints: someone went out in a hurry", wall_north, 540, 1050, 5.5, 16)
    detail(172, P_, "Your red boots, still wet", wall_north, 800, 900, 4, 1)
    detail(25, P_, "The umbrella stand and a walking stick", wall_north, 200, 690, 3, 1,
           [(173, 215, 540)])
    detail(173, P_, "The walking stick's carved handle", wall_north, 215, 540, 7, 25)
    detail(26, P_, "The wall clock, stopped", wall_north, 880, 215, 3.6, 1,
           [(95, 880, 160), (174, 880, 290)])
    detail(95, P_, "The clock face: stopped at twenty to twelve, when the storm came",
           wall_north, 880, 160, 7, 26)
    detail(174, P_, "The pendulum hangs still", wall_north, 880, 290, 6, 26)
    detail(39, P_, "A light switch: the power is out", wall_north, 790, 671, 6, 1)
    view(47, P_, "Potting room ceiling: the oil lamp, herbs drying on the beam, a bell",
         ceiling_view, [back(1), zoom(75, (440, 380, 200, 160)), zoom(79, (170, 580, 200, 190)),
                        zoom(133, (870, 220, 120, 150))])
    detail(75, P_, "The oil lamp, turned low", ceiling_view, 540, 460, 3, 47, [(180, 540, 470)])
    detail(180, P_, "The lamp's flame behind its glass", ceiling_view, 540, 470, 6, 75)
    detail(79, P_, "Bunches of drying herbs", ceiling_view, 260, 690, 3.4, 47, [(179, 260, 705)])
    detail(179, P_, "Lavender, dry and sweet", ceiling_view, 260, 705, 7, 79)
    detail(133, P_, "A small iron bell on the beam", ceiling_view, 930, 290, 5, 47)
    VIEWS[47].controls.append(zoom(68, (620, 500, 200, 110)))
    detail(68, P_, "The cross-beam, smoothed by years of hanging things", ceiling_view, 720, 555,
           4, 47)

    # --- potting room, east wall: the workbench ----------------------------------------------
    view(2, P_, "Potting room, east wall: workbench with seed box and music box, wall locker",
         wall_east,
         walls(1, 3) + [zoom(19, (126, 126, 288, 318), obj="locker"),
                        zoom(22, (126, 126, 288, 318), obj="locker", shown_by="LockerOpen"),
                        zoom(31, (450, 180, 160, 250)), zoom(59, (665, 213, 160, 144)),
                        zoom(53, (828, 218, 144, 144)), move("Idou22vesk", None, obj="seedbox"),
                        zoom(28, None, obj="musicbox"), zoom(27, (768, 790, 144, 144)),
                        zoom(51, (590, 743, 180, 144)), zoom(163, (170, 738, 230, 144))])
    # Nothing records that a lock was opened; what was inside it being taken does, and only an
    # open lock lets the player reach it. So from then on the thing is drawn open on every view
    # of its wall, and its tap goes straight inside; before, it is drawn shut (a lock opened
    # and left swings shut again) and its tap goes to the dials. The flag-dependent views
    # behind it draw their own state.
    STATES.append(State("LockerOpen", "open_locker", "east", lambda: locker(True), 82,
                        "shown from flag 82: the lantern taken, the wall locker left open",
                        "the wall locker open", after=True, baked=(20, 22, 23)))
    STATES.append(State("SeedBoxOpen", "open_seedbox", "east", seed_box_open_on_wall, 85,
                        "shown from flag 85: the seed box's lid slid away, the crank taken",
                        "the seed box open and empty", after=True,
                        baked=(28, 29, 110, 112, 118, 119, 181)))
    lock_view(19, P_, "The wall locker's lock: four dials under a red, a yellow, a blue and a "
              "white flower", "locker", "Veskbox2Answer", 2)
    c = Cam(260, 285, 2.8)
    cam_view(22, P_, "The locker, open: a crate on its shelf",
             lambda: wall_east(locker_open=True), c,
             [back(2), move("Idou05vesk", None, obj="crate")],
             note="lock 2 opened", wall="east")
    c = Cam(270, 270, 5.2)
    cam_view(20, P_, "The crate open: a brass lantern, still burning low",
             lambda: wall_east(locker_open=True, inner="with"), c,
             [back(22), move("Item4get1vesk", None, "pickup", obj="lantern")], wall="east")
    cam_view(23, P_, "The crate open, empty", lambda: wall_east(locker_open=True, inner="empty"), c,
             [back(22)], wall="east")
    detail(31, P_, "The tool rack: trowel, fork, shears, a glove", wall_east, 530, 305, 3.6, 2,
           [(98, 580, 290), (176, 573, 380), (141, 490, 270)])
    detail(141, P_, "The trowel, its blade worn bright", wall_east, 490, 280, 7, 31)
    detail(98, P_, "The shears, rusted open", wall_east, 578, 290, 7, 31)
    detail(176, P_, "A gardening glove with a hole in one finger", wall_east, 573, 395, 7, 31)
    detail(59, P_, "Seed trays, stacked", wall_east, 745, 290, 5, 2, [(135, 720, 297)])
    detail(135, P_, "A seed tray's label: a plain white card", wall_east, 720, 297, 12, 59)
    detail(53, P_, "A spool of garden twine", wall_east, 895, 300, 6, 2, [(178, 930, 345)])
    detail(178, P_, "The twine's loose end", wall_east, 930, 360, 11, 53)
    c = Cam(315, 580, 3.1)
    cam_view(110, P_, "The seed box: a winding key has fallen into the groove of its lid",
             lambda: wall_east(key_in_groove=True), c,
             [back(2), move("Idou23vesk", c.rect((340, 530, 140, 60)), obj="lid"),
              move("Item3get1vesk", None, "pickup", obj="windkey")],
             note="Idou22vesk, flag 81 clear", wall="east")
    cam_view(111, P_, "The seed box with its groove clear", wall_east, c,
             [back(2), move("Idou23vesk", None, obj="lid")],
             note="Idou22vesk, flag 81 set")
    c2 = Cam(420, 556, 6)
    cam_view(112, P_, "The seed box's sliding lid, shut; its knob", lambda: wall_east(), c2,
             [move("Idou22vesk", BACK, "back"), move("LRbox1vesk", None, obj="knob")],
             note="the knob slides the lid (LRbox1vesk) only once the groove is clear",
             wall="east")
    cam_view(118, P_, "The lid slid open: a winch crank lies inside",
             lambda: wall_east(key_in_groove=False, lid_open=True, crank=True), c,
             [move("Idou22vesk", BACK, "back"), move("Item7get1vesk", None, "pickup",
                                                     obj="crank")],
             note="LRbox1vesk, flag 81 set", wall="east")
    cam_view(119, P_, "The seed box open, empty",
             lambda: wall_east(key_in_groove=False, lid_open=True, crank=False), c,
             [move("Idou22vesk", BACK, "back")], note="Idou23vesk, flag 85 set; Item7get1vesk",
             wall="east")
    c = Cam(715, 560, 4.2)
    cam_view(28, P_, "Maren's music box: a winding stem on its side",
             lambda: wall_east(wound=False), c,
             [back(2), zoom(181, c.spot(700, 583, 144)),
              move("Item3use1vesk", None, "use", obj="stem")], wall="east")
    cam_view(29, P_, "The music box wound up: its little flag stands; the lever in front",
             lambda: wall_east(wound=True), c,
             [back(2), ctl("sequence", "VeskAmime1.Anime1", None, obj="lever"),
              move("Item3use1vesk", None, "use", obj="stem")],
             note="Item3use1vesk; sequence 1 ends here", wall="east")
    view(30, P_, "The music box playing: the painted doors of its lid open one by one",
         music_lid, [back(29)], note="sequence 1 (VeskAmime1), PANEL1..PANEL7 are the doors")
    for i in range(7):
        OVERLAYS["seq1_panel%d" % (i + 1)] = (30, (lambda k: lambda: music_petal(k))(i))
        VIEWS[30].overlays.append("seq1_panel%d" % (i + 1))
    detail(181, P_, "The maker's mark on the music box: a Starbell", wall_east, 710, 583, 9, 28)
    detail(27, P_, "Seedlings in pots under the bench, frosted stiff", wall_east, 840, 860, 4.5, 2,
           [(97, 800, 830), (175, 866, 825)])
    detail(97, P_, "A frozen seedling", wall_east, 800, 830, 10, 27)
    detail(175, P_, "A plant label, blank", wall_east, 866, 825, 12, 27)
    detail(51, P_, "A sack of potting soil", wall_east, 680, 820, 4, 2, [(177, 680, 830)])
    detail(177, P_, "The soil sack's leaf badge", wall_east, 680, 830, 9, 51)
    detail(163, P_, "Under the workbench: two zinc buckets", wall_east, 280, 810, 3.4, 2,
           [(182, 225, 790)])
    detail(182, P_, "A bucket with a skin of ice in it", wall_east, 225, 790, 6, 163)

    # --- potting room, south wall: the desk and the seed cabinet -----------------------------
    view(3, P_, "Potting room, south wall: roll-top desk, seed cabinet, weather box, a note",
         wall_south,
         walls(2, 8) + [zoom(166, (490, 884, 144, 144)), zoom(61, (30, 233, 150, 144)),
                        zoom(60, (432, 160, 146, 180)),
                        zoom(99, (190, 140, 240, 230), obj="note"),
                        zoom(21, (640, 66, 240, 208), obj="weatherbox"),
                        zoom(17, (640, 66, 240, 208), obj="weatherbox",
                             shown_by="WeatherBoxOpen"),
                        move("Idou16vesk", (168, 384, 426, 496), obj="desk"),
                        move("Idou03vesk", (596, 276, 316, 604), obj="cabinet")])
    view(99, P_, "Maren's note, scribbled all over in red", lambda: note_view(False),
         [back(3), move("Item1use3vesk", None, "use", obj="note")])
    view(100, P_, "The note through the blue glass key: the red is gone, her drawing shows",
         lambda: note_view(True), [back(99)], note="Item1use3vesk")
    c = detail(60, P_, "A framed photograph", wall_south, 505, 250, 5, 3,
               [(101, 490, 240), (184, 536, 266)])
    detail(101, P_, "Maren in the photograph, in her green coat", wall_south, 490, 240, 10, 60)
    detail(184, P_, "The Starbell in the photograph, in bloom", wall_south, 536, 266, 12, 60)
    lock_view(21, P_, "The weather box's lock: three dials under a thermometer, a drop and a "
              "pinwheel", "weather", "Veskbox1Answer", 3)
    STATES.append(State("WeatherBoxOpen", "open_weatherbox", "south",
                        lambda: weather_box(True, "empty"), 78,
                        "shown from flag 78: the brass key taken, the weather box left open",
                        "the weather box and its inner door open, the hook empty", after=True,
                        baked=(15, 18)))
    # The desk once the brass key has opened it, and the seed cabinet's seal until the lantern
    # melts it: drawn on every view of the wall as its close-ups show them.
    STATES.append(State("DeskOpen", "open_desk", "south", lambda: rolltop_desk("open"), 112,
                        "shown from flag 112: the roll-top desk unlocked and open",
                        "the roll-top desk open", after=True,
                        baked=(76, 77, 78, 136, 137, 138, 183)))
    STATES.append(State("WaxSeal", "wax_seal", "south", sealed_drawer, 105,
                        "hidden from flag 105: the seal melted",
                        "the seed cabinet's drawer tied and sealed with red wax",
                        baked=(5, 7, 10, 11, 12)))
    c = Cam(760, 175, 3.3)
    cam_view(17, P_, "The weather box, open: a little inner door",
             lambda: wall_south(wb_open=True), c,
             [back(3), move("Idou04vesk", None, obj="innerdoor")], note="lock 1 opened",
             wall="south")
    c = Cam(760, 195, 5.5)
    cam_view(15, P_, "Behind the inner door: a brass key with a tag",
             lambda: wall_south(wb_open=True, wb_inner="with"), c,
             [back(17), move("Item1get1vesk", None, "pickup", obj="brasskey")], wall="south")
    cam_view(18, P_, "Behind the inner door: an empty hook",
             lambda: wall_south(wb_open=True, wb_inner="empty"), c, [back(17)], wall="south")
    detail(61, P_, "Maren's books on a little shelf", wall_south, 110, 300, 5, 3,
           [(62, 110, 300, 240)])
    view(62, P_, "A botany book, open at the Starbell", book_view,
         [back(61), zoom(102, (560, 220, 380, 560)), zoom(185, (170, 780, 170, 160))])
    detail(102, P_, "The plate: twelve moons, then one night of bloom", book_view, 755, 480, 2.0,
           62)
    detail(185, P_, "A pressed flower between the pages", book_view, 250, 860, 4, 62)
    c = Cam(380, 560, 2.2)
    cam_view(77, P_, "Maren's roll-top desk, locked: a brass keyhole", wall_south, c,
             [back(3), zoom(137, c.spot(540, 598, 170)), zoom(136, c.spot(240, 600, 170)),
              move("Item1use1vesk", None, "use", obj="keyhole")],
             note="Idou16vesk, flag 112 clear")
    cam_view(76, P_, "The key turns and the roll-top rattles up", lambda: wall_south("opening"), c,
             [back(3), move("Idou17vesk", None, obj="smalldrawer")], note="Item1use1vesk",
             wall="south")
    c = Cam(380, 540, 2.0)
    cam_view(78, P_, "The roll-top desk, open: pigeonholes and a small drawer",
             lambda: wall_south("open"), c,
             [back(3), zoom(138, c.spot(246, 514, 150)),
              move("Idou17vesk", None, obj="smalldrawer")],
             note="Idou16vesk, flag 112 set", wall="south")
    detail(138, P_, "Letters in the pigeonholes", lambda: wall_south("open"), 246, 514, 6, 78,
           [(183, 246, 510)], wall="south")
    detail(183, P_, "A letter's stamp: a snowflake", lambda: wall_south("open"), 246, 510, 14, 138,
           wall="south")
    view(80, P_, "The small drawer: Maren's journal, locked with a star", lambda: drawer_view(True),
         [move("Idou16vesk", BACK, "back"), move("Item10get1vesk", None, "pickup", obj="journal")],
         note="Idou17vesk, flag 88 clear")
    view(81, P_, "The small drawer, empty but for a pencil", lambda: drawer_view(False),
         [move("Idou16vesk", BACK, "back")], note="Idou17vesk, flag 88 set; Item10get1vesk")
    detail(137, P_, "A mug of tea, gone cold with a skin of ice", wall_south, 540, 598, 7, 77)
    detail(136, P_, "An inkpot and a pen", wall_south, 240, 600, 7, 77)
    c = Cam(750, 560, 1.7)
    cam_view(11, P_, "The seed cabinet: one drawer is tied shut and sealed with red wax",
             lambda: wall_south(sealed=True), c,
             [back(3), zoom(140, c.spot(750, 264, 144)),
              move("Item4use2vesk", None, "use", obj="seal")],
             note="Idou03vesk, flag 105 clear", wall="south")
    cam_view(12, P_, "The seed cabinet: the sealed drawer melted open and pulled out",
             lambda: wall_south(sealed=False, drawer_out=True, interior=False), c,
             [back(3), move("Idou02vesk", None, obj="drawer")],
             note="Idou03vesk, flag 105 set; Item4use2vesk", wall="south")
    c = Cam(714, 651, 6)
    cam_view(10, P_, "The wax seal, stamped with a star: hard as stone in the cold",
             lambda: wall_south(sealed=True), c,
             [back(11), move("Item4use2vesk", None, "use", obj="seal")],
             note="Item4use2vesk without the lantern", wall="south")
    c = Cam(714, 710, 4.5)
    cam_view(5, P_, "Inside the drawer: the blade of a small silver key",
             lambda: wall_south(sealed=False, drawer_out=True, blade=True), c,
             [back(12), move("Item5get1vesk", None, "pickup", obj="blade")],
             note="Idou02vesk, flag 83 clear", wall="south")
    cam_view(7, P_, "Inside the drawer: empty",
             lambda: wall_south(sealed=False, drawer_out=True, blade=False), c, [back(12)],
             note="Idou02vesk, flag 83 set; Item5get1vesk", wall="south")
    detail(140, P_, "A star carved on top of the seed cabinet", wall_south, 750, 264, 6, 11)
    detail(166, P_, "The waste basket: crumpled paper", wall_south, WASTE[0], WASTE[1] - 10, 5, 3,
           [(167, WASTE[0], WASTE[1] - 36, 220)])
    view(167, P_, "A crumpled sketch: a key put together from a blade and a star-shaped bow",
         crumpled_sketch, [back(166)])

    # --- potting room, west wall: the arch, the sink, the hatch, the trapdoor ---------------
    view(8, P_, "Potting room, west wall: arch to the glass hall, sink, low hatch, trapdoor",
         wall_west,
         walls(3, 1) + [zoom(9, (168, 420, 144, 290)), zoom(168, (710, 140, 200, 230)),
                        zoom(64, (774, 912, 144, 144)), zoom(46, (90, 928, 290, 144)),
                        zoom(40, (326, 166, 308, 718), obj="arch"),
                        move("Item4use1vesk", (736, 706, 212, 184), "use", obj="hatch"),
                        move("Idou19vesk", (364, 914, 372, 162), obj="trapdoor")])
    # The lantern in hand lights the low hatch (nothing records that it once did).
    STATES.append(State("HatchLit", "lit_hatch", "west", hatch_lit, 14,
                        "shown from flag 14: the lantern in hand lights the low hatch",
                        "the low hatch lit from inside", after=True))
    STATES.append(State("Kesi7", "kesi7_trapdoor_open", "west", lambda: trapdoor(True), 114,
                        "inactive at first, shown from flag 114: trapdoor open",
                        "the trapdoor open, its lid up", after=True))
    view(4, P_, "Behind the low hatch: too dark to see anything", lambda: crawl_view(False),
         [back(8), move("Item4use1vesk", (160, 160, 760, 760), "use")],
         note="Item4use1vesk without the lantern")
    view(6, P_, "Behind the low hatch, by lantern light: a snowflake and tally marks cut in a beam",
         lambda: crawl_view(True), [back(8)], note="Item4use1vesk; the clue of lock 3")
    c = Cam(205, 600, 3.0)
    cam_view(9, P_, "The stone sink and its brass tap", wall_west, c,
             [ctl("back", "MovesVesk.MizuStop+" + stage(8), BACK),
              ctl("sound", "MovesVesk.MizuPlay", c.spot(215, 445, 180)),
              zoom(104, c.spot(255, 500, 144)), zoom(170, c.spot(205, 690, 170))],
             note="the tap runs the room sound; leaving stops it")
    detail(104, P_, "An icicle hanging from the tap", wall_west, 250, 492, 8, 9)
    detail(170, P_, "The curtain under the sink", wall_west, 205, 720, 4, 9)
    detail(168, P_, "A calendar of moons, one circled", wall_west, 810, 255, 4.5, 8,
           [(169, 870, 316)])
    detail(169, P_, "The circled moon: tonight, full", wall_west, 870, 316, 10, 168)
    detail(64, P_, "An empty firewood crate", wall_west, CRATE[0] + 55, CRATE[1] + 40, 5, 8,
           [(109, CRATE[0] + 30, CRATE[1])])
    detail(109, P_, "A mouse peeking from a knot-hole in the crate", wall_west, CRATE[0] + 30,
           CRATE[1], 12, 64)
    c = Cam(540, 560, 1.5)
    cam_view(87, P_, "The trapdoor, held shut by a blue padlock", floor_view, c,
             [back(8), move("Idou24vesk", c.spot(440, 560, 200)),
              move("Item1use2vesk", None, "use", obj="padlock")],
             note="Idou19vesk, flag 114 clear")
    cam_view(88, P_, "The blue key in the padlock: it turns...",
             lambda: floor_view(False, "none"), c, [back(8)], note="Item1use2vesk; AOKAGI",
             wall="floor")
    OVERLAYS["aokagi_padlock"] = (88, (lambda cc: lambda: cc.body(aokagi))(c))
    VIEWS[88].overlays.append("aokagi_padlock")
    c = Cam(540, 480, 1.3)
    cam_view(89, P_, "The trapdoor open: steps going down into the dark",
             lambda: floor_view(True), c,
             [back(8), move("Idou24vesk", None, obj="steps")],
             note="Idou19vesk, flag 114 set; KAGI2", wall="floor")
    view(46, P_, "Looking down at the potting room floor: the rug and the trapdoor", floor_view,
         [back(8), zoom(131, (22, 780, 340, 240)), zoom(132, (808, 108, 144, 144)),
          move("Idou19vesk", (324, 344, 432, 432), obj="trapdoor")])
    STATES.append(State("Kesi8", "kesi8_trapdoor_open", "floor",
                        lambda: trap_open_top(340, 360, 400, 400), 114,
                        "inactive at first, shown from flag 114: trapdoor open",
                        "the open trapdoor seen from above", after=True, baked=(87, 88, 89)))
    detail(131, P_, "The rug's fringe", floor_view, 140, 900, 2.6, 46, [(186, 300, 960)])
    detail(186, P_, "A lost coat button under the rug's edge", floor_view, 300, 960, 10, 131)
    detail(132, P_, "A dark knot in a floorboard", floor_view, 880, 180, 6, 46, [(187, 880, 180)])
    detail(187, P_, "The knot's rings, like a tiny tree", floor_view, 880, 180, 14, 132)


    # --- glass hall, the big window wall ------------------------------------------------------
    view(40, H_, "Glass hall, west end: the great window, the pond with the Starbell bud",
         wall_bigwindow,
         walls(44, 41) + [zoom(48, (96, 690, 150, 190)), zoom(124, (780, 676, 144, 144)),
                          zoom(49, (250, 660, 540, 144)), zoom(193, (33, 944, 144, 144)),
                          move("Idou10quil", None, obj="pond")])
    STATES.append(State("Kesi3", "kesi3_hall_ice", "bigwindow", hall_ice, 110,
                        "hidden from flag 110: frost off the window, ice off the pond",
                        "frost on the great window, ice on the pond"))
    view(37, H_, "The pond, frozen hard; the Starbell's bud sleeps under the ice",
         lambda: pond_close(False), [back(40)], note="Idou10quil, flag 110 clear")
    view(38, H_, "The pond thawed and warm: the Starbell's bud rises, silver, about to open",
         lambda: pond_close(True),
         [back(40), move("GameEnding2", None, "ending", obj="bud")],
         note="Idou10quil, flag 110 set; the bud ends the game (ending 2)")
    detail(48, H_, "A big fern in a terracotta pot", wall_bigwindow, 150, 650, 3.2, 40,
           [(113, 200, 680)])
    detail(113, H_, "A fern frond, its tips browned by the cold", wall_bigwindow, 200, 680, 6, 48)
    detail(124, H_, "A pink orchid", wall_bigwindow, ORCHID[0], ORCHID[1] - 120, 3, 40,
           [(153, ORCHID[0] + 10, ORCHID[1] - 240), (206, ORCHID[0], ORCHID[1] - 35)])
    detail(206, H_, "The orchid's white pot", wall_bigwindow, ORCHID[0], ORCHID[1] - 35, 7, 124)
    detail(153, H_, "The orchid's flowers", wall_bigwindow, ORCHID[0] + 10, ORCHID[1] - 240, 8,
           124)
    detail(49, H_, "The heating pipes under the window", wall_bigwindow, 760, 680, 3.2, 40,
           [(143, 880, 734)])
    detail(143, H_, "A valve wheel on the pipes", wall_bigwindow, 880, 734, 7, 49)
    detail(193, H_, "A stone frog by the pond", wall_bigwindow, 100, 1010, 7, 40)

    # --- glass hall, the stove wall -----------------------------------------------------------
    view(41, H_, "Glass hall, north side: the iron stove, the switch cabinet, a kettle",
         wall_stove,
         walls(40, 42) + [zoom(117, (408, 40, 144, 230)), zoom(120, (170, 410, 160, 144)),
                          zoom(116, (140, 690, 200, 190)),
                          move("Idou18vesk", None, obj="stove"),
                          move("Idou15vesk", None, obj="cabinet")])
    # The stove is drawn lit and full; until then these lie over it, on every view of it.
    STATES.append(State("Kesi1", "kesi1_stove_cold", "stove", firebox_cold, 110,
                        "hidden from flag 110: the stove is lit", "the cold, dark firebox",
                        baked=(82,)))
    STATES.append(State("Kesi6", "kesi6_hopper_empty", "stove", hopper_empty, 113,
                        "hidden from flag 113: coal in the hopper", "the empty hopper",
                        baked=(82, 83)))
    # The cabinet is drawn shut on the wall, its burner cold behind the guard; these lie over
    # it once the burner is lit and once lock 3 is open. The close-ups before them (71, 72)
    # and the views behind lock 3 draw their own state.
    STATES.append(State("BurnerLit", "lit_burner", "stove", burner_lit_guarded, 109,
                        "shown from flag 109: the burner under the cabinet lit",
                        "the burner lit behind its guard", after=True,
                        baked=(24, 35, 36, 71, 72, 73)))
    STATES.append(State("CabinetOpen", "open_cabinet", "stove", cabinet_open_on_wall, 106,
                        "shown from flag 106: the switch cabinet open, its lever pulled",
                        "the switch cabinet open, the lever down, the meters lit", after=True,
                        baked=(24, 35, 36, 71, 72)))
    STATES.append(State("CabinetFrozen", "frozen_cabinet", "stove", cabinet_frozen_on_wall, 109,
                        "hidden from flag 109: the burner lit, the cabinet thawed",
                        "the switch cabinet under ice, its burner cold",
                        baked=(24, 35, 36, 71, 72, 73)))
    c = Cam(480, 560, 1.7)
    cam_view(82, H_, "The stove: its coal hopper empty, the firebox cold",
             lambda: wall_stove(hopper_full=False, burning=False), c,
             [back(41), move("Item8use1vesk", None, "use", obj="hopper")],
             note="Idou18vesk, flag 113 clear", wall="stove")
    cam_view(83, H_, "The stove, its hopper full of coal; the damper lever on its side",
             wall_stove, c, [back(41), ctl("sequence", "VeskAmime2.Anime1", None, obj="damper")],
             note="Idou18vesk, flag 113 set; Item8use1vesk; sequence 2 ends here")
    view(84, H_, "The great window as the warmth comes: the frost lets go, pane by pane",
         thaw_view, [back(40)], note="sequence 2 (VeskAmime2), PANEL1..PANEL9 are the frost")
    for i, r in enumerate(thaw_rects()):
        OVERLAYS["seq2_panel%d" % (i + 1)] = (84, (lambda k, rr: lambda: thaw_piece(k, rr))(i, r))
        VIEWS[84].overlays.append("seq2_panel%d" % (i + 1))
    c = Cam(800, 700, 1.7)  # the burner under the cabinet stays clear of the back arrow
    cab_frozen = lambda: wall_stove() + [iron_cabinet(frozen=True)]
    cab_thawed = lambda: wall_stove() + [iron_cabinet(frozen=False, burner_lit=True)]
    # Frozen, the cabinet's window is iced over: its lever is first seen from the thawed one.
    cam_view(71, H_, "The switch cabinet, frozen solid; the little burner under it has gone out",
             cab_frozen, c,
             [back(41), zoom(72, c.rect((724, 640, 152, 70))),
              move("Item4use3vesk", None, "use", obj="burner")],
             note="Idou15vesk, flag 109 clear", wall="stove")
    cam_view(73, H_, "The burner lit with the lantern: the ice on the cabinet melts away",
             cab_thawed, c,
             [back(41), move("Item4use3vesk", None, "use", obj="burner"),
              move("Idou08vesk", None, obj="door")],
             note="Idou15vesk, flag 109 set; Item4use3vesk; the cabinet leads on to its lock "
             "(35) or, once open, its lever (36)", wall="stove")
    detail(72, H_, "The cabinet's lock, its dials frozen into the ice", cab_frozen, 800, 675, 4.5,
           41, wall="stove")
    VIEWS[72].controls[0] = move("Idou15vesk", BACK, "back")
    c = Cam(800, 560, 2.2)
    cam_view(35, H_, "The switch cabinet, shut: its lever behind the little window, out of reach; "
             "a lock under a snowflake",
             lambda: wall_stove() + [iron_cabinet(burner_lit=True, show_lever=True)], c,
             [move("Idou15vesk", BACK, "back"), zoom(74, None, obj="lock")],
             note="Idou08vesk, flag 106 clear", wall="stove")
    lock_view(74, H_, "The switch cabinet's lock: four dials under a snowflake", "cabinet",
              "Veskbox3Answer", 35)
    c = Cam(800, 680, 1.7)
    cam_view(24, H_, "The switch cabinet, open: a big red lever and three dark meters",
             lambda: wall_stove() + [iron_cabinet(open_=True, burner_lit=True)], c,
             [back(73), move("Idou08vesk", None, obj="lever")],
             note="lock 3 opened", wall="stove")
    # Back from the lever goes past its own view: the lever stays down where the player left it.
    cam_view(36, H_, "Lever down: the meters light up, their fine print far too small to read "
             "(and with the roof vent open, the fan hums)",
             lambda: wall_stove() + [iron_cabinet(open_=True, lever_down=True, meters=True,
                                                  burner_lit=True)], c,
             [ctl("back", "MovesVesk.Idou09vesk+" + stage(73), BACK),
              move("Item2use1vesk", None, "use", obj="meters")],
             note="Idou08vesk, flag 106 set; back runs Idou09vesk (the fan stops) and shows 73",
             wall="stove")
    view(103, H_, "The meters through the magnifying glass: a drop at 2, a pinwheel at 5, a "
         "thermometer at 7", lambda: meters_view(True), [back(36)],
         note="Item2use1vesk; the clue of lock 1")
    detail(117, H_, "The stove pipe and its damper ring", wall_stove, 480, 150, 3.5, 41,
           [(198, 480, 128)])
    detail(198, H_, "The damper ring on the stove pipe", wall_stove, 480, 128, 9, 117)
    detail(120, H_, "A copper kettle on the shelf", wall_stove, 210, 480, 4, 41, [(195, 210, 452)])
    detail(195, H_, "The kettle's lid knob", wall_stove, 210, 452, 10, 120)
    detail(116, H_, "The coal scuttle, empty, and the fire irons", wall_stove, 240, 810, 3.6, 41,
           [(197, 210, 815), (50, 317, 760)])
    detail(197, H_, "Only coal dust in the scuttle", wall_stove, 220, 810, 9, 116)
    detail(50, H_, "The poker and tongs", wall_stove, 317, 780, 4, 116, [(196, 317, 700)])
    detail(196, H_, "The brass knobs of the fire irons", wall_stove, 317, 700, 10, 50)

    # --- glass hall, the arch wall ------------------------------------------------------------
    view(42, H_, "Glass hall, east end: the arch back to the potting room, plant shelves, a star "
         "chart", wall_arch,
         walls(41, 44) + [zoom(52, (700, 176, 212, 270)), zoom(122, (764, 520, 148, 170)),
                          zoom(121, (650, 750, 240, 144)), zoom(129, (300, 898, 420, 144)),
                          zoom(57, (168, 264, 232, 632), obj="shelves"),
                          # Back through the arch to where the player came in: the potting
                          # room's arch wall.
                          zoom(8, (400, 146, 288, 740), obj="archback")])
    view(129, H_, "Along the middle of the hall: the long planting bed, a sundial, a bench",
         beds_view,
         [back(42), zoom(144, (80, 700, 360, 130)), zoom(145, (600, 600, 400, 200)),
          zoom(146, (430, 660, 140, 190)), zoom(114, (760, 880, 260, 110)),
          zoom(126, (50, 980, 230, 120)), zoom(115, (262, 840, 144, 240)),
          zoom(130, (560, 720, 80, 100))])
    detail(144, H_, "Winter kale in the bed", beds_view, 260, 770, 3, 129, [(147, 190, 760)])
    detail(147, H_, "A kale leaf, rimed with frost", beds_view, 190, 760, 8, 144)
    detail(145, H_, "Star lilies, white, in a row", beds_view, 800, 700, 2.6, 129,
           [(148, 800, 630)])
    detail(148, H_, "A star lily's flower", beds_view, 800, 630, 9, 145)
    detail(146, H_, "A sundial, useless at night", beds_view, 500, 740, 4, 129, [(165, 510, 706)])
    detail(165, H_, "The sundial's brass pointer", beds_view, 510, 706, 9, 146)
    detail(114, H_, "A bench with a folded blanket", beds_view, 890, 960, 3.4, 129,
           [(164, 880, 925)])
    detail(164, H_, "The blanket, soft and cold", beds_view, 880, 925, 8, 114)
    detail(126, H_, "A wheelbarrow", beds_view, 170, 1030, 3.6, 129, [(190, 90, 1070)])
    detail(190, H_, "The wheelbarrow's wheel", beds_view, 90, 1070, 8, 126)
    detail(115, H_, "A rain gauge on a post, frozen at the bottom", beds_view, 338, 900, 4, 129,
           [(191, 338, 880)])
    detail(191, H_, "The ice in the rain gauge", beds_view, 338, 884, 10, 115)
    detail(130, H_, "Seed labels in the bed, their writing washed away", beds_view, 560, 750, 6,
           129)
    VIEWS[130].note = "would be Item9get1quil's view; that pickup stays unbound"
    c = Cam(286, 640, 1.5)
    cam_view(57, H_, "The plant shelves; a drawer under the bottom shelf", wall_arch, c,
             [back(42), zoom(149, c.spot(216, 340, 170)), zoom(150, c.spot(356, 694, 170)),
              move("Idou13vesk", None, obj="shelfdrawer")])
    c = Cam(286, 850, 3.4)
    cam_view(56, H_, "The shelf drawer: a magnifying glass",
             lambda: glass_backdrop("b3") + plant_shelf(True, True), c,
             [back(57), move("Item2get1vesk", None, "pickup", obj="magnifier")],
             note="Idou13vesk, flag 80 clear", wall="arch")
    cam_view(63, H_, "The shelf drawer, empty", lambda: glass_backdrop("b3") +
             plant_shelf(True, False), c, [back(57)], note="Idou13vesk, flag 80 set; Item2get1vesk",
             wall="arch")
    STATES.append(State("ShelfDrawerOpen", "open_shelfdrawer", "arch",
                        lambda: shelf_drawer(True, False), 80,
                        "shown from flag 80: the magnifier taken, its drawer left out",
                        "the shelf drawer pulled out, empty", after=True,
                        baked=(56, 63, 150, 200)))
    detail(149, H_, "A pot of leafy seedlings", wall_arch, 216, 340, 5, 57, [(199, 216, 322)])
    detail(199, H_, "Two new leaves, curled against the cold", wall_arch, 216, 322, 10, 149)
    detail(150, H_, "A pot of succulents", wall_arch, 356, 694, 5, 57, [(200, 356, 690)])
    detail(200, H_, "A succulent's fat leaves", wall_arch, 356, 690, 10, 150)
    detail(52, H_, "Maren's star chart: a bell, a leaf and a fish among the stars", wall_arch,
           830, 325, 3.6, 42, [(203, 900, 410)])
    detail(203, H_, "The chart's compass rose", wall_arch, 900, 410, 9, 52)
    detail(121, H_, "Watering cans", wall_arch, 780, 830, 3.8, 42, [(201, 872, 774)])
    detail(201, H_, "A watering can's rose", wall_arch, 872, 774, 10, 121)
    detail(122, H_, "A hose reel", wall_arch, 845, 610, 4.2, 42, [(202, 845, 605)])
    detail(202, H_, "The hose reel's hub", wall_arch, 845, 605, 9, 122)

    # --- glass hall, the winch wall -----------------------------------------------------------
    view(44, H_, "Glass hall, south side: the vent winch and the roof vent above it, the star "
         "box, a palm", wall_winch,
         walls(42, 40) + [zoom(125, (468, 80, 144, 180)), zoom(123, (284, 760, 144, 144)),
                          zoom(58, (730, 300, 182, 580)),
                          zoom(45, None, obj="vent44"),
                          move("Idou06quil", None, obj="winch"),
                          zoom(105, None, obj="starbox"),
                          zoom(107, None, obj="starbox", shown_by="StarBoxOpen")])
    # Until the vent is open, Kesi2 shuts it (here and on the roof) and hangs a frond over the
    # winch, which the close-ups 32, 33 and 34 show in each state.
    STATES.append(State("Kesi2", "kesi2_vent_closed", "winch", winch_wall_shut, 108,
                        "hidden from flag 108: the roof vent is open",
                        "the vent shut under snow, a palm frond over the winch",
                        baked=(32, 33, 34, 106, 107, 108)))
    c = Cam(WINCH_DX + 240, 480, 2.7)
    cam_view(32, H_, "The roof vent's winch: its square socket has no crank",
             lambda: wall_winch(crank=False, turned=False), c,
             [back(44), move("Item7use1vesk", None, "use", obj="socket")],
             note="Idou06quil, flags 107 and 108 clear", wall="winch")
    cam_view(33, H_, "The crank fitted to the winch", lambda: wall_winch(True, False), c,
             [back(44), move("Idou07vesk", None, obj="crank")],
             note="Idou06quil, flag 107 set; Item7use1vesk", wall="winch")
    chain_x = round((WINCH_DX + 205 - c.cx) * c.z + W / 2)
    cam_view(34, H_, "The winch wound: the chain has pulled the roof vent open; up the chain, the "
             "vent", lambda: wall_winch(True, True), c,
             [back(44), up(45, chain_x)],
             note="Idou06quil, flags 107 and 108 set; Idou07vesk", wall="winch")
    lock_view(105, H_, "The star box's lock: three dials under a leaf, a fish and a bell",
              "star", "Veskbox4Answer", 44)
    STATES.append(State("StarBoxOpen", "open_starbox", "winch", lambda: [star_box(True)], 84,
                        "shown from flag 84: the key bow taken, the star box left open",
                        "the star box open", after=True, baked=(106, 107, 108)))
    c = Cam(STARBOX_DX + 540, 560, 3)
    cam_view(107, H_, "The star box, open: a red velvet lid inside",
             lambda: wall_winch(box_open=True), c,
             [back(44), move("Idou21vesk", None, obj="velvet")], note="lock 4 opened",
             wall="winch")
    c = Cam(STARBOX_DX + 540, 590, 5.5)
    cam_view(106, H_, "Under the velvet: the bow of a small silver key, with a star",
             lambda: wall_winch(box_open=True, inner_open=True, bow=True), c,
             [back(107), move("Item6get1vesk", None, "pickup", obj="bow")],
             note="Idou21vesk, flag 84 clear", wall="winch")
    cam_view(108, H_, "Under the velvet: empty",
             lambda: wall_winch(box_open=True, inner_open=True, bow=False), c,
             [back(107)], note="Idou21vesk, flag 84 set; Item6get1vesk", wall="winch")
    detail(58, H_, "A tall palm", wall_winch, 850, 560, 1.9, 44, [(152, 852, 480, 200)])
    detail(152, H_, "The palm's trunk", wall_winch, 852, 480, 5, 58, [(204, 858, 440)])
    detail(204, H_, "A snail asleep on the trunk", wall_winch, 858, 440, 11, 152)
    detail(125, H_, "A hanging basket", wall_winch, 540, 170, 4.5, 44, [(205, 540, 160)])
    detail(205, H_, "Two frozen flowers in the basket", wall_winch, 540, 160, 9, 125)
    detail(123, H_, "Stacked terracotta pots", wall_winch, 355, 840, 6, 44, [(151, 404, 870)])
    detail(151, H_, "A toad hiding behind the pots", wall_winch, 404, 868, 14, 123)
    view(45, H_, "Looking up at the glass roof: the vent, snow on the panes", roof_view,
         [back(44), zoom(127, (40, 60, 260, 200)), zoom(128, (808, 690, 152, 144)),
          move("Idou11vesk", (360, 280, 360, 300), obj="vent")])
    STATES.append(State("Kesi2", "kesi2_vent_closed", "roof", vent_closed, 108,
                        "hidden from flag 108: the roof vent is open", "the vent shut under snow"))
    view(43, H_, "Through the open vent: the night sky, three figures of stars", sky_view,
         [back(45)], note="Idou11vesk, flag 108 set; the clue of lock 4")
    detail(127, H_, "Snow piled on the roof panes", roof_view, 160, 160, 3, 45, [(207, 200, 180)])
    detail(207, H_, "Snowflakes stuck to the glass", roof_view, 200, 180, 8, 127)
    detail(128, H_, "An old bird's nest on a beam", roof_view, 890, 760, 4.5, 45, [(142, 884, 744)])
    detail(142, H_, "An egg left in the nest", roof_view, 884, 744, 10, 128, [(208, 910, 736)])
    detail(208, H_, "A small feather", roof_view, 912, 734, 18, 142)

    # --- cellar -------------------------------------------------------------------------------
    view(90, C_, "Cellar: the coal chute, its hatch frozen shut; a chain hangs from it",
         wall_chute,
         walls(93, 92) + [zoom(154, (170, 650, 180, 240)),
                          move("Idou14vesk", None, obj="chute"),
                          move("Idou20vesk", None, obj="chain")],
         note="Idou24vesk; sequence 3 ends here")
    STATES.append(State("Kesi5", "kesi5_chute_closed", "chute", chute_closed, 111,
                        "hidden from flag 111: the chute is open, coal below",
                        "the chute's frozen hatch and the chain of its latch, no coal below",
                        baked=(65, 66, 67, 69, 70)))
    view(91, C_, "The chute's latch, frozen, and the chain that works it", chute_mechanism,
         [back(90), ctl("sequence", "VeskAmime3.Anime3", (730, 420, 144, 540), obj="chain")],
         note="Idou20vesk, flag 111 clear")
    view(96, C_, "Up the chute: the ice plugs crack and fall, the coal comes down", chute_inside,
         [back(90)], note="sequence 3 (VeskAmime3), PANEL1..PANEL3 are the ice")
    for i in range(3):
        OVERLAYS["seq3_panel%d" % (i + 1)] = (96, (lambda k: lambda: chute_plug(k))(i))
        VIEWS[96].overlays.append("seq3_panel%d" % (i + 1))
    c = Cam(CHUTE[0] + 110, 445, 3.5)
    cam_view(65, C_, "The chute's hatch: frozen shut", lambda: wall_chute(False) + chute_closed(),
             c, [back(90)], note="Idou14vesk, flags 111 and 86 clear", wall="chute")
    c = Cam(SACK[0] - 40, 860, 2.6)
    cam_view(66, C_, "Coal spilled from the chute, and a sack lying on it",
             lambda: wall_chute(True, True), c,
             [back(90), zoom(69, None, obj="tag"),
              move("Item8get1vesk", None, "pickup", obj="sack")],
             note="Idou14vesk, flag 111 set, 86 clear; the sack is taken from here", wall="chute")
    cam_view(67, C_, "Coal spilled from the chute", lambda: wall_chute(True, False), c,
             [back(90), zoom(70, c.spot(SACK[0], SACK[1], 240))],
             note="Idou14vesk, flags 111 and 86 set", wall="chute")
    c = Cam(SACK[0] - 36, SACK[1] - 10, 4.5)
    cam_view(69, C_, "The sack: dry coal, tied with a tag", lambda: wall_chute(True, True), c,
             [move("Idou14vesk", BACK, "back"), move("Item8get1vesk", None, "pickup",
                                                     obj="sack")], wall="chute")
    cam_view(70, C_, "Where the sack lay, coal dust", lambda: wall_chute(True, False), c,
             [move("Idou14vesk", BACK, "back")], note="Item8get1vesk", wall="chute")
    detail(154, C_, "A barrel", wall_chute, 260, 770, 3.5, 90, [(209, 260, 780)])
    detail(209, C_, "The barrel's brass tap", wall_chute, 260, 780, 10, 154)
    view(92, C_, "Cellar: the stairs up to the potting room, a high little window", wall_stairs,
         walls(90, 93) + [zoom(156, (810, 103, 150, 144)), zoom(188, (30, 690, 150, 190)),
                          zoom(8, None, obj="stairs"), zoom(155, (108, 268, 144, 144))])
    detail(188, C_, "A broom in the corner", wall_stairs, BROOM[0], BROOM[1] + 90, 3.2, 92,
           [(194, BROOM[0] - 10, BROOM[1] + 160)])
    detail(194, C_, "The broom's bristles, worn down on one side", wall_stairs, BROOM[0] - 10,
           BROOM[1] + 160, 8, 188)
    detail(155, C_, "An empty lantern hook", wall_stairs, 180, 345, 7, 92)
    detail(156, C_, "The cellar window, buried in snow", wall_stairs, 885, 175, 5, 92,
           [(210, 850, 150)])
    detail(210, C_, "One star showing through the snow", wall_stairs, 850, 150, 12, 156)
    view(93, C_, "Cellar: shelves of preserves, an old boiler, a crate of apples", wall_jars,
         walls(92, 90) + [zoom(157, (168, 170, 402, 520)), zoom(158, (650, 190, 260, 690)),
                          zoom(159, (140, 753, 270, 144))])
    detail(157, C_, "Jars of preserves", wall_jars, 340, 470, 1.8, 93,
           [(160, 180, 560), (189, 350, 240)])
    detail(189, C_, "A jar of honey, set hard", wall_jars, 350, 240, 5, 157)
    detail(160, C_, "A jar of plums", wall_jars, 180, 560, 5, 157)
    detail(158, C_, "The old boiler, long dead", wall_jars, 780, 560, 1.9, 93,
           [(161, 780, 520), (192, 780, 690)])
    detail(192, C_, "The boiler's door, rusted shut", wall_jars, 780, 690, 5, 158)
    detail(161, C_, "The boiler's gauge, at zero", wall_jars, 780, 520, 7, 158)
    detail(159, C_, "A crate of winter apples", wall_jars, 275, 800, 3.5, 93, [(162, 216, 776)])
    detail(162, C_, "A wrinkled apple", wall_jars, 216, 776, 10, 159)


# Where each room operation can lead (every outcome), for the reachability check.
OP_TARGETS = {
    "LRbox1vesk": [118, 112], "Idou02vesk": [7, 5], "Idou03vesk": [12, 11], "Idou04vesk": [18, 15],
    "Idou05vesk": [23, 20], "Idou06quil": [34, 33, 32], "Idou07vesk": [34], "Idou08vesk": [36, 35],
    "Idou09vesk": [24], "Idou10quil": [38, 37], "Idou11vesk": [43], "Idou12vesk": [55, 54],
    "Idou13vesk": [63, 56], "Idou14vesk": [67, 66, 65], "Idou15vesk": [73, 71],
    "Idou16vesk": [78, 77], "Idou17vesk": [81, 80], "Idou18vesk": [83, 82], "Idou19vesk": [89, 87],
    "Idou20vesk": [91], "Idou21vesk": [108, 106], "Idou22vesk": [111, 110],
    "Idou23vesk": [119, 112], "Idou24vesk": [90],
    "Item1get1vesk": [18], "Item2get1vesk": [63], "Item3get1vesk": [111], "Item4get1vesk": [23],
    "Item5get1vesk": [7], "Item6get1vesk": [108], "Item7get1vesk": [119], "Item8get1vesk": [70],
    "Item10get1vesk": [81], "Item1use1vesk": [76], "Item1use2vesk": [88, 89],
    "Item1use3vesk": [100], "Item2use1vesk": [103], "Item3use1vesk": [29],
    "Item4use1vesk": [6, 4], "Item4use2vesk": [12, 10], "Item4use3vesk": [73],
    "Item7use1vesk": [33], "Item8use1vesk": [83],
    "VeskAmime1.Anime1": [30, 29], "VeskAmime2.Anime1": [84, 83], "VeskAmime3.Anime3": [96, 90],
    "Veskbox1Answer.AnswerButton": [17], "Veskbox2Answer.AnswerButton": [22],
    "Veskbox3Answer.AnswerButton": [24], "Veskbox4Answer.AnswerButton": [107],
}


def targets_of(op):
    out = []
    for part in op.split("+"):
        comp, _, name = part.partition(".")
        if name.startswith("STAGE"):
            out.append(int(name[5:]))
        elif part in OP_TARGETS:
            out += OP_TARGETS[part]
        elif name in OP_TARGETS:
            out += OP_TARGETS[name]
    return out


def check_views():
    """Every view drawn, none a dead end, every one reachable from the first."""
    problems = []
    for n in range(1, 211):
        v = VIEWS.get(n)
        if v is None:
            problems.append("view %d missing" % n)
            continue
        if not any(targets_of(c["op"]) for c in v.controls):
            problems.append("view %d is a dead end" % n)
    seen, todo = {1}, [1]
    while todo:
        n = todo.pop()
        for c in VIEWS[n].controls:
            for t in targets_of(c["op"]):
                if t not in seen:
                    seen.add(t)
                    todo.append(t)
    for n in range(1, 211):
        if n not in seen:
            problems.append("view %d cannot be reached" % n)
    return problems


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def draw_text(w, h, painter):
    """One picture's SVG text and the marks its drawing made."""
    global D, _marks
    D = Defs()
    _marks = []
    return svg(w, h, [painter()]), _marks


def draw_file(path, w, h, painter, bg=None):
    write(path, draw_text(w, h, painter)[0])


# ---- rectangles (x, y, w, h) -----------------------------------------------------------------
def clip(r, frame=(0, 0, W, H)):
    x0, y0 = max(r[0], frame[0]), max(r[1], frame[1])
    x1 = min(r[0] + r[2], frame[0] + frame[2])
    y1 = min(r[1] + r[3], frame[1] + frame[3])
    return (x0, y0, x1 - x0, y1 - y0) if x1 > x0 and y1 > y0 else None


def union(a, b):
    if a is None:
        return b
    x0, y0 = min(a[0], b[0]), min(a[1], b[1])
    x1, y1 = max(a[0] + a[2], b[0] + b[2]), max(a[1] + a[3], b[1] + b[3])
    return (x0, y0, x1 - x0, y1 - y0)


def inside(px, py, r):
    return r[0] <= px <= r[0] + r[2] and r[1] <= py <= r[1] + r[3]


def marks_by_name(marks, frame=(0, 0, W, H)):
    """Each mark's boxes by name, cut to what the panel shows."""
    out = {}
    for name, x, y, w, h in marks:
        r = clip((x, y, w, h), frame)
        if r:
            out.setdefault(name, []).append(r)
    return out


def bbox(boxes):
    out = None
    for b in boxes:
        out = union(out, b)
    return out


def samples(boxes, k=12):
    for bx, by, bw, bh in boxes:
        for i in range(k + 1):
            for j in range(k + 1):
                yield bx + bw * i / float(k), by + bh * j / float(k)


# How far a fitted control reaches past the object it acts on, so a finger on its edge still
# counts.
FIT_PAD = 16


def fit(where, c, marks, nav):
    """The rectangle of a control fitted to its object: the object's box with a margin, grown
    to the least hit size and kept off the navigation controls."""
    if c["obj"] not in marks:
        return None
    x, y, w, h = bbox(marks[c["obj"]])
    r = grown((x - FIT_PAD, y - FIT_PAD, w + 2 * FIT_PAD, h + 2 * FIT_PAD))
    for n in nav:
        if not clip(r, n):
            continue
        # give up the side that runs under the arrow, as long as the rest stays large enough
        x, y, w, h = r
        options = [(n[0] + n[2], y, x + w - n[0] - n[2], h), (x, y, n[0] - x, h),
                   (x, n[1] + n[3], w, y + h - n[1] - n[3]), (x, y, w, n[1] - y)]
        options = [o for o in options if o[2] >= MIN_HIT and o[3] >= MIN_HIT]
        if options:
            r = max(options, key=lambda o: o[2] * o[3])
    return tuple(int(round(v)) for v in r)


def check_controls(where, controls, marks, needed):
    """The rules every control of one view or close-up keeps: large enough for a finger, off
    the outer strips, never under a navigation control, and, for the controls a walkthrough
    step needs, on a drawn object of their own that they cover whole."""
    problems = []
    nav = [c for c in controls if c["kind"] in NAV_KINDS]
    for c in controls:
        if c["rect"] is None:
            c["rect"] = fit(where, c, marks, [n["rect"] for n in nav])
            if c["rect"] is None:
                problems.append("%s: %s has no drawn %s to fit" % (where, c["op"], c["obj"]))
                continue
    for c in controls:
        if c["rect"] is None:
            continue
        x, y, w, h = c["rect"]
        if w < MIN_HIT or h < MIN_HIT:
            problems.append("%s: %s is %d x %d, smaller than %d" % (where, c["op"], w, h,
                                                                     MIN_HIT))
        if x < SAFE_X0 or x + w > SAFE_X1 or y < 0 or y + h > H:
            problems.append("%s: %s %s reaches the panel's outer strip" % (where, c["op"],
                                                                         c["rect"]))
        if c["kind"] in NAV_KINDS:
            for o in controls:
                if o is not c and o["rect"] and clip(o["rect"], c["rect"]):
                    problems.append("%s: %s %s lies under the %s control" % (
                        where, o["op"], o["rect"], c["kind"]))
    # a scene hotspot listed later lies above the earlier ones; the navigation controls lie
    # above them all
    for i, c in enumerate(controls):
        if not needed.intersection(c["op"].split("+")) or c["kind"] in ("dial", "answer") or \
                c["rect"] is None or c["kind"] in NAV_KINDS:
            continue
        boxes = marks.get(c["obj"]) if c["obj"] else None
        if not boxes or not any(clip(c["rect"], b) for b in boxes):
            problems.append("%s: %s, which the walkthrough needs, covers no drawn %s" % (
                where, c["op"], c["obj"] or "object of its own"))
            continue
        # a control that goes with another state's overlays is never there at the same time
        above = [n["rect"] for n in nav] + [o["rect"] for o in controls[i + 1:]
                                            if o["kind"] not in NAV_KINDS and o["rect"] and
                                            o.get("shown_by") == c.get("shown_by")]
        # every part of the object a finger could reach must answer, and answer this control
        for px, py in samples(boxes):
            if any(inside(px, py, n["rect"]) for n in nav):
                continue
            if not inside(px, py, c["rect"]):
                problems.append("%s: %s %s leaves part of its %s %s out" % (
                    where, c["op"], c["rect"], c["obj"], tuple(int(v) for v in bbox(boxes))))
                break
            hit = [r for r in above if inside(px, py, r)]
            if hit:
                problems.append("%s: %s: another control %s lies over its %s" % (
                    where, c["op"], hit[0], c["obj"]))
                break
    return problems


# ---- the overlays of things that change, on every view that shows them ----------------------
class State:
    """Something the player changes, drawn as an overlay on each view of its wall: `object`
    names the scene object that holds the overlays and follows `flag` (ImageDelVesk's Kesi
    objects); the overlay shows the state before the flag (or after it, with after=True).
    `baked` are views of the wall that draw the state for themselves: a flag-dependent move
    only shows them in one state."""

    def __init__(self, obj, stem, wall, painter, flag, role, draws, after=False, baked=()):
        self.obj, self.stem, self.wall, self.painter = obj, stem, wall, painter
        self.flag, self.role, self.after, self.baked = flag, role, after, set(baked)
        self.draws = draws


STATES = []


def draw_views():
    """Draws every view and the overlays that go on it; returns the pictures by file name and
    the problems found."""
    pictures, problems, seen = {}, [], {}
    marks_of = {}
    for n, v in sorted(VIEWS.items()):
        text, marks = draw_text(W, H, lambda: [v.draw(), vignette()])
        if text in seen:
            problems.append("views %d and %d are the same picture" % (seen[text], n))
        seen[text] = n
        pictures["room/view_%03d.svg" % n] = text
        marks_of[n] = marks_by_name(marks)
    for name, (n, painter) in sorted(OVERLAYS.items()):
        pictures["room/%s.svg" % name] = draw_text(W, H, painter)[0]
    STATE_VIEWS.clear()
    for st in STATES:
        for n, v in sorted(VIEWS.items()):
            if v.wall != st.wall or n in st.baked:
                continue
            text, marks = draw_text(W, H, lambda: v.cam.body(st.painter))
            shown = marks_by_name(marks)
            if not shown:
                continue
            for c in v.controls:
                if c["kind"] in NAV_KINDS and any(clip(r, c["rect"]) for rs in shown.values()
                                                       for r in rs):
                    problems.append("view %d: the %s overlay covers its %s control" % (
                        n, st.obj, c["kind"]))
            for name, boxes in shown.items():
                marks_of[n].setdefault(name, []).extend(boxes)
            pictures["room/%s_v%03d.svg" % (st.stem, n)] = text
            STATE_VIEWS.setdefault(st.obj, []).append((n, st))
    for st in STATES:
        why = refusal("overlay object %s" % st.obj, st.flag)
        if why:
            problems.append(why)
    for n, v in sorted(VIEWS.items()):
        for c in v.controls:
            if not c.get("shown_by"):
                continue
            st = next((s for s in STATES if s.obj == c["shown_by"]), None)
            if st is None or not st.after or \
                    not any(e[0] == n for e in STATE_VIEWS.get(st.obj, [])):
                problems.append("view %d: %s goes with %s, which draws nothing here from its "
                                "flag on" % (n, c["op"], c["shown_by"]))
    needed = walkthrough_ops()
    for n, v in sorted(VIEWS.items()):
        problems += check_controls("view %d" % n, v.controls, marks_of[n], needed.get(n, set()))
    for o, (n, _) in OVERLAYS.items():
        if n not in VIEWS:
            problems.append("overlay %s on missing view %d" % (o, n))
    return pictures, problems


STATE_VIEWS = {}  # object -> [(view, State)] in view order


def panel_rect(r):
    """A control's rectangle as the scene wants it: centre relative to the panel's centre
    (y down) and size."""
    x, y, w, h = r
    return (int(round(x + w / 2 - W / 2)), int(round(y + h / 2 - H / 2)), int(w), int(h))


def views_tsv():
    rows = ["# One row per control of a room view. x, y: the control's centre relative to its "
            "view panel's centre (canvas units, y down); w, h: its size. The panel is 1080 x 1120. "
            "shown_by: the overlay object (overlays.tsv) the control goes with, there only while "
            "that object is shown; empty for a control that is always there.",
            "view\tkind\toperation\tx\ty\tw\th\tshown_by"]
    for n, v in sorted(VIEWS.items()):
        for c in v.controls:
            rows.append("%d\t%s\t%s\t%d\t%d\t%d\t%d\t%s" % (
                (n, c["kind"], c["op"]) + panel_rect(c["rect"]) + (c["shown_by"] or "",)))
    return "\n".join(rows) + "\n"


def overlays_tsv():
    rows = ["# One row per overlay picture: a full panel (1080 x 1120, transparent where nothing "
            "is drawn) laid over its view's panel at (0, 0), not a tap target. layer: view, inside "
            "the view's panel under its controls; strip, one of the object's pictures, which "
            "lie together at the end of the strip so that the object shows or hides them on "
            "every view at once. flag, drawn (strip rows): the progress flag the object follows, "
            "and whether its pictures show the state before the flag is set or after.",
            "object\tview\tpicture\tlayer\trole\tflag\tdrawn"]
    roles = {"aokagi_padlock": ("AOKAGI", "hidden by KAGI1: the padlock springs off")}
    for name, (n, _) in sorted(OVERLAYS.items(), key=lambda kv: (kv[1][0], kv[0])):
        if name in roles:
            obj, role = roles[name]
        else:
            seq, _, panel = name.partition("_")
            comp = {"seq1": "VeskAmime1", "seq2": "VeskAmime2", "seq3": "VeskAmime3"}[seq]
            obj, role = "%s/%s" % (comp, panel.upper()), "removed by the sequence"
        rows.append("%s\t%d\tart/room/%s.svg\tview\t%s\t\t" % (obj, n, name, role))
    for st in STATES:
        for n, _ in [e for e in STATE_VIEWS.get(st.obj, []) if e[1] is st]:
            rows.append("%s\t%d\tart/room/%s_v%03d.svg\tstrip\t%s\t%d\t%s" % (
                st.obj, n, st.stem, n, st.role, st.flag, "after" if st.after else "before"))
    return "\n".join(rows) + "\n"


def view_overlays(n):
    names = list(VIEWS[n].overlays)
    for st in STATES:
        if any(v == n and o is st for v, o in STATE_VIEWS.get(st.obj, [])):
            names.append("%s_v%03d" % (st.stem, n))
    return names


def design_table():
    rows = ["| View | Area | What it shows | Controls | Notes |", "|---|---|---|---|---|"]
    for n, v in sorted(VIEWS.items()):
        parts = []
        for c in v.controls:
            op = c["op"]
            short = "+".join(p.split(".", 1)[1] if p.startswith("MovesVesk.") else p
                             for p in op.split("+"))
            short = short.replace("STAGE", "→")
            short = short.replace("→0", "→").replace("→0", "→")
            if c.get("shown_by"):
                short += " (while %s is shown)" % c["shown_by"]
            parts.append("%s %s" % (c["kind"], short))
        over = view_overlays(n)
        note = "; ".join(p for p in (v.note, "overlays: " + ", ".join(over) if over else "") if p)
        rows.append("| %d | %s | %s | %s | %s |" % (n, v.area, v.title, "; ".join(parts), note))
    return "\n".join(rows)


# ---------------------------------------------------------------------------------------------
# Item close-ups (the PanelItems strip) and icons
# ---------------------------------------------------------------------------------------------
CLOSE = (W - 24 - MIN_HIT, 16, MIN_HIT, MIN_HIT)  # the close button of every close-up


def closeup_bg(tint="#1c2438"):
    return [R(0, 0, W, H, tint, st="none"), glow(540, 560, 560, "#fff2d6", 0.22),
            R(24, 24, W - 48, H - 48, "none", st="#8fa3c6", sw=3, op=0.5)]


def page_bg():
    """An open journal spread filling the close-up."""
    return [R(0, 0, W, H, "#24455f", st="none"), R(40, 60, 1000, 1000, "#315a7a", rx=24),
            R(70, 80, 470, 960, PAPER, sw=lw(0.8)), R(540, 80, 470, 960, "#f6ecd2", sw=lw(0.8)),
            L(540, 80, 540, 1040, "#c9b48a", lw(1.2))]


def arrow_glyph(cx, cy, direction, color=INK, size=40):
    d = {"right": 1, "left": -1}[direction]
    return PG([(cx - d * size / 2, cy - size / 2), (cx + d * size / 2, cy),
               (cx - d * size / 2, cy + size / 2)], color, st="none")


CLOSEUPS = {}


def closeup(name, draw, controls=(), note=""):
    CLOSEUPS[name] = (draw, list(controls), note)


def cu(name):
    return "MoveAboutItemsVesk." + name


def cu_ctl(target, rect):
    return ctl("zoom", cu(target), rect)


PAGE_PREV = (90, H - 8 - MIN_HIT, 150, MIN_HIT)
PAGE_NEXT = (840, H - 8 - MIN_HIT, 150, MIN_HIT)
PAGE_UP = (440, H - 8 - MIN_HIT, 200, MIN_HIT)


def page_controls(k):
    """Journal page ITEM10_k: previous, next, and back to the contents."""
    out = [ctl("back", cu("ITEM10_2"), PAGE_UP)]
    if k > 5:
        out.append(ctl("left", cu("ITEM10_%d" % (k - 1)), PAGE_PREV))
    if k < 12:
        out.append(ctl("right", cu("ITEM10_%d" % (k + 1)), PAGE_NEXT))
    return out


def page_furniture(k):
    out = [C(165, 985, 36, "#e6d6b0", sw=lw(0.6)) if k > 5 else "",
           arrow_glyph(165, 985, "left") if k > 5 else "",
           C(915, 985, 36, "#e6d6b0", sw=lw(0.6)) if k < 12 else "",
           arrow_glyph(915, 985, "right") if k < 12 else "",
           R(470, 960, 140, 60, "#e6d6b0", rx=12, sw=lw(0.6)),
           PG([(510, 1000), (540, 975), (570, 1000)], INK, st="none")]
    return out


def build_closeups():
    c = ctl("close", "ItemWakuVesk.ITEM_CLOSE", CLOSE)

    def big(key, s=3.4, y=520, x=540):
        return lambda: closeup_bg() + [place(x, y, s, ITEM_SHAPES[key])]

    # item 1: the brass key, then the blue glass key
    closeup("ITEM1_1", lambda: closeup_bg() + [place(540, 560, 4, item_brass_key_shape)], [c],
            "the brass key; its tag shows a desk")
    closeup("ITEM1_2", lambda: closeup_bg() + [place(540, 560, 4.2, item_blue_key_shape)],
            [c, cu_ctl("ITEM1_3", (150, 380, 340, 360))], "the blue glass key")
    closeup("ITEM1_3", lambda: closeup_bg("#16223f") + [
        glow(540, 520, 420, "#6fa8ff", 0.5), C(540, 520, 200, "#cfe0ff", op=0.5),
        place(540, 520, 5.5, lambda: [C(-52, 0, 36, "#5d97e6", op=0.85), C(-52, 0, 14, "#e6f0ff")]),
        place(300, 860, 0.9, lambda: [R(-120, -70, 240, 140, PAPER),
                                      PL([(-100, -30), (-60, 10), (-20, -40), (20, 20), (60, -30),
                                          (100, 10)], RED, lw(3), op=0.25),
                                      sym_starbell()]),
        place(780, 860, 0.9, lambda: [R(-120, -70, 240, 140, PAPER),
                                      PL([(-100, -30), (-60, 10), (-20, -40), (20, 20), (60, -30),
                                          (100, 10)], RED, lw(3))])],
        [c, ctl("back", cu("ITEM1_2"), BACK)],
        "looking through the blue glass, red lines disappear")
    # item 2: the magnifying glass
    closeup("ITEM2_1", big("2", 3.6), [c, cu_ctl("ITEM2_2", (250, 250, 360, 360)),
                                       cu_ctl("ITEM2_3", (640, 640, 260, 260))])
    closeup("ITEM2_2", lambda: closeup_bg() + [
        C(540, 540, 380, "#c08455"),
        *[S("M%d 160 C%d 400 %d 700 %d 920" % (300 + k * 60, 340 + k * 60, 280 + k * 60,
                                                320 + k * 60), WOOD_D, lw(2)) for k in range(8)],
        C(540, 540, 380, "none", st=BRASS, sw=40), place(540, 540, 2.4, sym_leaf)],
        [c, ctl("back", cu("ITEM2_1"), BACK)], "through the lens, tiny things read large")
    closeup("ITEM2_3", lambda: closeup_bg() + [
        place(540, 520, 1.0, lambda: [R(-420, -90, 840, 180, WOOD, rx=90), sym_leaf()])],
        [c, ctl("back", cu("ITEM2_1"), BACK)], "a leaf burnt into the handle")
    # item 3: the winding key
    closeup("ITEM3_1", big("3", 4), [c, cu_ctl("ITEM3_2", (160, 260, 340, 520)),
                                     cu_ctl("ITEM3_3", (640, 380, 340, 300))])
    closeup("ITEM3_2", lambda: closeup_bg() + [place(760, 560, 8, item_winding_key_shape)],
            [c, ctl("back", cu("ITEM3_1"), BACK)], "roses on the key's wings")
    closeup("ITEM3_3", lambda: closeup_bg() + [
        R(200, 420, 420, 200, BRASS, rx=20), R(600, 380, 240, 280, BRASS_D, rx=16),
        R(660, 460, 120, 120, "#111", st="none"), place(720, 800, 1.1, sym_starbell)],
        [c, ctl("back", cu("ITEM3_1"), BACK)], "a square socket for a winding stem")
    # item 4: the lantern
    closeup("ITEM4_1", big("4", 3.6, 560), [c, cu_ctl("ITEM4_2", (400, 360, 280, 280)),
                                            cu_ctl("ITEM4_3", (300, 760, 480, 160))])
    closeup("ITEM4_2", lambda: closeup_bg("#2a1d14") + [
        glow(540, 500, 340, GLOW, 0.8), place(540, 480, 3.2, sym_flame),
        C(230, 860, 90, PAPER, sw=lw(1)), blob(230, 860, 40, 44, "cuseal", RED, op=1, st=OUT),
        C(540, 880, 90, PAPER, sw=lw(1)), R(480, 830, 120, 100, "#0d0a0e", rx=8),
        C(850, 860, 90, PAPER, sw=lw(1)), place(850, 860, 0.9, sym_snowflake)],
        [c, ctl("back", cu("ITEM4_1"), BACK)],
        "a real flame: it melts wax, lights the dark, thaws ice")
    closeup("ITEM4_3", lambda: closeup_bg() + [
        place(540, 340, 5, lambda: [R(-58, -20, 116, 40, BRASS, rx=8)]),
        C(540, 620, 140, CREAM, sw=lw(1)), L(540, 620, 620, 560, RED, lw(2)),
        C(540, 620, 12, OUT, st="none"), place(540, 760, 0.8, sym_flame)],
        [c, ctl("back", cu("ITEM4_1"), BACK)], "the oil gauge reads nearly full")
    # items 5 and 6: the two halves of a small key (either, with the other in hand, joins them)
    closeup("ITEM5_1", big("5", 4.5),
            [c, cu_ctl("ITEM5_2", (60, 780, 300, 180)), cu_ctl("ITEM5_3", (700, 780, 300, 180)),
             ctl("use", "MovesVesk.Item6use1vesk", (60, 200, 960, 560), obj="blade")],
            "the blade; with the star bow in hand, tap it to join them")
    closeup("ITEM5_2", lambda: closeup_bg() + [place(900, 540, 9, item_key_blade_shape)],
            [c, ctl("use", "MovesVesk.Item6use1vesk", (60, 200, 960, 740), obj="blade"),
             ctl("back", cu("ITEM5_1"), BACK)], "a screw thread at the blade's end")
    closeup("ITEM5_3", lambda: closeup_bg() + [place(160, 420, 9, item_key_blade_shape)],
            [c, ctl("back", cu("ITEM5_1"), BACK)], "the blade's teeth")
    closeup("ITEM6_1", big("6", 4.5),
            [c, cu_ctl("ITEM6_2", (700, 780, 300, 180)), cu_ctl("ITEM6_3", (60, 780, 300, 180)),
             ctl("use", "MovesVesk.Item5use1vesk", (60, 200, 960, 560), obj="bow")],
            "the star bow; with the blade in hand, tap it to join them")
    closeup("ITEM6_2", lambda: closeup_bg() + [place(180, 540, 8, item_key_bow_shape)],
            [c, ctl("use", "MovesVesk.Item5use1vesk", (60, 200, 960, 740), obj="bow"),
             ctl("back", cu("ITEM6_1"), BACK)], "a threaded socket")
    closeup("ITEM6_3", lambda: closeup_bg() + [place(760, 540, 9, item_key_bow_shape)],
            [c, ctl("back", cu("ITEM6_1"), BACK)], "a gold star set in the bow")
    # item 7: the crank
    closeup("ITEM7_1", big("7", 3.8), [c, cu_ctl("ITEM7_2", (140, 260, 320, 300)),
                                       cu_ctl("ITEM7_3", (600, 600, 320, 320))])
    closeup("ITEM7_2", lambda: closeup_bg() + [place(1000, 560, 8, item_crank_shape),
                                               R(200, 440, 220, 220, IRON_D, rx=10),
                                               R(260, 500, 100, 100, "#111", st="none"),
                                               sym("snow", 310, 800, 110)],
            [c, ctl("back", cu("ITEM7_1"), BACK)], "a square end, like the winch's socket")
    closeup("ITEM7_3", lambda: closeup_bg() + [place(300, 0, 7, item_crank_shape)],
            [c, ctl("back", cu("ITEM7_1"), BACK)], "a wooden grip, worn smooth")
    # item 8: the coal sack
    closeup("ITEM8_1", big("8", 4, 580), [c, cu_ctl("ITEM8_2", (760, 760, 260, 220)),
                                          cu_ctl("ITEM8_3", (300, 160, 480, 200)),
                                          cu_ctl("ITEM8_4", (120, 760, 260, 220))])
    closeup("ITEM8_2", lambda: closeup_bg() + [
        P("M200 1000 L240 200 C300 140 780 140 840 200 L880 1000 Z", "#8c7654"),
        place(400, 560, 0.9, item_coal_sack_shape), L(500, 560, 600, 560, INK, lw(2)),
        PG([(600, 540), (630, 560), (600, 580)], INK),
        place_at(720, 560, 0.55, 480, 560, lambda: stove(True, True))],
        [c, ctl("back", cu("ITEM8_1"), BACK)], "the back: a drawing of the sack and the stove")
    closeup("ITEM8_3", lambda: closeup_bg() + [E(540, 560, 380, 260, "#5f4d33")] +
            [C(300 + (k % 7) * 80, 460 + (k // 7) * 70, 36, COAL, sw=lw(0.8)) for k in range(21)],
            [c, ctl("back", cu("ITEM8_1"), BACK)], "dry coal, enough for a night")
    closeup("ITEM8_4", lambda: closeup_bg() + [
        R(300, 300, 480, 480, "#e9dcc0", rx=20), place(460, 540, 1.4, sym_flame),
        L(580, 540, 620, 540, INK, lw(2)), place(700, 540, 1.2, sym_snowflake),
        L(620, 440, 780, 640, RED, lw(3)), L(780, 440, 620, 640, RED, lw(3))],
        [c, ctl("back", cu("ITEM8_1"), BACK)], "the tag: fire against frost")
    # item 9: the joined key
    closeup("ITEM9_1", lambda: closeup_bg() + [place(540, 540, 4.2, item_journal_key_shape)],
            [c, cu_ctl("ITEM9_2", (80, 360, 340, 360)), cu_ctl("ITEM9_3", (600, 420, 420, 260)),
             cu_ctl("ITEM9_4", (380, 780, 320, 180))])
    closeup("ITEM9_2", lambda: closeup_bg() + [place(640, 560, 7, item_key_bow_shape)],
            [c, ctl("back", cu("ITEM9_1"), BACK)], "the star bow, screwed tight")
    closeup("ITEM9_3", lambda: closeup_bg() + [place(300, 500, 7, item_key_blade_shape)],
            [c, ctl("back", cu("ITEM9_1"), BACK)], "the teeth")
    closeup("ITEM9_4", lambda: closeup_bg() + [
        place(360, 560, 2.6, item_journal_key_shape), R(680, 380, 240, 300, BRASS, rx=16),
        PG(star_points(800, 530, 70, 30), OUT, st="none")],
        [c, ctl("back", cu("ITEM9_1"), BACK)], "it would fit a star-shaped keyhole")
    # item 10: Maren's journal
    closeup("ITEM10_1", lambda: closeup_bg() + [place(540, 560, 4.4, item_journal_shape, True)],
            [c, ctl("use", "MovesVesk.Item9use1vesk", None, obj="starlock")],
            "locked; use the joined key on the star lock")
    closeup("ITEM10_2", journal_contents,
            [c] + [cu_ctl("ITEM10_%d" % (5 + i), r) for i, r in enumerate(CONTENT_TABS)] +
            [move("Idou01vesk", HOLLOW_TAB, obj="hollowtab")],
            "the contents; the last tab opens the hollow")
    closeup("ITEM10_3", lambda: journal_hollow(True),
            [c, ctl("back", cu("ITEM10_2"), PAGE_UP),
             ctl("pickup", "MovesVesk.Item1get2vesk", None, obj="bluekey")],
            "Idou01vesk, flag 79 clear: the blue key lies in the hollow")
    closeup("ITEM10_4", lambda: journal_hollow(False), [c, ctl("back", cu("ITEM10_2"), PAGE_UP)],
            "Idou01vesk, flag 79 set")
    for k, painter in enumerate(JOURNAL_PAGES):
        closeup("ITEM10_%d" % (k + 5), (lambda p, kk: lambda: page_bg() + p() + page_furniture(kk))(
            painter, k + 5), [c] + page_controls(k + 5), JOURNAL_NOTES[k])


CONTENT_TABS = [(560 + (i // 4) * 220, 190 + (i % 4) * 166, 210, MIN_HIT) for i in range(8)]
HOLLOW_TAB = (580, 880, 400, MIN_HIT)


def journal_contents():
    out = page_bg() + [place(300, 300, 2.2, sym_starbell, True), place(300, 640, 0.9, palm_small)]
    icons = ["starbell", "flame", "snow", "star", "wind", "padlock", "moon", "bell"]
    for i, (x, y, w, h) in enumerate(CONTENT_TABS):
        out += [R(x, y + 10, w, h - 20, "#efe1bf", rx=12, sw=lw(0.6)),
                sym(icons[i], x + 60, y + h / 2, 70),
                digit(i + 1, x + w - 64, y + h / 2 - 30, 60, INK)]
    x, y, w, h = HOLLOW_TAB
    out += [mark("hollowtab", x, y + 10, w, h - 20), R(x, y + 10, w, h - 20, "#c9b48a", rx=12,
                                                        sw=lw(0.6)),
            R(x + 40, y + 40, 110, 64, "#5a3a24", rx=6),
            sym("key", x + 260, y + h / 2, 90, color="#5d97e6")]
    return out


def journal_hollow(key):
    out = page_bg() + [R(120, 160, 840, 700, "#e9dcb8", sw=lw(0.6))]
    for k in range(12):
        out.append(L(120, 180 + k * 56, 960, 180 + k * 56, "#d6c59b", lw(0.6)))
    out += [R(280, 320, 520, 460, "#5a3a24", rx=14, sw=lw(1.2)), R(300, 340, 480, 420, "#3b2417",
                                                                    rx=10)]
    if key:
        out.append(place(540, 550, 2.8, item_blue_key_shape))
    out.append(R(470, 960, 140, 60, "#e6d6b0", rx=12, sw=lw(0.6)))
    out.append(PG([(510, 1000), (540, 975), (570, 1000)], INK, st="none"))
    return out


def jp_starbell():
    return [place(300, 300, 1.2, starbell_bud, False), place(300, 420, 1.6, sym_snowflake),
            L(300, 520, 300, 600, INK, lw(2)), PG([(286, 600), (300, 624), (314, 600)], INK),
            place(300, 760, 2, sym_starbell, True), place(780, 300, 1.4, sym_flame),
            L(780, 380, 780, 440, INK, lw(2)), PG([(766, 440), (780, 464), (794, 440)], INK),
            E(780, 560, 150, 50, "#1d3a5c"), place(780, 540, 0.7, starbell_bud, True),
            place(780, 760, 1.1, sym_moon)]


def jp_stove():
    return [place_at(300, 480, 0.6, 480, 560, lambda: stove(True, True)),
            place(780, 300, 0.9, item_coal_sack_shape),
            L(680, 300, 600, 330, INK, lw(2)), place(780, 620, 0.9, lambda: frost_pane(
                -150, -120, 300, 240, "jp")), L(650, 620, 910, 620, RED, lw(3)),
            L(780, 500, 780, 740, RED, lw(3), op=0),
            place(300, 780, 1.2, sym_flame), place(780, 800, 1.0, sym_starbell, True)]


def jp_burner():
    return [place(300, 430, 0.75, lambda: [R(-100, -200, 200, 400, "#5d7a6e", rx=6),
                                           sym_snowflake()]),
            place(300, 720, 1.2, lambda: item_lantern_shape()), L(640, 500, 920, 500, INK, lw(2)),
            place(780, 360, 1.4, sym_flame), place(780, 640, 1.2, sym_snowflake),
            L(700, 560, 860, 720, RED, lw(3)), L(860, 560, 700, 720, RED, lw(3))]


def jp_stars():
    out = [R(110, 160, 390, 700, "#1f2f5c", rx=10)]
    for i, (name, icon) in enumerate((("leaf", "leaf"), ("fish", "fish"), ("bell", "bell"))):
        kw = {"color": BRASS} if icon == "bell" else {}
        out.append(sym(icon, 300, 280 + i * 220, 110, **kw))
    out += [place(780, 300, 1.5, sym_star), place_at(780, 620, 0.8, 240, 480,
                                                      lambda: winch(True, True))]
    return out


def jp_winch():
    return [place_at(300, 560, 1.0, 240, 480, lambda: winch(True, True)),
            place(780, 330, 1.0, lambda: [
        R(-150, -100, 300, 200, "#0d1530", sw=lw(1)), PG([(-150, -100), (150, -100), (180, -200),
                                                          (-180, -200)], "#3c4a66")]),
            L(780, 450, 780, 560, INK, lw(2)), PG([(766, 450), (780, 426), (794, 450)], INK),
            place(780, 720, 1.2, item_crank_shape)]


def jp_cellar():
    return [place(300, 330, 1.3, sym_padlock, "#4d86d6"),
            place_at(300, 680, 0.4, 510, 470, cellar_stairs),
            place_at(780, 330, 0.5, CHUTE[0] + 160, 300, coal_chute),
            place(780, 640, 0.9, item_coal_sack_shape),
            L(780, 430, 780, 520, INK, lw(2)), PG([(766, 520), (780, 544), (794, 520)], INK)]


def jp_maren():
    return [R(110, 160, 390, 700, "#2a3a63", rx=10), P("M110 700 C250 640 360 700 500 660 L500 860 "
                                                       "L110 860 Z", SNOW),
            C(380, 560, 10, GLOW), glow(380, 560, 40, GLOW, 0.8),
            place(250, 640, 0.9, lambda: [C(0, -80, 22, "#e2b48c"),
                                          P("M-30 40 C-30 -50 30 -50 30 40 Z", TEAL)]),
            place(780, 420, 2.4, sym_starbell, True), place(700, 760, 0.9, sym_bell),
            place(860, 760, 0.9, sym_moon)]


def jp_ending():
    return [place_at(300, 460, 0.55, 540, 560, front_door), place(300, 800, 1.0, sym_flame),
            place(780, 420, 2.4, sym_starbell, True), E(780, 640, 160, 50, "#1d3a5c"),
            place(780, 780, 1.2, sym_moon)]


JOURNAL_PAGES = [jp_starbell, jp_stove, jp_burner, jp_stars, jp_winch, jp_cellar, jp_maren,
                 jp_ending]
JOURNAL_NOTES = [
    "the Starbell sleeps in the cold; warm water and a night wakes it",
    "coal in the stove, warm pipes, the frost lets go",
    "the little burner keeps the switch cabinet from freezing; a flame relights it",
    "the three figures of stars and the roof vent",
    "the crank on the winch opens the roof vent",
    "the blue padlock, the cellar stairs, the coal chute",
    "Maren walking out over the snow toward the far light",
    "the last page: the door, or the pond",
]


# The walkthrough of docs/design.md as the taps it takes: (view or close-up, operation). The
# controls named here must each sit on a drawn object of their own and cover it whole.
def _walk():
    M = "MovesVesk."
    st = stage
    return [
        # 1 the winding key in the seed box's groove
        (2, M + "Idou22vesk"), (110, M + "Item3get1vesk"),
        # 2 the music box
        (2, st(28)), (28, M + "Item3use1vesk"), (29, "VeskAmime1.Anime1"),
        # 3 the wall locker and the lantern
        (2, st(19)), (22, M + "Idou05vesk"), (20, M + "Item4get1vesk"),
        # 4 the low hatch by lantern light
        (8, M + "Item4use1vesk"),
        # 5 the wax seal and the key blade
        (3, M + "Idou03vesk"), (11, M + "Item4use2vesk"), (12, M + "Idou02vesk"),
        (5, M + "Item5get1vesk"),
        # 6 the burner, the switch cabinet's lock and its lever
        (8, st(40)), (41, M + "Idou15vesk"), (71, M + "Item4use3vesk"), (73, M + "Idou08vesk"),
        (35, st(74)), (24, M + "Idou08vesk"),
        # 7 the magnifier
        (42, st(57)), (57, M + "Idou13vesk"), (56, M + "Item2get1vesk"),
        # 8 the meters through it
        (36, M + "Item2use1vesk"),
        # 9 the weather box and the brass key
        (42, st(8)), (3, st(21)), (17, M + "Idou04vesk"), (15, M + "Item1get1vesk"),
        # 10 the desk and the journal
        (3, M + "Idou16vesk"), (77, M + "Item1use1vesk"), (76, M + "Idou17vesk"),
        (80, M + "Item10get1vesk"),
        # 11 the seed box's lid and the crank
        (111, M + "Idou23vesk"), (112, M + "LRbox1vesk"), (118, M + "Item7get1vesk"),
        # 12 the winch and the sky through the vent
        (44, M + "Idou06quil"), (32, M + "Item7use1vesk"), (33, M + "Idou07vesk"),
        (45, M + "Idou11vesk"),
        # 13 the star box and the key bow
        (44, st(105)), (107, M + "Idou21vesk"), (106, M + "Item6get1vesk"),
        # 14 the journal key, the journal, the blue key
        ("ITEM5_1", M + "Item6use1vesk"), ("ITEM10_1", M + "Item9use1vesk"),
        ("ITEM10_2", M + "Idou01vesk"), ("ITEM10_3", M + "Item1get2vesk"),
        # 15 the note through the blue glass
        (3, st(99)), (99, M + "Item1use3vesk"),
        # 16 the trapdoor
        (8, M + "Idou19vesk"), (87, M + "Item1use2vesk"), (89, M + "Idou24vesk"),
        # 17 the chute's chain and the coal sack
        (90, M + "Idou20vesk"), (91, "VeskAmime3.Anime3"), (90, M + "Idou14vesk"),
        (66, M + "Item8get1vesk"),
        # 18 up the stairs, the stove
        (92, st(8)), (41, M + "Idou18vesk"), (82, M + "Item8use1vesk"), (83, "VeskAmime2.Anime1"),
        # 19 the two endings
        (1, M + "Idou12vesk"), (55, M + "GameEnding1"), (40, M + "Idou10quil"),
        (38, M + "GameEnding2"),
    ]


def walkthrough_ops():
    out = {}
    for where, op in _walk():
        out.setdefault(where, set()).add(op)
    return out


def check_walkthrough():
    problems = []
    for where, op in _walk():
        controls = VIEWS[where].controls if isinstance(where, int) else CLOSEUPS[where][1]
        if not any(op in c["op"].split("+") for c in controls):
            problems.append("walkthrough: %s has no control for %s" % (where, op))
    return problems


def draw_items():
    """The icons and close-ups by file name, and the problems found in the close-ups."""
    pictures, problems = {}, []
    for key, shape in ITEM_SHAPES.items():
        if key.startswith("10"):
            body = (lambda sh: lambda: [place_at(90, 90, 0.74, 15, 0, sh)])(shape)
        else:
            body = (lambda sh: lambda: [place(90, 90, 0.82, sh)])(shape)
        pictures["items/icon_%s.svg" % key] = draw_text(180, 180, body)[0]
    needed = walkthrough_ops()
    for name, (draw, controls, _) in sorted(CLOSEUPS.items()):
        a, b = name[4:].split("_")
        text, marks = draw_text(W, H, lambda: [draw(), vignette(strength=0.3)])
        pictures["items/closeup_%s_%s.svg" % (a, b)] = text
        problems += check_controls(name, controls, marks_by_name(marks), needed.get(name, set()))
    return pictures, problems


# ---------------------------------------------------------------------------------------------
# Interface pieces
# ---------------------------------------------------------------------------------------------
def ui_slot():
    return [R(6, 6, 188, 188, "#3a2a22", rx=22, sw=5), R(20, 20, 160, 160, "#5a4234", rx=16,
                                                        st="#2b1d16", sw=3),
            R(26, 26, 148, 40, "#ffffff", rx=12, st="none", op=0.06)]


def ui_slot_selected():
    g = D.radial([(0.6, GLOW, 0), (1, GLOW, 0.7)])
    return [R(0, 0, 200, 200, g, rx=26, st="none"), R(8, 8, 184, 184, "none", rx=22, st=YELLOW,
                                                       sw=10),
            R(8, 8, 184, 184, "none", rx=22, st="#fff6d0", sw=3)]


def ui_arrow(direction, w=None, h=None):
    """An arrow button filling w x h (by default the hint window's 124 x 220 sides and the
    room's 260 x 116 back)."""
    if direction in ("back", "up"):
        w, h = w or 260, h or 116
        d = 1 if direction == "back" else -1
        cx, cy = w / 2, h / 2
        return [R(6, 6, w - 12, h - 12, "#1c2438", rx=min(40, h / 2 - 6), sw=4, op=0.85),
                PG([(cx - 40, cy - d * 24), (cx + 40, cy - d * 24), (cx, cy + d * 24)],
                   "#f6ecd6", sw=4)]
    w, h = w or 124, h or 220
    d = 1 if direction == "right" else -1
    cx, cy = w / 2, h / 2
    return [R(6, 6, w - 12, h - 12, "#1c2438", rx=40, sw=4, op=0.85),
            PG([(cx - d * 22, cy - 44), (cx + d * 28, cy), (cx - d * 22, cy + 44)], "#f6ecd6",
               sw=4)]


def ui_round(icon, size=140, color="#1c2438"):
    r = size / 2
    return [C(r, r, r - 6, color, sw=4), C(r, r, r - 16, "none", st="#8fa3c6", sw=2, op=0.6),
            place(r, r, size / 140.0, icon)]


def icon_menu():
    return [R(-34, -28, 68, 10, "#f6ecd6", rx=5, st="none"), R(-34, -5, 68, 10, "#f6ecd6", rx=5,
                                                                 st="none"),
            R(-34, 18, 68, 10, "#f6ecd6", rx=5, st="none")]


def icon_hint():
    return [C(0, -10, 28, YELLOW, sw=3), R(-14, 16, 28, 18, IRON_L, rx=4, sw=3),
            L(-40, -10, -50, -10, YELLOW, 4), L(40, -10, 50, -10, YELLOW, 4),
            L(0, -48, 0, -58, YELLOW, 4)]


def icon_close():
    return [L(-26, -26, 26, 26, "#f6ecd6", 10), L(26, -26, -26, 26, "#f6ecd6", 10)]


def icon_look():
    return [C(-8, -8, 26, "#cfe6f5", sw=4), L(12, 12, 34, 34, "#c08455", 10)]


def icon_howto():
    return [P("M-18 -20 C-18 -44 22 -44 22 -20 C22 -4 2 -2 2 14", "none", st="#f6ecd6", sw=9),
            C(2, 34, 6, "#f6ecd6", st="none")]


def icon_save():
    return [R(-32, -32, 64, 64, TEAL, rx=8, sw=3), R(-20, -32, 40, 22, "#cfe6f5", sw=2),
            R(-20, 6, 40, 26, "#f6ecd6", sw=2)]


def icon_music(on=True):
    out = [S("M-10 24 L-10 -30 L30 -38 L30 16", "#f6ecd6", 6), C(-20, 24, 12, "#f6ecd6", st="none"),
           C(20, 16, 12, "#f6ecd6", st="none")]
    if not on:
        out.append(L(-40, 40, 40, -40, RED, 8))
    return out


def icon_video():
    return [R(-36, -26, 72, 52, RED, rx=14, sw=3), PG([(-10, -14), (16, 0), (-10, 14)], WHITE,
                                                     st="none")]


def icon_forum():
    return [P("M-36 -26 L36 -26 L36 14 L0 14 L-16 32 L-14 14 L-36 14 Z", "#cfe6f5", sw=3),
            C(-16, -6, 5, INK, st="none"), C(0, -6, 5, INK, st="none"),
            C(16, -6, 5, INK, st="none")]


def icon_follow():
    return [C(-12, -14, 14, "#cfe6f5", sw=3), P("M-36 30 C-36 4 12 4 12 30 Z", "#cfe6f5", sw=3),
            L(24, -4, 24, 20, YELLOW, 6), L(12, 8, 36, 8, YELLOW, 6)]


def icon_games():
    return [R(-34, -18, 68, 44, "#cfe6f5", rx=10, sw=3), P("M-14 -18 C-14 -40 14 -40 14 -18",
                                                           "none", sw=4)]


def icon_share():
    return [C(-22, 0, 10, "#cfe6f5", sw=3), C(20, -22, 10, "#cfe6f5", sw=3),
            C(20, 22, 10, "#cfe6f5", sw=3), L(-14, -4, 12, -18, "#cfe6f5", 4),
            L(-14, 4, 12, 18, "#cfe6f5", 4)]


def icon_title():
    return [P("M-34 0 L0 -30 L34 0 L34 32 L-34 32 Z", "#cfe6f5", sw=3), R(-8, 10, 16, 22, INK,
                                                                          st="none")]


def icon_offline():
    return [P("M-30 -4 C-14 -22 14 -22 30 -4", "none", st="#f6ecd6", sw=6),
            P("M-18 8 C-8 -2 8 -2 18 8", "none", st="#f6ecd6", sw=6), C(0, 22, 6, "#f6ecd6",
                                                                        st="none"),
            L(-34, -34, 34, 34, RED, 7)]


def ui_button(w, h, color):
    return [R(4, 4, w - 8, h - 8, color, rx=h / 2 - 4, sw=5),
            R(16, 12, w - 32, h / 2 - 16, "#ffffff", rx=h / 4, st="none", op=0.14)]


def ui_panel(w, h):
    return [R(8, 8, w - 16, h - 16, "#f3e7cb", rx=36, st="#5a4234", sw=10),
            R(30, 30, w - 60, h - 60, "none", rx=24, st="#c9b48a", sw=3),
            place(60, 60, 0.4, sym_starbell), place(w - 60, 60, 0.4, sym_starbell),
            place(60, h - 60, 0.4, sym_snowflake, "#8fb8d6"),
            place(w - 60, h - 60, 0.4, sym_snowflake, "#8fb8d6")]


def ui_dial(d):
    return [R(4, 4, DIAL_W - 8, DIAL_H - 8, CREAM, rx=14, sw=5),
            R(12, 14, DIAL_W - 24, 30, "#ffffff", rx=10, st="none", op=0.35),
            L(12, DIAL_H / 2, DIAL_W - 12, DIAL_H / 2, "#d8cbb0", 2),
            digit(d, DIAL_W / 2 - 42, DIAL_H / 2 - 70, 140, INK, 0.14)]


def ui_answer():
    return [R(6, 6, 208, 138, BRASS, rx=40, sw=5), R(20, 16, 180, 40, "#ffffff", rx=20, st="none",
                                                      op=0.25),
            place(110, 78, 0.9, sym_key, BRASS_D)]


def ui_topbar():
    g = D.linear([(0, "#151a29"), (1, "#222a40")])
    return [R(0, 0, 1080, 140, g, st="none"), L(0, 138, 1080, 138, "#8fa3c6", 2, op=0.6)]


def ui_inventory_bar():
    g = D.linear([(0, "#2a1f1a"), (1, "#1a1310")])
    return [R(0, 0, 1080, 440, g, st="none"), L(0, 2, 1080, 2, "#c9a06a", 3, op=0.7)]


def ui_wall_dot(on):
    """One of the marks under a wall view: which of the place's walls the player faces."""
    if on:
        return [C(20, 20, 15, "#f2e6d0", st=OUT, sw=3)]
    return [C(20, 20, 11, "#f2e6d0", st=OUT, sw=3, op=0.45)]


def ui_slider_track():
    return [R(4, 14, 592, 32, "#3a2a22", rx=16, sw=4), R(12, 22, 576, 16, "#8fa3c6", rx=8,
                                                         st="none", op=0.5)]


def ui_slider_knob():
    return [C(40, 40, 34, BRASS, sw=4), C(40, 40, 14, BRASS_D, st="none")]


def full_background(kind):
    """Title and ending screens, 1080 x 1920."""
    out = []
    if kind == "title":
        sky = D.linear([(0, "#0b1230"), (1, "#3a5687")])
        out += [R(0, 0, 1080, 1920, sky, st="none")]
        rnd = rng_for("title")
        for _ in range(90):
            out.append(C(rnd.random() * 1080, rnd.random() * 1100, 1.5 + rnd.random() * 2.5, WHITE,
                         st="none", op=0.7))
        out += [C(820, 300, 80, "#f7e7a6", st="none"), glow(820, 300, 240, "#f7e7a6", 0.3),
                P("M0 1300 C200 1220 420 1280 600 1240 C780 1200 940 1260 1080 1230 L1080 1920 "
                  "L0 1920 Z", "#dfe8f3", st="none"),
                P("M0 1420 C260 1360 520 1440 760 1390 C900 1360 1000 1400 1080 1380 L1080 1920 "
                  "L0 1920 Z", SNOW, st="none")]
        # the glasshouse on the moor, its windows lit
        out += [glow(540, 1150, 420, GLOW, 0.35),
                P("M240 1320 L240 1060 L540 860 L840 1060 L840 1320 Z", "#2f4770", sw=6, op=0.95)]
        for i in range(1, 6):
            out.append(L(240 + i * 100, 1320, 240 + i * 100, 1060 - (0 if i in (0, 6) else 0) -
                         (i * 100 if i <= 3 else (6 - i) * 100) * 0.66, IRON_D, 6))
        out += [L(240, 1190, 840, 1190, IRON_D, 6), R(470, 1200, 140, 120, GLOW, sw=6),
                place(540, 1010, 1.4, sym_starbell, True)]
    else:
        good = kind == "ending2"
        sky = D.linear([(0, "#f3b27a" if not good else "#9fb4ff"), (1, "#fbe3c0" if not good
                                                                     else "#e8f0ff")])
        out += [R(0, 0, 1080, 1920, sky, st="none"),
                C(540, 1250, 220, "#fff3c9", st="none", op=0.9), glow(540, 1250, 600, "#fff3c9",
                                                                      0.5),
                P("M0 1300 C200 1240 420 1300 600 1260 C780 1220 940 1280 1080 1250 L1080 1920 "
                  "L0 1920 Z", "#eef3f8", st="none")]
        # The lower half is the scene the ending tells, filling the field under the buttons:
        # fir trees and far lights on the horizon, a second drift of snow in blue shadow.
        for k, (tx, th) in enumerate(((70, 150), (170, 110), (930, 160), (1030, 120))):
            ty = 1290 if tx < 540 else 1270
            out += [PG([(tx, ty - th), (tx - th * 0.38, ty), (tx + th * 0.38, ty)], "#6f8a86",
                       st="none", op=0.85),
                    PG([(tx, ty - th), (tx - th * 0.2, ty - th * 0.45), (tx + th * 0.2,
                                                                          ty - th * 0.45)],
                       SNOW, st="none")]
        out.append(P("M0 1560 C240 1500 520 1580 760 1530 C900 1500 1000 1540 1080 1520 "
                     "L1080 1920 L0 1920 Z", "#dde6f0", st="none"))
        if good:
            # The warm pond in the glass hall, the Starbell open over it, sparks of light.
            out += [E(540, 1640, 460, 120, "#7fa9c9", sw=6), E(540, 1630, 400, 90, "#a9cbe3",
                                                              st="none", op=0.8),
                    E(330, 1650, 60, 18, "#5f8f5a", st="none"), E(760, 1660, 70, 20, "#5f8f5a",
                                                                   st="none"),
                    glow(540, 1420, 380, "#fff6d8", 0.55),
                    place(540, 1420, 4, sym_starbell, True)]
            rnd = rng_for("ending2")
            for _ in range(24):
                sx, sy = 140 + rnd.random() * 800, 1120 + rnd.random() * 420
                r = 4 + rnd.random() * 6
                out += [L(sx - r, sy, sx + r, sy, "#fffbe8", lw(0.6), op=0.9),
                        L(sx, sy - r, sx, sy + r, "#fffbe8", lw(0.6), op=0.9)]
            # Lanterns coming from the village: help on its way.
            for k in range(3):
                out += [glow(820 + k * 40, 1262, 26, "#ffd27a", 0.7),
                        C(820 + k * 40, 1262, 5, "#ffd27a", st="none")]
        else:
            # The open door behind, a trail of footprints out to the far farmhouse light.
            out += [glow(900, 1255, 70, "#ffd27a", 0.7),
                    R(880, 1236, 40, 28, "#5b4636", st="none"),
                    PG([(874, 1238), (900, 1218), (926, 1238)], "#5b4636", st="none"),
                    R(893, 1244, 12, 12, "#ffd27a", st="none"),
                    place_at(250, 1580, 0.9, 540, 560, front_door)]
            for k in range(12):
                t = k / 11.0
                fx = 400 + (860 - 400) * t + 60 * math.sin(t * 3.0)
                fy = 1840 - (1840 - 1290) * t
                sc = 1.0 - 0.8 * t
                side = 14 * sc * (1 if k % 2 else -1)
                out.append(E(fx + side, fy, 16 * sc, 26 * sc, "#b9c6d0", st="none"))
    return out


def write_ui(art):
    ui = os.path.join(art, "ui")
    items = [
        ("slot.svg", 200, 200, ui_slot), ("slot_selected.svg", 200, 200, ui_slot_selected),
        ("arrow_left.svg", 124, 220, lambda: ui_arrow("left")),
        ("arrow_right.svg", 124, 220, lambda: ui_arrow("right")),
        ("arrow_back.svg", BACK[2], BACK[3], lambda: ui_arrow("back", BACK[2], BACK[3])),
        ("arrow_up.svg", UP[2], UP[3], lambda: ui_arrow("up", UP[2], UP[3])),
        ("nav_left.svg", LEFT[2], LEFT[3], lambda: ui_arrow("left", LEFT[2], LEFT[3])),
        ("nav_right.svg", RIGHT[2], RIGHT[3], lambda: ui_arrow("right", RIGHT[2], RIGHT[3])),
        ("button_menu.svg", 140, 140, lambda: ui_round(icon_menu)),
        ("button_hint.svg", 140, 140, lambda: ui_round(icon_hint)),
        ("button_howto.svg", 140, 140, lambda: ui_round(icon_howto)),
        ("button_close.svg", CLOSE[2], CLOSE[3],
         lambda: ui_round(icon_close, CLOSE[2], "#7a3b2e")),
        ("button_look.svg", 120, 120, lambda: ui_round(icon_look, 120)),
        ("icon_save.svg", 140, 140, lambda: ui_round(icon_save)),
        ("icon_music_on.svg", 140, 140, lambda: ui_round(icon_music)),
        ("icon_music_off.svg", 140, 140, lambda: ui_round(lambda: icon_music(False))),
        ("icon_video.svg", 140, 140, lambda: ui_round(icon_video)),
        ("icon_forum.svg", 140, 140, lambda: ui_round(icon_forum)),
        ("icon_follow.svg", 140, 140, lambda: ui_round(icon_follow)),
        ("icon_games.svg", 140, 140, lambda: ui_round(icon_games)),
        ("icon_share.svg", 140, 140, lambda: ui_round(icon_share)),
        ("icon_title.svg", 140, 140, lambda: ui_round(icon_title)),
        ("icon_offline.svg", 140, 140, lambda: ui_round(icon_offline, 140, "#7a3b2e")),
        ("button_brass.svg", 620, 150, lambda: ui_button(620, 150, BRASS_D)),
        ("button_teal.svg", 620, 150, lambda: ui_button(620, 150, TEAL)),
        ("button_plum.svg", 620, 150, lambda: ui_button(620, 150, "#7a4b6b")),
        ("button_small.svg", 300, 130, lambda: ui_button(300, 130, TEAL)),
        ("button_small_brass.svg", 300, 130, lambda: ui_button(300, 130, BRASS_D)),
        ("window_panel.svg", 960, 1400, lambda: ui_panel(960, 1400)),
        ("dialog_panel.svg", 900, 620, lambda: ui_panel(900, 620)),
        ("topbar.svg", 1080, 140, ui_topbar), ("inventory_bar.svg", 1080, 440, ui_inventory_bar),
        ("slider_track.svg", 600, 60, ui_slider_track), ("slider_knob.svg", 80, 80, ui_slider_knob),
        ("lock_answer.svg", 220, 150, ui_answer),
        ("wall_dot.svg", 40, 40, lambda: ui_wall_dot(False)),
        ("wall_dot_on.svg", 40, 40, lambda: ui_wall_dot(True)),
        ("title_bg.svg", 1080, 1920, lambda: full_background("title")),
        ("ending1_bg.svg", 1080, 1920, lambda: full_background("ending1")),
        ("ending2_bg.svg", 1080, 1920, lambda: full_background("ending2")),
    ]
    for d in range(10):
        items.append(("dial_%d.svg" % d, DIAL_W, DIAL_H, (lambda k: lambda: ui_dial(k))(d)))
    for name, w, h, painter in items:
        draw_file(os.path.join(ui, name), w, h, painter)


def closeups_tsv():
    rows = ["# One row per control of an item close-up (the PanelItems strip), as in views.tsv. "
            "Close-up ITEMa_b is art/items/closeup_a_b.svg.",
            "closeup\tkind\toperation\tx\ty\tw\th"]
    for name in sorted(CLOSEUPS, key=lambda n: tuple(int(v) for v in n[4:].split("_"))):
        for c in CLOSEUPS[name][1]:
            rows.append("%s\t%s\t%s\t%d\t%d\t%d\t%d" % ((name, c["kind"], c["op"]) +
                                                        panel_rect(c["rect"])))
    return "\n".join(rows) + "\n"


def overlay_table():
    rows = ["| Object | Its overlays draw | Follows | Views |", "|---|---|---|---|"]
    for obj in sorted(STATE_VIEWS):
        entries = STATE_VIEWS[obj]
        first = entries[0][1]
        views = ", ".join(str(n) for n, _ in sorted(entries, key=lambda e: e[0]))
        draws = "; ".join(dict.fromkeys(st.draws for _, st in entries))
        pictures = sorted({st.stem for _, st in entries})
        rows.append("| `%s` | %s (`%s`) | %s | %s |" % (
            obj, draws, "`, `".join(p + "_vNNN.svg" for p in pictures), first.role, views))
    return "\n".join(rows)


def closeup_table():
    rows = ["| Close-up | Shows | Controls |", "|---|---|---|"]
    for name in sorted(CLOSEUPS, key=lambda n: tuple(int(v) for v in n[4:].split("_"))):
        _, controls, note = CLOSEUPS[name]
        parts = ["%s %s" % (c["kind"], c["op"].split(".", 1)[1]) for c in controls
                 if c["kind"] != "close"]
        rows.append("| %s | %s | %s |" % (name, note, "; ".join(parts) or "close only"))
    return "\n".join(rows)


def update_marked(path, marker, table):
    if not os.path.exists(path):
        return
    text = open(path, encoding="utf-8").read()
    a, b = "<!-- %s:begin -->" % marker, "<!-- %s:end -->" % marker
    if a not in text or b not in text:
        return
    head, rest = text.split(a, 1)
    _, tail = rest.split(b, 1)
    write(path, head + a + "\n" + table + "\n" + b + tail)


def main(argv):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "content")
    art = os.path.join(out, "art")
    build_views()
    build_closeups()
    problems = check_views() + check_walkthrough()
    if len(CLOSEUPS) != 41:
        problems.append("%d close-ups, not 41" % len(CLOSEUPS))
    pictures, more = draw_views()
    problems += more
    items, more = draw_items()
    problems += more
    if problems:
        for p in problems:
            print("make_art: " + p, file=sys.stderr)
        return 1
    pictures.update(items)
    # the room's pictures are all drawn here: whatever else lies in their folder is left over
    # from an earlier run
    room = os.path.join(art, "room")
    if os.path.isdir(room):
        for f in os.listdir(room):
            if f.endswith(".svg") and "room/" + f not in pictures:
                os.remove(os.path.join(room, f))
    for name, text in sorted(pictures.items()):
        write(os.path.join(art, name), text)
    write_ui(art)
    if len(argv) <= 1:
        docs = os.path.join(root, "docs")
        write(os.path.join(docs, "views.tsv"), views_tsv())
        write(os.path.join(docs, "overlays.tsv"), overlays_tsv())
        write(os.path.join(docs, "closeups.tsv"), closeups_tsv())
        design = os.path.join(docs, "design.md")
        update_marked(design, "views", design_table())
        update_marked(design, "overlays", overlay_table())
        update_marked(design, "closeups", closeup_table())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
