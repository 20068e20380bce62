"""The things the player changes, each drawn as an overlay on the views of its wall."""

# ---- the overlays of things that change, on every view that shows them ----------------------
class State:
    """Something the player changes, drawn as an overlay on each view of its wall: `object`
    names the scene object that holds the overlays and follows `flag` (ImageDelVesk's Kesi
    objects); the overlay shows the state before the flag (or after it, with after=True).
    `baked` are views of the wall that draw the state for themselves: a flag-dependent move
    only shows them in one state."""

    def __init__(self, obj, stem, wall, painter, flag, role, draws, after=False, baked=()):
        self.obj, self.stem, self.wall, self.painter = obj, stem, wall, painter
        self.flag, self.role, self.after, self.baked = flag, role, after, set(baked)
        self.draws = draws


STATES = []

STATE_VIEWS = {}  # object -> [(view, State)] in view order
