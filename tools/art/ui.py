"""The interface pieces: slots, buttons, icons, dials, bars and backgrounds."""
import math
import os

from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.places.potting_room import front_door
from art.close_views import DIAL_H, DIAL_W
from art.views import BACK, LEFT, RIGHT, UP
from art.closeups import CLOSE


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
