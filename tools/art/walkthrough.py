"""The walkthrough as the taps it takes, and the check that each tap has a control to take it."""
from art.views import VIEWS, stage
from art.closeups import CLOSEUPS


# The walkthrough of docs/design.md as the taps it takes: (view or close-up, operation). The
# controls named here must each sit on a drawn object of their own and cover it whole.
def _walk():
    M = "MovesVesk."
    st = stage
    return [
        # 1 the winding key in the seed box's groove
        (2, M + "Idou22vesk"), (110, M + "Item3get1vesk"),
        # 2 the music box
        (2, st(28)), (28, M + "Item3use1vesk"), (29, "VeskAmime1.Anime1"),
        # 3 the wall locker and the lantern
        (2, st(19)), (22, M + "Idou05vesk"), (20, M + "Item4get1vesk"),
        # 4 the low hatch by lantern light
        (8, M + "Item4use1vesk"),
        # 5 the wax seal and the key blade
        (3, M + "Idou03vesk"), (11, M + "Item4use2vesk"), (12, M + "Idou02vesk"),
        (5, M + "Item5get1vesk"),
        # 6 the burner, the switch cabinet's lock and its lever
        (8, st(40)), (41, M + "Idou15vesk"), (71, M + "Item4use3vesk"), (73, M + "Idou08vesk"),
        (35, st(74)), (24, M + "Idou08vesk"),
        # 7 the magnifier
        (42, st(57)), (57, M + "Idou13vesk"), (56, M + "Item2get1vesk"),
        # 8 the meters through it
        (36, M + "Item2use1vesk"),
        # 9 the weather box and the brass key
        (42, st(8)), (3, st(21)), (17, M + "Idou04vesk"), (15, M + "Item1get1vesk"),
        # 10 the desk and the journal
        (3, M + "Idou16vesk"), (77, M + "Item1use1vesk"), (76, M + "Idou17vesk"),
        (80, M + "Item10get1vesk"),
        # 11 the seed box's lid and the crank
        (111, M + "Idou23vesk"), (112, M + "LRbox1vesk"), (118, M + "Item7get1vesk"),
        # 12 the winch and the sky through the vent
        (44, M + "Idou06quil"), (32, M + "Item7use1vesk"), (33, M + "Idou07vesk"),
        (45, M + "Idou11vesk"),
        # 13 the star box and the key bow
        (44, st(105)), (107, M + "Idou21vesk"), (106, M + "Item6get1vesk"),
        # 14 the journal key, the journal, the blue key
        ("ITEM5_1", M + "Item6use1vesk"), ("ITEM10_1", M + "Item9use1vesk"),
        ("ITEM10_2", M + "Idou01vesk"), ("ITEM10_3", M + "Item1get2vesk"),
        # 15 the note through the blue glass
        (3, st(99)), (99, M + "Item1use3vesk"),
        # 16 the trapdoor
        (8, M + "Idou19vesk"), (87, M + "Item1use2vesk"), (89, M + "Idou24vesk"),
        # 17 the chute's chain and the coal sack
        (90, M + "Idou20vesk"), (91, "VeskAmime3.Anime3"), (90, M + "Idou14vesk"),
        (66, M + "Item8get1vesk"),
        # 18 up the stairs, the stove
        (92, st(8)), (41, M + "Idou18vesk"), (82, M + "Item8use1vesk"), (83, "VeskAmime2.Anime1"),
        # 19 the two endings
        (1, M + "Idou12vesk"), (55, M + "GameEnding1"), (40, M + "Idou10quil"),
        (38, M + "GameEnding2"),
    ]


def walkthrough_ops():
    out = {}
    for where, op in _walk():
        out.setdefault(where, set()).add(op)
    return out


def check_walkthrough():
    problems = []
    for where, op in _walk():
        controls = VIEWS[where].controls if isinstance(where, int) else CLOSEUPS[where][1]
        if not any(op in c["op"].split("+") for c in controls):
            problems.append("walkthrough: %s has no control for %s" % (where, op))
    return problems
