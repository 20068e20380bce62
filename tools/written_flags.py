"""The progress flags some rule of the game writes, and which rule: the only flags a drawing
may follow. A thing whose change no rule records (a lock opened, a hatch once lit) cannot be
drawn from a flag; it is drawn in the state the room is sure of instead. Keep this in step
with src/game/core/flags.h and the rules that write them (tests/test_drawn_state.cpp runs
the rules and checks every overlay's flag against what they wrote)."""

WRITTEN = {}
for n in range(1, 11):
    WRITTEN[n] = "the pickup of item %d" % n
for n in range(11, 21):
    WRITTEN[n] = "the slots (item %d in hand)" % (n - 10)
for n, who in [(21, "the uses of item 1 (cleared by its second pickup)"),
               (25, "the joining of items 5 and 6"), (26, "the joining of items 5 and 6"),
               (27, "the use of item 7"), (28, "the use of item 8"), (30, "Item10use1quil")]:
    WRITTEN[n] = who
WRITTEN[78] = "Item1get1vesk"
WRITTEN[79] = "Item1get2vesk"
for n in range(80, 87):
    WRITTEN[n] = "the pickup of item %d" % (n - 78)
WRITTEN.update({
    87: "the joining of items 5 and 6", 88: "Item10get1vesk", 90: "Item10use1quil",
    91: "Item9get1quil", 104: "Item9use1vesk", 105: "Item4use2vesk", 106: "lock 3 opening",
    107: "Item7use1vesk", 108: "Idou07vesk", 109: "Item4use3vesk", 110: "sequence 2",
    111: "sequence 3", 112: "Item1use1vesk", 113: "Item8use1vesk", 114: "Item1use2vesk",
})


def refusal(what, flag):
    """Why `what` may not follow `flag`, or None if it may."""
    if flag in WRITTEN:
        return None
    return "%s follows flag %s, which no rule of the game writes" % (what, flag)
