#!/usr/bin/env python3
"""Draws every picture of the winter glasshouse: the 210 room views, the overlays that the
room shows and hides, the 41 item close-ups, the item icons and the interface pieces.

Everything is plain SVG that the game's rasteriser reads (shapes, paths, gradients and
transforms; no text elements, so every clue is drawn with the stroke digits below). The
output is deterministic: running the tool again rewrites the same bytes.

It also writes the map of the rooms that the scene is built from, from the same data that
places the drawings, so a hotspot always sits on what it shows:
    docs/views.tsv       one row per control: view, kind, operation, rectangle
    docs/overlays.tsv    one row per overlay picture: name, view, rectangle
    docs/design.md       the view table between its two marker lines

    python3 tools/make_art.py            # into content/art/ and docs/
    python3 tools/make_art.py OUT_DIR    # pictures under OUT_DIR/art/ instead (docs untouched)
"""
import math
import os
import random
import sys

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


def lw(m=1.0):
    """An outline width of m times the usual, in the current local units."""
    s = _scale[-1]
    return m * OUTW * math.sqrt(s) / s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fm(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def _style(fill, st, sw, op):
    if st is None:
        st = OUT
    a = {"fill": fill}
    if st != "none":
        a["stroke"] = st
        a["stroke_width"] = sw if sw is not None else lw()
        a["stroke_linejoin"] = "round"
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


def L(x1, y1, x2, y2, color=OUT, w=None, op=None, cap="round"):
    return "<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=color,
                                 stroke_width=w if w is not None else lw(),
                                 stroke_linecap=cap, opacity=op)


def PL(points, color=OUT, w=None, op=None, fill="none"):
    return '<polyline points="%s" %s/>' % (pts(points), attrs(
        fill=fill, stroke=color, stroke_width=w if w is not None else lw(),
        stroke_linecap="round", stroke_linejoin="round", opacity=op))


def S(d, color=OUT, w=None, op=None):
    """A stroked path with no fill."""
    return '<path d="%s" %s/>' % (d, attrs(fill="none", stroke=color,
                                           stroke_width=w if w is not None else lw(),
                                           stroke_linecap="round", stroke_linejoin="round",
                                           opacity=op))


def G(body, tf=None, op=None):
    body = flat(body)
    a = attrs(transform=tf, opacity=op)
    return "<g %s>%s</g>" % (a, body) if a else "<g>%s</g>" % body


def place(x, y, s, fn, *args, **kw):
    """Draws fn(*args) in its own units at (x, y), scaled by s."""
    _scale.append(_scale[-1] * s)
    try:
        body = fn(*args, **kw)
    finally:
        _scale.pop()
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (fm(x), fm(y), repr_s(s),
                                                                 flat(body))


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
            '%s%s</svg>\n' % (w, h, w, h, D.render(), body))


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
    for _ in range(40):
        x, y = rnd.random() * W, rnd.random() * 560
        out.append(C(x, y, 1.5 + rnd.random() * 2.5, "#e9efff", st="none",
                     op=0.5 + rnd.random() * 0.5))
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
    for j, y in enumerate(range(880, 1120, 60)):
        for i, x in enumerate(range(0, W, 90)):
            if (i + j) % 2:
                out.append(R(x, y, 90, 60, "#928d7f", st="none"))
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
        while x < W:
            w = 110 + int(rnd.random() * 90)
            shade = [STONE, STONE_L, "#6a5f57", "#7d7268"][int(rnd.random() * 4)]
            out.append(R(x + 4, y + 4, w - 8, h - 8, shade, rx=14, st=STONE_D, sw=lw(0.8)))
            x += w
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
    out += [R(hx - 16, hy - 40, 32, 80, BRASS_D, rx=8),
            C(hx, hy + 18, 24, "none", st=BRASS, sw=lw(2.6)), C(hx, hy - 16, 7, OUT, st="none")]
    for by in (y + 222, y + h - 196):
        out += [R(x + w - 118, by, 90, 20, IRON_L, rx=4), R(x + w - 96, by - 10, 14, 40, IRON,
                                                           rx=3)]
    out.append(R(x - 34, y + h, w + 68, 16, WOOD_DD))
    return out


def door_ice():
    """Kesi4: the ice that seals the front door until the glasshouse is warm."""
    x, y, w, h = 390, 250, 300, 630
    out = []
    for i in range(12):
        ix = x - 14 + i * 28
        ln = 30 + (i * 37) % 50
        out.append(PG([(ix, y - 26), (ix + 22, y - 26), (ix + 10, y - 26 + ln)], ICE,
                      sw=lw(0.7)))
    for (cx, cy, rx, ry) in ((x + w - 52, y + 330, 70, 90), (x + w - 70, y + 232, 80, 40),
                             (x + w - 70, y + h - 186, 80, 40), (x + 60, y + h - 40, 90, 40),
                             (x + 200, y + h - 30, 110, 36), (x + 30, y + 300, 40, 120)):
        out.append(E(cx, cy, rx, ry, FROST, sw=lw(0.8), op=0.88))
        for k in range(4):
            a = k * 0.8
            out.append(S("M%s %s l%s %s" % (fm(cx), fm(cy), fm(rx * 0.7 * math.cos(a)),
                                           fm(ry * 0.7 * math.sin(a))), "#9cc8e4", lw(0.8)))
    out.append(R(x - 10, y + h - 10, w + 20, 24, ICE, rx=8, sw=lw(0.8), op=0.9))
    return out


