"""Close views drawn for themselves: clues, locks and the scripted sequences."""
import math

from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.items import (
    item_blue_key_shape, item_coal_sack_shape, item_journal_key_shape, item_journal_shape,
    item_key_blade_shape, item_key_bow_shape
)
from art.places.potting_room import LOCK1_SYMBOLS, LOCK2_SYMBOLS, blob, frost_ferns
from art.places.glass_hall import (
    BIGWIN, LOCK4_SYMBOLS, METERS, big_window, frost_pane, glass_backdrop, heating_pipes,
    starbell_bud
)
from art.places.cellar import cellar_backdrop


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
