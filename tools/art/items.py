"""The ten items, as the walls, the icons and the close-ups draw them."""
from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)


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