def door_thaw():
    """Drips where the ice was."""
    x, y, w, h = 390, 250, 300, 630
    out = []
    for i, (dx, dy) in enumerate(((w - 52, 380), (w - 80, 260), (w - 60, h - 160), (40, h - 20),
                                  (160, h - 10), (250, 40))):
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
    for (fx, fy) in ((x + 6, y + 6), (x + w - 6, y + 6), (x + 6, y + h - 6), (x + w - 6, y + h - 6)):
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
    return [R(724, 500, 44, 70, CREAM, rx=6), R(738, 516, 16, 26, IRON_L, rx=4)]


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


def frost_ferns(cx, cy, r, seed, color="#a9d2ea"):
    """Frost feathers growing from a point."""
    rnd = rng_for(seed)
    out = []
    for i in range(5):
        a = rnd.random() * 2 * math.pi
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
LOCKER = (140, 160, 260, 290)
LOCK2_SYMBOLS = ["red", "yellow", "blue", "white"]


def locker(open_=False, lantern=True):
    x, y, w, h = LOCKER
    col, col_d = "#6f8f86", "#55736b"
    out = [R(x - 8, y - 8, w + 16, h + 16, col_d, rx=10)]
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
    out += [R(x, y, w, h, "#2d3a37", rx=8), R(x + 10, y + 150, w - 20, 12, "#7a968e", sw=lw(0.8))]
    if lantern:
        out.append(place(x + w / 2, y + 100, 0.55, item_lantern_shape))
    out += [R(x + 40, y + 190, 70, 40, "#8c7b5e", rx=4), R(x + 130, y + 170, 90, 60, "#b8a27a",
                                                           rx=4)]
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
    out = [R(x, y + 20, w, h - 20, WOOD), L(x, y + 44, x + w, y + 44, WOOD_D, lw(0.6)),
           sym("leaf", x + 60, y + 62, 26), sym("red", x + 110, y + 62, 24),
           sym("blue", x + 160, y + 62, 24)]
    if lid_open:
        out += [R(x + 8, y + 22, w - 210, 18, "#3b2417", st="none")]
        if crank:
            out += [L(x + 24, y + 30, x + 86, y + 30, IRON, lw(2.2)),
                    R(x + 80, y + 24, 12, 12, IRON_D, sw=lw(0.6)),
                    R(x + 14, y + 24, 16, 12, "#c98b4e", rx=4, sw=lw(0.6))]
        out += [R(x + 200, y + 6, w + 10 - 200 + 200 - 200 + 200, 20, WOOD_L, rx=4)]
        out.append(C(x + 200 + w - 8, y + 16, 7, BRASS, sw=lw(0.6)))
    else:
        out += [R(x - 4, y + 6, w + 8, 20, WOOD_L, rx=4), L(x, y + 16, x + w - 40, y + 16,
                                                           WOOD_D, lw(0.6)),
                C(x + w - 18, y + 16, 7, BRASS, sw=lw(0.6))]
        if key_in_groove:
            out.append(place(x + 70, y + 12, 0.22, item_winding_key_shape, -8))
    return out


MUSICBOX = (620, 500, 180, 120)


