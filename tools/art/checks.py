"""The checks the content must pass: every view reachable and left again, every control big
enough, inside the safe strips, clear of the navigation and fitted to what it acts on."""
from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.views import MIN_HIT, NAV_KINDS, SAFE_X0, SAFE_X1, VIEWS, grown


# Where each room operation can lead (every outcome), for the reachability check.
OP_TARGETS = {
    "LRbox1vesk": [118, 112], "Idou02vesk": [7, 5], "Idou03vesk": [12, 11], "Idou04vesk": [18, 15],
    "Idou05vesk": [23, 20], "Idou06quil": [34, 33, 32], "Idou07vesk": [34], "Idou08vesk": [36, 35],
    "Idou09vesk": [24], "Idou10quil": [38, 37], "Idou11vesk": [43], "Idou12vesk": [55, 54],
    "Idou13vesk": [63, 56], "Idou14vesk": [67, 66, 65], "Idou15vesk": [73, 71],
    "Idou16vesk": [78, 77], "Idou17vesk": [81, 80], "Idou18vesk": [83, 82], "Idou19vesk": [89, 87],
    "Idou20vesk": [91], "Idou21vesk": [108, 106], "Idou22vesk": [111, 110],
    "Idou23vesk": [119, 112], "Idou24vesk": [90],
    "Item1get1vesk": [18], "Item2get1vesk": [63], "Item3get1vesk": [111], "Item4get1vesk": [23],
    "Item5get1vesk": [7], "Item6get1vesk": [108], "Item7get1vesk": [119], "Item8get1vesk": [70],
    "Item10get1vesk": [81], "Item1use1vesk": [76], "Item1use2vesk": [88, 89],
    "Item1use3vesk": [100], "Item2use1vesk": [103], "Item3use1vesk": [29],
    "Item4use1vesk": [6, 4], "Item4use2vesk": [12, 10], "Item4use3vesk": [73],
    "Item7use1vesk": [33], "Item8use1vesk": [83],
    "VeskAmime1.Anime1": [30, 29], "VeskAmime2.Anime1": [84, 83], "VeskAmime3.Anime3": [96, 90],
    "Veskbox1Answer.AnswerButton": [17], "Veskbox2Answer.AnswerButton": [22],
    "Veskbox3Answer.AnswerButton": [24], "Veskbox4Answer.AnswerButton": [107],
}


def targets_of(op):
    out = []
    for part in op.split("+"):
        comp, _, name = part.partition(".")
        if name.startswith("STAGE"):
            out.append(int(name[5:]))
        elif part in OP_TARGETS:
            out += OP_TARGETS[part]
        elif name in OP_TARGETS:
            out += OP_TARGETS[name]
    return out


def check_views():
    """Every view drawn, none a dead end, every one reachable from the first."""
    problems = []
    for n in range(1, 211):
        v = VIEWS.get(n)
        if v is None:
            problems.append("view %d missing" % n)
            continue
        if not any(targets_of(c["op"]) for c in v.controls):
            problems.append("view %d is a dead end" % n)
    seen, todo = {1}, [1]
    while todo:
        n = todo.pop()
        for c in VIEWS[n].controls:
            for t in targets_of(c["op"]):
                if t not in seen:
                    seen.add(t)
                    todo.append(t)
    for n in range(1, 211):
        if n not in seen:
            problems.append("view %d cannot be reached" % n)
    return problems


# ---- rectangles (x, y, w, h) -----------------------------------------------------------------
def clip(r, frame=(0, 0, W, H)):
    x0, y0 = max(r[0], frame[0]), max(r[1], frame[1])
    x1 = min(r[0] + r[2], frame[0] + frame[2])
    y1 = min(r[1] + r[3], frame[1] + frame[3])
    return (x0, y0, x1 - x0, y1 - y0) if x1 > x0 and y1 > y0 else None


def union(a, b):
    if a is None:
        return b
    x0, y0 = min(a[0], b[0]), min(a[1], b[1])
    x1, y1 = max(a[0] + a[2], b[0] + b[2]), max(a[1] + a[3], b[1] + b[3])
    return (x0, y0, x1 - x0, y1 - y0)


def inside(px, py, r):
    return r[0] <= px <= r[0] + r[2] and r[1] <= py <= r[1] + r[3]


def marks_by_name(marks, frame=(0, 0, W, H)):
    """Each mark's boxes by name, cut to what the panel shows."""
    out = {}
    for name, x, y, w, h in marks:
        r = clip((x, y, w, h), frame)
        if r:
            out.setdefault(name, []).append(r)
    return out


