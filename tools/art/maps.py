"""The control maps the scene is built from and the tables of the design notes."""
import os

from art.primitives import *  # noqa: F401,F403 (the palette and the shapes)
from art.states import STATES, STATE_VIEWS
from art.views import OVERLAYS, VIEWS
from art.closeups import CLOSEUPS


def panel_rect(r):
    """A control's rectangle as the scene wants it: centre relative to the panel's centre
    (y down) and size."""
    x, y, w, h = r
    return (int(round(x + w / 2 - W / 2)), int(round(y + h / 2 - H / 2)), int(w), int(h))


def views_tsv():
    rows = ["# One row per control of a room view. x, y: the control's centre relative to its "
            "view panel's centre (canvas units, y down); w, h: its size. The panel is 1080 x 1120. "
            "shown_by: the overlay object (overlays.tsv) the control goes with, there only while "
            "that object is shown; empty for a control that is always there.",
            "view\tkind\toperation\tx\ty\tw\th\tshown_by"]
    for n, v in sorted(VIEWS.items()):
        for c in v.controls:
            rows.append("%d\t%s\t%s\t%d\t%d\t%d\t%d\t%s" % (
                (n, c["kind"], c["op"]) + panel_rect(c["rect"]) + (c["shown_by"] or "",)))
    return "\n".join(rows) + "\n"


def overlays_tsv():
    rows = ["# One row per overlay picture: a full panel (1080 x 1120, transparent where nothing "
            "is drawn) laid over its view's panel at (0, 0), not a tap target. layer: view, inside "
            "the view's panel under its controls; strip, one of the object's pictures, which "
            "lie together at the end of the strip so that the object shows or hides them on "
            "every view at once. flag, drawn (strip rows): the progress flag the object follows, "
            "and whether its pictures show the state before the flag is set or after.",
            "object\tview\tpicture\tlayer\trole\tflag\tdrawn"]
    roles = {"aokagi_padlock": ("AOKAGI", "hidden by KAGI1: the padlock springs off")}
    for name, (n, _) in sorted(OVERLAYS.items(), key=lambda kv: (kv[1][0], kv[0])):
        if name in roles:
            obj, role = roles[name]
        else:
            seq, _, panel = name.partition("_")
            comp = {"seq1": "VeskAmime1", "seq2": "VeskAmime2", "seq3": "VeskAmime3"}[seq]
            obj, role = "%s/%s" % (comp, panel.upper()), "removed by the sequence"
        rows.append("%s\t%d\tart/room/%s.svg\tview\t%s\t\t" % (obj, n, name, role))
    for st in STATES:
        for n, _ in [e for e in STATE_VIEWS.get(st.obj, []) if e[1] is st]:
            rows.append("%s\t%d\tart/room/%s_v%03d.svg\tstrip\t%s\t%d\t%s" % (
                st.obj, n, st.stem, n, st.role, st.flag, "after" if st.after else "before"))
    return "\n".join(rows) + "\n"


def view_overlays(n):
    names = list(VIEWS[n].overlays)
    for st in STATES:
        if any(v == n and o is st for v, o in STATE_VIEWS.get(st.obj, [])):
            names.append("%s_v%03d" % (st.stem, n))
    return names


def design_table():
    rows = ["| View | Area | What it shows | Controls | Notes |", "|---|---|---|---|---|"]
    for n, v in sorted(VIEWS.items()):
        parts = []
        for c in v.controls:
            op = c["op"]
            short = "+".join(p.split(".", 1)[1] if p.startswith("MovesVesk.") else p
                             for p in op.split("+"))
            short = short.replace("STAGE", "→")
            short = short.replace("→0", "→").replace("→0", "→")
            if c.get("shown_by"):
                short += " (while %s is shown)" % c["shown_by"]
            parts.append("%s %s" % (c["kind"], short))
        over = view_overlays(n)
        note = "; ".join(p for p in (v.note, "overlays: " + ", ".join(over) if over else "") if p)
        rows.append("| %d | %s | %s | %s | %s |" % (n, v.area, v.title, "; ".join(parts), note))
    return "\n".join(rows)


def closeups_tsv():
    rows = ["# One row per control of an item close-up (the PanelItems strip), as in views.tsv. "
            "Close-up ITEMa_b is art/items/closeup_a_b.svg.",
            "closeup\tkind\toperation\tx\ty\tw\th"]
    for name in sorted(CLOSEUPS, key=lambda n: tuple(int(v) for v in n[4:].split("_"))):
        for c in CLOSEUPS[name][1]:
            rows.append("%s\t%s\t%s\t%d\t%d\t%d\t%d" % ((name, c["kind"], c["op"]) +
                                                        panel_rect(c["rect"])))
    return "\n".join(rows) + "\n"


def overlay_table():
    rows = ["| Object | Its overlays draw | Follows | Views |", "|---|---|---|---|"]
    for obj in sorted(STATE_VIEWS):
        entries = STATE_VIEWS[obj]
        first = entries[0][1]
        views = ", ".join(str(n) for n, _ in sorted(entries, key=lambda e: e[0]))
        draws = "; ".join(dict.fromkeys(st.draws for _, st in entries))
        pictures = sorted({st.stem for _, st in entries})
        rows.append("| `%s` | %s (`%s`) | %s | %s |" % (
            obj, draws, "`, `".join(p + "_vNNN.svg" for p in pictures), first.role, views))
    return "\n".join(rows)


def closeup_table():
    rows = ["| Close-up | Shows | Controls |", "|---|---|---|"]
    for name in sorted(CLOSEUPS, key=lambda n: tuple(int(v) for v in n[4:].split("_"))):
        _, controls, note = CLOSEUPS[name]
        parts = ["%s %s" % (c["kind"], c["op"].split(".", 1)[1]) for c in controls
                 if c["kind"] != "close"]
        rows.append("| %s | %s | %s |" % (name, note, "; ".join(parts) or "close only"))
    return "\n".join(rows)


def update_marked(path, marker, table):
    if not os.path.exists(path):
        return
    text = open(path, encoding="utf-8").read()
    a, b = "<!-- %s:begin -->" % marker, "<!-- %s:end -->" % marker
    if a not in text or b not in text:
        return
    head, rest = text.split(a, 1)
    _, tail = rest.split(b, 1)
    write(path, head + a + "\n" + table + "\n" + b + tail)