def music_box(wound=False):
    x, y, w, h = MUSICBOX
    out = [R(x, y + 40, w, h - 40, "#8d4f3c", rx=6),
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


def wall_east(key_in_groove=True, lid_open=False, crank=True, locker_open=False, lantern=True,
              wound=False):
    return (pot_backdrop("e") + locker(locker_open, lantern) + tool_rack() + shelf_east() +
            workbench() + seed_box(key_in_groove, lid_open, crank) + music_box(wound) +
            frozen_pots() + soil_sack())


# ---------------------------------------------------------------------------------------------
# The ten items, each drawn centred on (0, 0) within about 180 x 180
# ---------------------------------------------------------------------------------------------
def item_brass_key_shape(tag=True):
    out = []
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
    return [C(-52, 0, 36, blue, op=0.92), C(-52, 0, 14, "#e6f0ff"),
            PG(star_points(-52, 0, 12, 5), blue_l, sw=lw(0.6)),
            R(-18, -9, 104, 18, blue, rx=5, op=0.92), R(56, 9, 12, 28, blue, op=0.92),
            R(74, 9, 12, 20, blue, op=0.92), R(38, 9, 10, 14, blue, op=0.92),
            L(-12, -3, 80, -3, WHITE, lw(1), op=0.7),
            P("M-76 -14 C-70 -28 -54 -34 -42 -30", "none", st=WHITE, sw=lw(1.2))]


def item_magnifier_shape():
    lens = D.radial([(0, "#f2fbff"), (1, "#a8d4ec")])
    return [L(36, 36, 88, 88, WOOD_D, lw(5.5)), L(36, 36, 88, 88, WOOD, lw(3.5)),
            C(-10, -10, 64, BRASS), C(-10, -10, 52, lens),
            P("M-44 -24 C-40 -44 -24 -56 -6 -56", "none", st=WHITE, sw=lw(2)),
            place(74, 74, 0.16, sym_leaf)]


def item_winding_key_shape(angle=0):
    body = [R(-6, -10, 70, 20, BRASS, rx=4), R(56, -14, 24, 28, BRASS_D, rx=3),
            R(64, -6, 10, 12, OUT, st="none"),
            P("M-6 0 C-30 -60 -80 -70 -86 -30 C-90 -6 -50 0 -6 0 Z", BRASS),
            P("M-6 0 C-30 60 -80 70 -86 30 C-90 6 -50 0 -6 0 Z", BRASS),
            C(-6, 0, 10, BRASS_D), place(-50, -28, 0.2, sym_rose), place(-50, 28, 0.2, sym_rose)]
    return rot(angle, 0, 0, body)


def item_lantern_shape(lit=True):
    out = [S("M-30 -96 C-30 -130 30 -130 30 -96", IRON_D, lw(2.2)),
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
    out = [R(-80, -12, 130, 24, silver, rx=5), R(-92, -8, 16, 16, silver_d, rx=3)]
    for i in range(5):
        out.append(L(-90 + i * 3, -8, -90 + i * 3, 8, OUT, lw(0.6)))
    out += [PG([(10, 12), (24, 12), (24, 40), (34, 40), (34, 12), (50, 12), (50, 30), (10, 30)],
               silver), L(-74, -4, 44, -4, WHITE, lw(1), op=0.7)]
    return out


def item_key_bow_shape():
    silver, silver_d = "#c7ced6", "#8e98a3"
    return [C(-20, 0, 50, silver), C(-20, 0, 30, "#2f3a55"),
            PG(star_points(-20, 0, 24, 10), YELLOW, sw=lw(0.8)),
            R(28, -14, 50, 28, silver_d, rx=6), C(78, 0, 10, OUT, st="none")]


def item_crank_shape():
    return [R(-86, -12, 20, 24, IRON_D, sw=lw(0.8)), R(-70, -8, 120, 16, IRON, rx=4),
            R(40, -8, 16, 60, IRON, rx=4), R(30, 48, 36, 60, "#c98b4e", rx=14),
            L(-60, -3, 40, -3, IRON_L, lw(1))]


def item_coal_sack_shape():
    return [P("M-70 90 L-60 -40 C-70 -60 -50 -80 -20 -70 L20 -70 C50 -80 70 -60 60 -40 L70 90 Z",
              "#8c7654"),
            S("M-46 -64 C-20 -48 20 -48 46 -64", "#5f4d33", lw(1.4)),
            L(-36, -72, 36, -72, "#c9b28a", lw(2.6)),
            C(-20, -84, 14, COAL), C(6, -88, 12, COAL), C(26, -80, 10, COAL),
            place(0, 20, 0.6, sym_flame)]


def item_journal_key_shape():
    return [place(-40, 0, 0.8, item_key_bow_shape), place(64, 0, 0.8, item_key_blade_shape)]


def item_journal_shape(locked=True):
    out = [R(-86, -100, 172, 200, "#315a7a", rx=10), R(-86, -100, 22, 200, "#24455f", rx=6),
           R(-58, -88, 132, 176, "none", rx=8, st="#6f97b8", sw=lw(0.8)),
           place(6, -30, 0.55, sym_starbell), R(82, -96, 6, 192, CREAM, st="none")]
    if locked:
        out += [R(60, -20, 44, 48, BRASS), PG(star_points(82, 4, 14, 6), OUT, st="none")]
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
def rolltop_desk(state="closed", mug=True):
    """state: closed, opening (the brass key in the lock, the roll-top just up), open."""
    out = [R(130, 640, 400, 240, WOOD), R(146, 880, 24, 0, WOOD_D)]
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
        out += [R(316, 596, 28, 22, BRASS, rx=4, sw=lw(0.7)), C(330, 604, 3.5, OUT, st="none"),
                R(328, 604, 4, 9, OUT, st="none")]
    else:
        out += [P("M156 470 C156 440 210 420 262 420 L398 420 C456 420 504 444 504 470 Z",
                  WOOD_L), R(156, 470, 348, 150, "#4c2f1d", st="none")]
        for k in range(4):
            out.append(L(160, 430 + k * 10, 500, 430 + k * 10, WOOD_D, lw(0.5)))
        for i in range(5):
            out.append(R(166 + i * 66, 480, 60, 60, "#5e3b25", sw=lw(0.7)))
            if i in (0, 3):
                out.append(R(176 + i * 66, 494, 40, 40, PAPER, sw=lw(0.5)))
            if i == 1:
                out.append(R(176 + i * 66, 500, 12, 34, RED, sw=lw(0.4)))
                out.append(R(190 + i * 66, 504, 12, 30, BLUE, sw=lw(0.4)))
        out += [R(270, 556, 120, 52, WOOD_L, rx=4), C(330, 582, 7, BRASS, sw=lw(0.6))]
        if state == "opening":
            out += [R(316, 596, 28, 22, BRASS, rx=4, sw=lw(0.7)),
                    place(330, 612, 0.3, item_brass_key_shape, False)]
    out += [R(120, 618, 420, 26, WOOD_L)]
    if mug:
        out += [R(470, 576, 40, 44, "#e6e1d3", rx=6), S("M510 586 C526 586 526 606 510 606",
                                                         "#e6e1d3", lw(1.5))]
    out += [R(168, 598, 30, 22, INK, rx=6), L(194, 596, 214, 560, "#f0ead8", lw(1.2))]
    # books on top
    for i, (bw, bh, c) in enumerate(((22, 56, RED), (26, 64, TEAL), (20, 50, YELLOW),
                                     (28, 60, "#7a4b6b"), (24, 54, LEAF))):
        bx = 170 + sum((22, 26, 20, 28, 24)[:i]) + i * 2
        out.append(R(bx, 400 - bh, bw, bh, c, rx=2))
    return out


CABINET = (640, 300, 300, 580)
SEAL_DRAWER = (1, 3)  # column, row of the drawer Maren sealed


def cabinet_drawer_rect(col, row):
    x, y, w, h = CABINET
    return (x + 14 + col * 68, y + 60 + row * 84, 64, 78)


def seed_cabinet(sealed=True, drawer_out=False, blade=True):
    x, y, w, h = CABINET
    out = [R(x, y, w, h, WOOD_D, rx=6), R(x - 10, y - 20, w + 20, 30, WOOD, rx=6),
           sym("star", x + w / 2, y - 36, 34)]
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
                out += [blob(dx + dw - 2, dy + 40, 16, 20, "seal", RED, op=1, st=OUT),
                        PG(star_points(dx + dw - 2, dy + 40, 8, 3.5), "#f4b3a3", st="none")]
    if drawer_out:
        dx, dy, dw, dh = cabinet_drawer_rect(*SEAL_DRAWER)
        out += [PG([(dx - 10, dy + 40), (dx + dw + 10, dy + 40), (dx + dw + 24, dy + 110),
                    (dx - 24, dy + 110)], "#5a3a24"),
                R(dx - 24, dy + 110, dw + 48, 40, WOOD_L, sw=lw(0.8)),
                C(dx + dw / 2, dy + 130, 6, BRASS, sw=lw(0.5))]
        if blade:
            out.append(place(dx + dw / 2, dy + 80, 0.32, item_key_blade_shape))
    return out


def wall_note(x=200, y=150, w=220, h=210):
    out = [R(x, y, w, h, PAPER, sw=lw(0.8)), C(x + w / 2, y + 10, 7, RED, sw=lw(0.5))]
    rnd = rng_for("scribble")
    for k in range(5):
        pts_ = [(x + 16 + rnd.random() * 30, y + 30 + k * 34)]
        for i in range(7):
            pts_.append((x + 30 + i * 26, y + 24 + k * 34 + rnd.random() * 26))
        out.append(PL(pts_, RED, lw(1.1)))
    return out


WEATHERBOX = (690, 80, 220, 190)
LOCK1_SYMBOLS = ["thermo", "drop", "wind"]


def weather_box(open_=False, key=True):
    x, y, w, h = WEATHERBOX
    out = [R(x, y, w, h, WOOD, rx=8)]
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
    if key:
        out += [S("M%d %d L%d %d" % (x + w / 2, y + 44, x + w / 2, y + 70), "#b89b6d", lw(1)),
                place(x + w / 2, y + 110, 0.45, lambda: rot(90, 0, 0, item_brass_key_shape(False)))]
    return out


def framed_photo():
    x, y, w, h = 470, 170, 130, 160
    return [R(x, y, w, h, BRASS_D, rx=4), R(x + 12, y + 12, w - 24, h - 24, "#d9cbb0"),
            C(x + 50, y + 62, 16, "#e2b48c"), P("M%d %d C%d %d %d %d %d %d Z" % (
                x + 26, y + h - 14, x + 26, y + 84, x + 74, y + 84, x + 74, y + h - 14), TEAL),
            P("M%d %d C%d %d %d %d %d %d" % (x + 36, y + 56, x + 40, y + 36, x + 64, y + 36,
                                             x + 66, y + 58), "none", st="#6b4430", sw=lw(2)),
            place(x + 96, y + 96, 0.36, sym_starbell, True)]


def waste_basket():
    return [PG([(552, 790), (632, 790), (622, 880), (562, 880)], "#b58a55"),
            C(578, 784, 14, PAPER, sw=lw(0.6)), C(604, 780, 12, PAPER, sw=lw(0.6))]


def wall_south(desk_state="closed", sealed=True, drawer_out=False, blade=True,
               wb_open=False, wb_key=True):
    return (pot_backdrop("s") + wall_note() + framed_photo() + weather_box(wb_open, wb_key) +
            rolltop_desk(desk_state) + seed_cabinet(sealed, drawer_out, blade) + waste_basket())


# --- west wall: the arch to the glass hall, the sink, the hatch and the trapdoor --------------
def arch_opening():
    out = [P("M330 880 L330 320 C330 170 630 170 630 320 L630 880 Z", WOOD_DD)]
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
        out.append(P("M0 -90 Q%s %s %s %s" % (fm(50 * math.cos(r)), fm(-90 + 40 * math.sin(r)),
                                              fm(80 * math.cos(r)), fm(-90 + 70 * math.sin(r) + 30)),
                     "none", st=LEAF, sw=lw(3)))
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
    return [R(776, 722, 160, 150, WOOD_DD, rx=6), R(790, 736, 132, 126, "#0d0a0e", rx=4),
            PG([(790, 736), (748, 752), (748, 874), (790, 862)], WOOD)]


def firewood_crate():
    return [R(650, 790, 110, 90, WOOD_L), L(650, 820, 760, 820, WOOD_D, lw(0.7)),
            L(650, 850, 760, 850, WOOD_D, lw(0.7)), E(680, 794, 12, 6, WOOD_D, st="none")]


TRAPDOOR = (400, 930, 300, 130)


def trapdoor(open_=False):
    """On the floor, seen from the west wall."""
    x, y, w, h = TRAPDOOR
    if open_:
        return [PG([(x, y), (x + w, y), (x + w + 20, y + h), (x - 20, y + h)], "#0e0a0c"),
                PG([(x + 40, y + 20), (x + w - 40, y + 20), (x + w - 30, y + 40), (x + 30, y + 40)],
                   "#4a3324"),
                PG([(x + 30, y + 60), (x + w - 30, y + 60), (x + w - 20, y + 82), (x + 20, y + 82)],
                   "#4a3324"),
                PG([(x, y), (x + w, y), (x + w - 30, y - 150), (x + 30, y - 150)], WOOD)]
    return [PG([(x, y), (x + w, y), (x + w + 20, y + h), (x - 20, y + h)], WOOD),
            L(x + w / 3, y, x + w / 3 - 7, y + h, WOOD_D, lw(0.7)),
            L(x + 2 * w / 3, y, x + 2 * w / 3 + 7, y + h, WOOD_D, lw(0.7)),
            E(x + w / 2 - 60, y + h / 2, 24, 12, "none", st=IRON_D, sw=lw(2)),
            R(x + w / 2 + 20, y + 40, 50, 16, IRON_L, sw=lw(0.6)),
            place(x + w / 2 + 46, y + 74, 0.5, sym_padlock)]


def rug():
    return [E(240, 1000, 150, 56, "#7a4b6b"), E(240, 1000, 120, 40, "none", st="#c9a06a",
                                                sw=lw(1)),
            E(240, 1000, 60, 18, "#c9a06a", sw=lw(0.6))]


def wall_west(trap_open=False):
    return (pot_backdrop("w") + arch_opening() + sink() + calendar() + crawl_hatch() +
            firewood_crate() + rug() + trapdoor(trap_open))


def floor_view(trap_open=False):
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
        out += [R(x, y, w, h, WOOD, sw=lw(1.2)), L(x + w / 3, y, x + w / 3, y + h, WOOD_D, lw(0.8)),
                L(x + 2 * w / 3, y, x + 2 * w / 3, y + h, WOOD_D, lw(0.8)),
                C(x + 100, y + h / 2, 34, "none", st=IRON_D, sw=lw(3)),
                R(x + 230, y + 170, 90, 30, IRON_L, sw=lw(0.8)),
                place(x + 290, y + 240, 0.9, sym_padlock)]
    out.append(glow(540, 200, 500, GLOW, 0.2))
    return out


def trap_open_top(x, y, w, h):
    out = [R(x, y, w, h, "#0c090b", sw=lw(1.2))]
    for k in range(4):
        sy = y + 40 + k * 90
        out.append(R(x + 40 + k * 8, sy, w - 80 - k * 16, 36, "#4a3324", sw=lw(0.8), op=1 - k * 0.2))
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
           C(x + 430, y + 110, 46, "#f7e7a6", st="none"), glow(x + 430, y + 110, 120, "#f7e7a6", 0.35)]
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
            frost_ferns(x + 10, y + h - 10, w * 0.8, seed + "a"),
            frost_ferns(x + w - 10, y + 20, w * 0.6, seed + "b"),
            R(x, y, w, h, "none", st="#b4d6ea", sw=lw(0.6))]


