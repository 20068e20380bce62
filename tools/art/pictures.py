"""Draws the views with their overlays and the items' icons and close-ups, checking the
controls of each against what its picture marks."""
from written_flags import refusal
from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.items import ITEM_SHAPES
from art.states import STATES, STATE_VIEWS
from art.views import NAV_KINDS, OVERLAYS, VIEWS
from art.checks import check_controls, clip, marks_by_name
from art.closeups import CLOSEUPS
from art.walkthrough import walkthrough_ops


def draw_views():
    """Draws every view and the overlays that go on it; returns the pictures by file name and
    the problems found."""
    pictures, problems, seen = {}, [], {}
    marks_of = {}
    for n, v in sorted(VIEWS.items()):
        text, marks = draw_text(W, H, lambda: [v.draw(), vignette()])
        if text in seen:
            problems.append("views %d and %d are the same picture" % (seen[text], n))
        seen[text] = n
        pictures["room/view_%03d.svg" % n] = text
        marks_of[n] = marks_by_name(marks)
    for name, (n, painter) in sorted(OVERLAYS.items()):
        pictures["room/%s.svg" % name] = draw_text(W, H, painter)[0]
    STATE_VIEWS.clear()
    for st in STATES:
        for n, v in sorted(VIEWS.items()):
            if v.wall != st.wall or n in st.baked:
                continue
            text, marks = draw_text(W, H, lambda: v.cam.body(st.painter))
            shown = marks_by_name(marks)
            if not shown:
                continue
            for c in v.controls:
                if c["kind"] in NAV_KINDS and any(clip(r, c["rect"]) for rs in shown.values()
                                                       for r in rs):
                    problems.append("view %d: the %s overlay covers its %s control" % (
                        n, st.obj, c["kind"]))
            for name, boxes in shown.items():
                marks_of[n].setdefault(name, []).extend(boxes)
            pictures["room/%s_v%03d.svg" % (st.stem, n)] = text
            STATE_VIEWS.setdefault(st.obj, []).append((n, st))
    for st in STATES:
        why = refusal("overlay object %s" % st.obj, st.flag)
        if why:
            problems.append(why)
    for n, v in sorted(VIEWS.items()):
        for c in v.controls:
            if not c.get("shown_by"):
                continue
            st = next((s for s in STATES if s.obj == c["shown_by"]), None)
            if st is None or not st.after or \
                    not any(e[0] == n for e in STATE_VIEWS.get(st.obj, [])):
                problems.append("view %d: %s goes with %s, which draws nothing here from its "
                                "flag on" % (n, c["op"], c["shown_by"]))
    needed = walkthrough_ops()
    for n, v in sorted(VIEWS.items()):
        problems += check_controls("view %d" % n, v.controls, marks_of[n], needed.get(n, set()))
    for o, (n, _) in OVERLAYS.items():
        if n not in VIEWS:
            problems.append("overlay %s on missing view %d" % (o, n))
    return pictures, problems


def draw_items():
    """The icons and close-ups by file name, and the problems found in the close-ups."""
    pictures, problems = {}, []
    for key, shape in ITEM_SHAPES.items():
        if key.startswith("10"):
            body = (lambda sh: lambda: [place_at(90, 90, 0.74, 15, 0, sh)])(shape)
        else:
            body = (lambda sh: lambda: [place(90, 90, 0.82, sh)])(shape)
        pictures["items/icon_%s.svg" % key] = draw_text(180, 180, body)[0]
    needed = walkthrough_ops()
    for name, (draw, controls, _) in sorted(CLOSEUPS.items()):
        a, b = name[4:].split("_")
        text, marks = draw_text(W, H, lambda: [draw(), vignette(strength=0.3)])
        pictures["items/closeup_%s_%s.svg" % (a, b)] = text
        problems += check_controls(name, controls, marks_by_name(marks), needed.get(name, set()))
    return pictures, problems
