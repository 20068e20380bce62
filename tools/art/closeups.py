"""The item close-ups (the PanelItems strip) and the journal's pages."""
from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.items import (
    ITEM_SHAPES, item_blue_key_shape, item_brass_key_shape, item_coal_sack_shape, item_crank_shape,
    item_journal_key_shape, item_journal_shape, item_key_blade_shape, item_key_bow_shape,
    item_lantern_shape, item_winding_key_shape
)
from art.places.potting_room import blob, front_door, palm_small
from art.places.glass_hall import frost_pane, starbell_bud, stove, winch
from art.places.cellar import CHUTE, cellar_stairs, coal_chute
from art.views import BACK, MIN_HIT, ctl, move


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