def bbox(boxes):
    out = None
    for b in boxes:
        out = union(out, b)
    return out


def samples(boxes, k=12):
    for bx, by, bw, bh in boxes:
        for i in range(k + 1):
            for j in range(k + 1):
                yield bx + bw * i / float(k), by + bh * j / float(k)


# How far a fitted control reaches past the object it acts on, so a finger on its edge still
# counts.
FIT_PAD = 16


def fit(where, c, marks, nav):
    """The rectangle of a control fitted to its object: the object's box with a margin, grown
    to the least hit size and kept off the navigation controls."""
    if c["obj"] not in marks:
        return None
    x, y, w, h = bbox(marks[c["obj"]])
    r = grown((x - FIT_PAD, y - FIT_PAD, w + 2 * FIT_PAD, h + 2 * FIT_PAD))
    for n in nav:
        if not clip(r, n):
            continue
        # give up the side that runs under the arrow, as long as the rest stays large enough
        x, y, w, h = r
        options = [(n[0] + n[2], y, x + w - n[0] - n[2], h), (x, y, n[0] - x, h),
                   (x, n[1] + n[3], w, y + h - n[1] - n[3]), (x, y, w, n[1] - y)]
        options = [o for o in options if o[2] >= MIN_HIT and o[3] >= MIN_HIT]
        if options:
            r = max(options, key=lambda o: o[2] * o[3])
    return tuple(int(round(v)) for v in r)


def check_controls(where, controls, marks, needed):
    """The rules every control of one view or close-up keeps: large enough for a finger, off
    the outer strips, never under a navigation control, and, for the controls a walkthrough
    step needs, on a drawn object of their own that they cover whole."""
    problems = []
    nav = [c for c in controls if c["kind"] in NAV_KINDS]
    for c in controls:
        if c["rect"] is None:
            c["rect"] = fit(where, c, marks, [n["rect"] for n in nav])
            if c["rect"] is None:
                problems.append("%s: %s has no drawn %s to fit" % (where, c["op"], c["obj"]))
                continue
    for c in controls:
        if c["rect"] is None:
            continue
        x, y, w, h = c["rect"]
        if w < MIN_HIT or h < MIN_HIT:
            problems.append("%s: %s is %d x %d, smaller than %d" % (where, c["op"], w, h,
                                                                     MIN_HIT))
        if x < SAFE_X0 or x + w > SAFE_X1 or y < 0 or y + h > H:
            problems.append("%s: %s %s reaches the panel's outer strip" % (where, c["op"],
                                                                         c["rect"]))
        if c["kind"] in NAV_KINDS:
            for o in controls:
                if o is not c and o["rect"] and clip(o["rect"], c["rect"]):
                    problems.append("%s: %s %s lies under the %s control" % (
                        where, o["op"], o["rect"], c["kind"]))
    # a scene hotspot listed later lies above the earlier ones; the navigation controls lie
    # above them all
    for i, c in enumerate(controls):
        if not needed.intersection(c["op"].split("+")) or c["kind"] in ("dial", "answer") or \
                c["rect"] is None or c["kind"] in NAV_KINDS:
            continue
        boxes = marks.get(c["obj"]) if c["obj"] else None
        if not boxes or not any(clip(c["rect"], b) for b in boxes):
            problems.append("%s: %s, which the walkthrough needs, covers no drawn %s" % (
                where, c["op"], c["obj"] or "object of its own"))
            continue
        # a control that goes with another state's overlays is never there at the same time
        above = [n["rect"] for n in nav] + [o["rect"] for o in controls[i + 1:]
                                            if o["kind"] not in NAV_KINDS and o["rect"] and
                                            o.get("shown_by") == c.get("shown_by")]
        # every part of the object a finger could reach must answer, and answer this control
        for px, py in samples(boxes):
            if any(inside(px, py, n["rect"]) for n in nav):
                continue
            if not inside(px, py, c["rect"]):
                problems.append("%s: %s %s leaves part of its %s %s out" % (
                    where, c["op"], c["rect"], c["obj"], tuple(int(v) for v in bbox(boxes))))
                break
            hit = [r for r in above if inside(px, py, r)]
            if hit:
                problems.append("%s: %s: another control %s lies over its %s" % (
                    where, c["op"], hit[0], c["obj"]))
                break
    return problems
