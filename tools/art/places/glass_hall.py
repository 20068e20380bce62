"""The glass hall: its backdrop and the objects on each of its walls and its roof."""
import math

from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.items import item_key_bow_shape, item_magnifier_shape
from art.places.potting_room import SEEDBOX, blob, frost_ferns, music_box, seed_box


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


# Lock 1 reads thermometer, drop, wind; the meters in the iron cabinet show them in another order.
METERS = [("drop", 2), ("wind", 5), ("thermo", 7)]