POND = (540, 975, 330, 95)


def pond(thawed=True):
    cx, cy, rx, ry = POND
    out = [E(cx, cy, rx + 24, ry + 20, STONE_L), E(cx, cy, rx, ry, "#1d3a5c" if thawed else ICE)]
    if thawed:
        for k in range(3):
            out.append(E(cx + 40, cy + 10, 60 + k * 50, 14 + k * 12, "none", st="#4f7fae",
                         sw=lw(0.8), op=0.7 - k * 0.2))
        for (px, py) in ((cx - 210, cy + 10), (cx + 200, cy - 20), (cx - 120, cy + 50)):
            out.append(P("M%s %s a34 18 0 1 1 1 0 L%s %s Z" % (fm(px + 20), fm(py), fm(px),
                                                                 fm(py)), LEAF))
        out.append(place(cx + 40, cy - 40, 0.9, starbell_bud, True))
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
    out = [R(x - 40, y - 70, 80, 70, "#e6e1d3", rx=8), L(x, y - 70, x + 10, y - 250, LEAF_D, lw(1.2))]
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


def wall_bigwindow(frozen=False):
    out = glass_backdrop("b1", bars=True) + big_window() + heating_pipes() + fern_pot() + orchid() + \
        pond(True) + frog_statue()
    return out


