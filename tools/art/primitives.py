"""Drawing primitives every picture is made of: the panel's size, the palette, the shapes and
their outlines, marks, gradients, the stroke digits and the symbols the clues use."""
import math
import os
import random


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


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def draw_text(w, h, painter):
    """One picture's SVG text and the marks its drawing made."""
    global _marks
    # D is emptied rather than replaced: the drawing modules all hold this one object
    D.items = []
    _marks = []
    return svg(w, h, [painter()]), _marks


def draw_file(path, w, h, painter, bg=None):
    write(path, draw_text(w, h, painter)[0])
