"""The potting room: its backdrop and the objects on each of its walls, floor and ceiling."""
import math

from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.items import (
    item_brass_key_shape, item_key_blade_shape, item_lantern_shape, item_winding_key_shape
)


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