def hall_ice():
    """Kesi3: frost on the big window and ice over the pond, until the stove warms the hall."""
    cx, cy, rx, ry = POND
    return window_frost() + [E(cx, cy, rx + 2, ry + 2, ICE, sw=lw(1)),
                             place(cx + 40, cy + 10, 0.55, starbell_bud, False, op=0.45),
                             S("M%d %d l60 20 l40 -16 l60 24" % (cx - 220, cy - 10), "#8fb8d6",
                               lw(1)),
                             S("M%d %d l50 -18 l44 12" % (cx + 60, cy + 40), "#8fb8d6", lw(1)),
                             E(cx - 120, cy - 30, 60, 12, WHITE, st="none", op=0.5)]


# --- the stove wall -------------------------------------------------------------------------
def stove(hopper_full=True, burning=False, damper_open=False):
    out = [R(462, 0, 36, 340, IRON_D), R(456, 120, 48, 16, IRON, sw=lw(0.7)),
           R(360, 430, 240, 420, "#3f4650", rx=14), R(348, 420, 264, 30, IRON, rx=8),
           R(372, 842, 30, 38, IRON_D), R(558, 842, 30, 38, IRON_D),
           PG([(390, 330), (570, 330), (540, 424), (420, 424)], IRON)]
    if hopper_full:
        out += [C(430 + k * 26, 334 - (k % 2) * 6, 16, COAL, sw=lw(0.5)) for k in range(5)]
    else:
        out.append(PG([(400, 334), (560, 334), (548, 346), (412, 346)], "#1a1a1f", st="none"))
    out.append(R(384, 320, 192, 20, IRON_L, rx=6))
    out += firebox(burning)
    out += [R(400, 740, 160, 60, IRON_D, rx=6)]
    for k in range(5):
        out.append(L(414 + k * 32, 752, 414 + k * 32, 788, "#222", lw(1)))
    a = -30 if damper_open else 30
    out += [C(612, 520, 14, IRON_L), rot(a, 612, 520, [R(606, 520, 12, 90, IRON_L, rx=6),
                                                       C(612, 612, 14, RED)])]
    return out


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
    """Kesi1: the dark, cold firebox, until the stove is lit."""
    return [R(436, 560, 88, 80, "#15131a", rx=8)] + \
        [L(440 + k * 26, 560, 440 + k * 26, 640, IRON, lw(0.8)) for k in range(4)]


