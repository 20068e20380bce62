"""The room's views: one record each, with the controls the scene puts on it."""
from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.places.potting_room import (
    CRATE, WASTE, ceiling_view, door_ice, door_thaw, floor_view, locker, rolltop_desk,
    sealed_drawer, trap_open_top, trapdoor, wall_east, wall_north, wall_south, wall_west,
    weather_box
)
from art.places.glass_hall import (
    ORCHID, STARBOX_DX, WINCH_DX, burner_lit_guarded, cabinet_frozen_on_wall, cabinet_open_on_wall,
    firebox_cold, glass_backdrop, hall_ice, hatch_lit, hopper_empty, iron_cabinet, plant_shelf,
    roof_view, seed_box_open_on_wall, shelf_drawer, star_box, vent_closed, wall_arch,
    wall_bigwindow, wall_stove, wall_winch, winch_wall_shut
)
from art.places.cellar import BROOM, CHUTE, SACK, chute_closed, wall_chute, wall_jars, wall_stairs
from art.close_views import (
    aokagi, beds_view, book_view, chute_inside, chute_mechanism, chute_plug, crawl_view,
    crumpled_sketch, drawer_view, lock_face, lock_layout, meters_view, music_lid, music_petal,
    note_view, pond_close, sky_view, thaw_piece, thaw_rects, thaw_view
)
from art.states import STATES, State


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
