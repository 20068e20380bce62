"""The cellar: its backdrop and the objects on each of its walls."""
from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.items import item_coal_sack_shape
from art.places.potting_room import blob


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