def hopper_empty():
    """Kesi6: the empty hopper, until coal goes in."""
    return [PG([(390, 330), (570, 330), (540, 424), (420, 424)], IRON),
            PG([(400, 334), (560, 334), (548, 346), (412, 346)], "#1a1a1f", st="none"),
            R(384, 320, 192, 20, IRON_L, rx=6)]


CABINET3 = (700, 400, 200, 400)


def iron_cabinet(frozen=False, burner_lit=False, open_=False, lever_down=False, meters=False):
    x, y, w, h = CABINET3
    green, green_d = "#5d7a6e", "#43594f"
    out = [R(x - 6, y - 6, w + 12, h + 12, green_d, rx=8)]
    if open_:
        out += [R(x, y, w, h, "#20262a", rx=6), R(x + 14, y + 20, w - 28, 130, "#2b3338", rx=6)]
        for i in range(3):
            mx = x + 42 + i * 58
            out += [C(mx, y + 70, 24, CREAM if meters else "#6d7473", sw=lw(0.8)),
                    L(mx, y + 70, mx + 14 * math.cos(math.radians(-160 + 50 * i)),
                      y + 70 + 14 * math.sin(math.radians(-160 + 50 * i)), OUT, lw(0.8))]
            if meters:
                out.append(glow(mx, y + 70, 40, GLOW, 0.4))
        out += [R(x + 70, y + 190, 60, 140, IRON_D, rx=6)]
        ly = y + 300 if lever_down else y + 190
        out += [L(x + 100, y + 260, x + 100, ly, IRON_L, lw(3)), C(x + 100, ly, 18, RED)]
        out.append(PG([(x + w, y), (x + w + 60, y + 30), (x + w + 60, y + h - 30), (x + w, y + h)],
                      green))
    else:
        out += [R(x, y, w, h, green, rx=6), R(x + 40, y + 40, 120, 100, "#24313a", rx=6),
                L(x + 100, y + 120, x + 100, y + 70, IRON_L, lw(2)), C(x + 100, y + 66, 10, RED),
                R(x + 40, y + 40, 120, 100, "none", st=OUT, sw=lw(1)),
                L(x + 50, y + 50, x + 80, y + 80, WHITE, lw(0.8), op=0.4),
                sym("snow", x + 100, y + 190, 60),
                R(x + 24, y + 240, 152, 70, BRASS, rx=8)]
        for i in range(4):
            out.append(R(x + 36 + i * 35, y + 250, 26, 50, CREAM, rx=3, sw=lw(0.6)))
        out.append(C(x + 178, y + 330, 8, IRON_L))
    out += [R(x + 50, y + h + 6, 100, 20, IRON_D, rx=4), R(x + 84, y + h + 26, 32, 44, IRON, rx=4),
            R(x + 60, y + h + 66, 80, 12, IRON_D, rx=4)]
    if burner_lit:
        out += [glow(x + 100, y + h + 30, 60, "#7fb7ff", 0.6),
                P("M%d %d c-10 -10 -8 -24 0 -34 c8 10 10 24 0 34 z" % (x + 100, y + h + 26),
                  "#7fb7ff", sw=lw(0.6))]
    if frozen and not open_:
        out += [blob(x + 60, y + 20, 60, 30, "cab1"), blob(x + 160, y + 270, 50, 60, "cab2"),
                blob(x + 40, y + 340, 46, 40, "cab3"), blob(x + 100, y + 275, 84, 40, "cab4")]
        for i in range(7):
            ix = x + 8 + i * 30
            out.append(PG([(ix, y - 6), (ix + 18, y - 6), (ix + 9, y + 30 + (i * 13) % 30)], ICE,
                          sw=lw(0.6)))
    if not frozen and not open_:
        out += [P("M%d %d c5 8 6 12 0 16 c-6 -4 -5 -8 0 -16 z" % (x + 40 + k * 40, y + h + 2),
                  "#8fc7ea", sw=lw(0.5)) for k in range(4)]
    return out


def kettle_shelf():
    return [R(110, 520, 220, 16, WOOD_D), R(160, 460, 100, 62, "#c06a3f", rx=30),
            R(196, 446, 28, 16, "#a85a34", rx=4), S("M160 480 C130 470 130 440 150 432", "#c06a3f",
                                                    lw(2.2)),
            S("M176 462 C180 420 240 420 246 462", IRON_D, lw(1.5))]


def coal_scuttle():
    return [P("M150 880 L160 800 L280 790 L296 880 Z", "#5b6168"), S("M170 800 C190 760 250 760 270 792",
                                                                    IRON_D, lw(1.6))]


def fire_tools():
    return [L(640, 700, 640, 870, IRON_D, lw(1.6)), L(668, 700, 668, 870, IRON_D, lw(1.6)),
            R(626, 866, 58, 14, IRON, rx=4), C(640, 696, 8, BRASS, sw=lw(0.5)),
            C(668, 696, 8, BRASS, sw=lw(0.5))]


def wall_stove(hopper_full=True):
    return (glass_backdrop("b2") + kettle_shelf() + coal_scuttle() + stove(hopper_full, False) +
            fire_tools() + iron_cabinet(False, False))


# --- the arch wall back to the potting room --------------------------------------------------
def plant_shelf(drawer_out=False, magnifier=True):
    x, y, w, h = 90, 280, 280, 600
    out = [R(x, y, 20, h, WOOD_D), R(x + w - 20, y, 20, h, WOOD_D)]
    for k, sy in enumerate((400, 580, 760)):
        out.append(R(x, sy, w, 18, WOOD))
        for i in range(3):
            px = x + 50 + i * 90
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
    dx, dy = x + 40, 800
    if drawer_out:
        out += [R(dx, dy, 200, 50, "#2a1a10"), PG([(dx - 10, dy + 10), (dx + 210, dy + 10),
                                                   (dx + 226, dy + 70), (dx - 26, dy + 70)],
                                                  "#5a3a24"),
                R(dx - 26, dy + 70, 252, 40, WOOD_L, sw=lw(0.8))]
        if magnifier:
            out.append(place(dx + 100, dy + 40, 0.32, item_magnifier_shape))
    else:
        out += [R(dx, dy, 200, 50, WOOD_L, rx=4), C(dx + 100, dy + 25, 7, BRASS, sw=lw(0.6))]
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
    out = [R(400, 160, 280, 720, "#98604a"), P("M430 880 L430 330 C430 200 650 200 650 330 "
                                               "L650 880 Z", "#2a1c14")]
    out += [P("M446 880 L446 336 C446 220 634 220 634 336 L634 880 Z", PLASTER_D),
            R(446, 700, 188, 180, WOOD, st="none"), R(446, 692, 188, 12, WOOD_L, st="none"),
            glow(540, 400, 200, GLOW, 0.4)]
    return out


def wall_arch():
    return (glass_backdrop("b3") + arch_back() + plant_shelf() + star_chart() + hose_reel() +
            watering_cans())


# --- the winch wall -------------------------------------------------------------------------
def winch(crank=False, turned=False):
    out = [L(205, 0, 205, 430, IRON_D, lw(2.4))]
    for y in range(10, 430, 22):
        out.append(E(205, y, 6, 10, "none", st=IRON_L, sw=lw(1)))
    out += [R(120, 360, 170, 280, "#6a6f78", rx=10), C(140, 380, 6, IRON_L), C(270, 380, 6, IRON_L),
            C(140, 620, 6, IRON_L), C(270, 620, 6, IRON_L),
            R(150, 430, 110, 90 if not turned else 100, "#8a5a3a", rx=14)]
    for k in range(4 if not turned else 7):
        out.append(L(152, 440 + k * 12, 258, 440 + k * 12, IRON_L, lw(1)))
    out += [R(258, 462, 34, 26, IRON_D, rx=4), R(268, 468, 14, 14, "#111", st="none")]
    if crank:
        a = 0 if not turned else 180
        out.append(rot(a, 290, 475, [R(286, 468, 80, 14, IRON, rx=4), R(352, 474, 14, 60, IRON,
                                                                           rx=4),
                                      R(346, 520, 26, 44, "#c98b4e", rx=10)]))
    out += [R(150, 560, 110, 50, CREAM, rx=6), sym("snow", 180, 585, 34)]
    out.append(PG([(214, 585), (234, 575 if turned else 595), (254, 585)], RED, sw=lw(0.6)))
    return out


def star_box(open_=False, inner_open=False, bow=True):
    x, y, w, h = 430, 520, 220, 160
    out = [R(480, 680, 120, 200, WOOD_D), R(460, 870, 160, 14, WOOD_DD), R(466, 672, 148, 16, WOOD)]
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
        out += [R(x + 24, y + 60, w - 48, 44, "#c44b66", rx=6, sw=lw(0.6)),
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
    out = []
    for k in range(4):
        out.append(PG([(310 - k * 2, 860 - k * 22), (400 + k * 2, 860 - k * 22),
                       (392, 880 - k * 22), (318, 880 - k * 22)], TERRA if k % 2 else TERRA_D,
                      sw=lw(0.7)))
    return out


def wall_winch(crank=False, turned=False):
    out = glass_backdrop("b4") + hanging_basket() + winch(crank, turned) + terracotta_stack() + \
        star_box() + big_palm()
    # a palm frond hangs in front of the winch's handle, so its state is only seen up close
    out.append(P("M120 300 Q260 360 380 520 Q300 420 120 330 Z", LEAF_D))
    return out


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
    out += [R(x - 20, y - 20, w + 40, h + 40, IRON_D, rx=6), R(x, y, w, h, "#0d1530"),
            C(x + 80, y + 70, 3, WHITE, st="none"), C(x + 200, y + 120, 2.5, WHITE, st="none"),
            C(x + 250, y + 60, 2, WHITE, st="none"),
            PG([(x, y), (x + w, y), (x + w + 30, y - 120), (x - 30, y - 120)], "#3c4a66",
               op=0.9),
            L(205, 1120, x + 40, y + h, IRON_L, lw(1.6))]
    out += [R(820, 760, 140, 24, WOOD_D, rx=6), E(890, 752, 50, 22, "#8a6b43"),
            E(890, 746, 34, 12, "#5f4d33", st="none")]
    return out


def vent_closed():
    """Kesi2: the roof vent shut under its snow."""
    x, y, w, h = VENT
    return [R(x - 20, y - 20, w + 40, h + 40, IRON_D, rx=6), R(x, y, w, h, "#4a5a78"),
            L(x, y + h / 2, x + w, y + h / 2, IRON_D, lw(1.4)),
            L(x + w / 2, y, x + w / 2, y + h, IRON_D, lw(1.4)),
            blob(x + w / 2, y + h / 2, w * 0.48, h * 0.45, "ventsnow", SNOW, op=0.95, st="#c9d8e6"),
            R(x - 24, y - 60, w + 48, 44, "#3c4a66", op=0.9)]
