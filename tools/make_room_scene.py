#!/usr/bin/env python3
"""Writes the room's generated scene parts from the control maps in tools/data/.

  content/scenes/room/views.scene     PanelRooms: the 210 view panels, their overlays,
                                      hotspots, arrows, the four dial locks and the three
                                      scripted sequences with their PANELs; after them the
                                      objects that hold the overlays of changing things
                                      across the views (Kesi1 .. Kesi8, which ImageDelVesk
                                      follows, and the others, each followed by a
                                      FlagShowVesk of its own beside PanelRooms)
  content/scenes/room/closeups.scene  PanelItems: the 41 close-ups and their controls

Inputs: tools/data/views.tsv, tools/data/closeups.tsv, tools/data/overlays.tsv (which
tools/make_art.py writes) and the lock table of docs/design.md (the combinations). Deterministic; Python 3 standard library only.

Usage: tools/make_room_scene.py [--check]   (--check: fail if the files would change)
"""

import csv
import os
import re
import sys

from written_flags import refusal

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
DATA = os.path.join(ROOT, "tools", "data")
OUT = os.path.join(ROOT, "content", "scenes", "room")

VIEW_COUNT = 210
STEP = 2500
PANEL_W, PANEL_H = 1080, 1120
PANEL_Y = -260  # the play panel's centre on the 1080 x 1920 canvas
CLOSEUPS_OF = {a: (3 if a <= 7 else 4 if a <= 9 else 12) for a in range(1, 11)}

# Controls a player must see carry a picture; the rest are invisible hotspots over the art.
PICTURES = {
    "left": "art/ui/nav_left.svg",
    "right": "art/ui/nav_right.svg",
    "back": "art/ui/arrow_back.svg",
    "up": "art/ui/arrow_up.svg",
    "close": "art/ui/button_close.svg",
    "answer": "art/ui/lock_answer.svg",
    "dial": "art/ui/dial_0.svg",
}
DIAL_PICTURES = ["art/ui/dial_%d.svg" % d for d in range(10)]
SEQUENCE_PANELS = {"VeskAmime1": 7, "VeskAmime2": 9, "VeskAmime3": 3}
# Overlays that are authored hidden: they show a state reached later (overlays.tsv: drawn
# after). The sequences' and AOKAGI's overlays all start shown.
STARTS_INACTIVE = set()
# The objects ImageDelVesk follows; the scene that holds it names them.
IMAGE_DEL_OBJECTS = {"Kesi%d" % k for k in range(1, 9)}
# The controls that take the player around: emitted after every other control of their view,
# they lie above the scene hotspots and win every tap on them.
NAV_KINDS = ("left", "right", "back", "up", "close")


def read_tsv(name):
    rows = []
    with open(os.path.join(DATA, name), newline="", encoding="utf-8") as f:
        lines = [l for l in f if l.strip() and not l.startswith("#")]
    reader = csv.DictReader(lines, delimiter="\t")
    for row in reader:
        rows.append({k: v.strip() for k, v in row.items()})
    return rows


def read_combinations():
    text = open(os.path.join(DOCS, "design.md"), encoding="utf-8").read()
    combos = {}
    for m in re.finditer(r"`(Veskbox\d)Answer`\)[^\n]*?\*\*([0-9 ]+)\*\*", text):
        combos[m.group(1)] = [int(d) for d in m.group(2).split()]
    if sorted(combos) != ["Veskbox1", "Veskbox2", "Veskbox3", "Veskbox4"]:
        sys.exit("design.md: the lock table must give the four combinations")
    return combos


def fmt(v):
    v = float(v)
    return str(int(v)) if v == int(v) else repr(v)


def binding(op):
    return ", ".join("@:" + part for part in op.split("+"))


def on_click(op):
    parts = op.split("+")
    if len(parts) == 1:
        return "onClick = @:" + op
    return "onClick = [" + binding(op) + "]"


def control_name(row, used):
    kind, op = row["kind"], row["operation"]
    target = op.split("+")[-1].split(".")[-1]
    if kind in NAV_KINDS:
        name = kind.capitalize()
    elif kind == "answer":
        name = "Answer"
    elif kind == "dial":
        name = "Dial" + target[-1]
    elif kind == "zoom":
        m = re.match(r"STAGE(\d+)$", target)
        name = "Zoom" + m.group(1) if m else "Zoom" + target
    else:
        name = target
    base, n = name, 2
    while name in used:
        name = "%s_%d" % (base, n)
        n += 1
    used.add(name)
    return name


def emit_control(out, ind, row, name):
    pad = "  " * ind
    shown_by = row.get("shown_by") or ""
    out.append("%sobject %s%s" % (pad, name, " inactive" if shown_by in STARTS_INACTIVE else ""))
    out.append("%s  pos %s %s" % (pad, fmt(row["x"]), fmt(row["y"])))
    out.append("%s  size %s %s" % (pad, fmt(row["w"]), fmt(row["h"])))
    pic = PICTURES.get(row["kind"])
    if pic:
        out.append("%s  component UiImage" % pad)
        out.append('%s    picture = "%s"' % (pad, pic))
    out.append("%s  component UiButton" % pad)
    out.append("%s    %s" % (pad, on_click(row["operation"])))


def emit_overlay(out, ind, name, picture, x=None):
    pad = "  " * ind
    flags = " inactive" if name in STARTS_INACTIVE else ""
    out.append("%sobject %s%s" % (pad, name, flags))
    if x is not None:
        out.append("%s  pos %d 0" % (pad, x))
    out.append("%s  size %d %d" % (pad, PANEL_W, PANEL_H))
    out.append("%s  component UiImage" % pad)
    out.append('%s    picture = "%s"' % (pad, picture))
    out.append("%s    raycastTarget = false" % pad)


def views_scene(views, overlays, combos):
    by_view = {n: [] for n in range(1, VIEW_COUNT + 1)}
    for r in views:
        by_view[int(r["view"])].append(r)
    over_by_view = {}
    strip = {}  # object -> its overlay rows, one per view it lies on
    follows = {}  # object -> (flag, drawn)
    for r in overlays:
        if r["layer"] == "strip":
            strip.setdefault(r["object"], []).append(r)
            why = refusal("overlays.tsv: %s" % r["object"], int(r["flag"]))
            if why:
                sys.exit(why)
            rule = (int(r["flag"]), r["drawn"])
            if follows.setdefault(r["object"], rule) != rule:
                sys.exit("overlays.tsv: %s follows two flags" % r["object"])
            if r["drawn"] == "after":
                STARTS_INACTIVE.add(r["object"])
        else:
            over_by_view.setdefault(int(r["view"]), []).append(r)
    out = [
        "# Generated by tools/make_room_scene.py from tools/data/views.tsv, tools/data/overlays.tsv",
        "# and the lock table of docs/design.md; edit those and run the tool again.",
        "# View n lies at x = (n - 1) * 2500 on PanelRooms; MovesVesk's STAGEnnn brings it in.",
        "object RoomViews",
        "  pos 0 %d" % PANEL_Y,
        "  size %d %d" % (PANEL_W, PANEL_H),
    ]
    # PanelRooms moves, so a still parent holds the play panel's centre.
    out += ["  " + l for l in [
        "object PanelRooms",
        "  size %d %d" % (PANEL_W, PANEL_H),
    ]]
    head = len(out)
    goes_with = {}  # object -> the controls that are there only while it is shown
    for n in range(1, VIEW_COUNT + 1):
        out.append("  object View%03d" % n)
        out.append("    pos %d 0" % ((n - 1) * STEP))
        out.append("    size %d %d" % (PANEL_W, PANEL_H))
        out.append("    component UiImage")
        out.append('      picture = "art/room/view_%03d.svg"' % n)
        rows = by_view[n]
        if not rows:
            sys.exit("views.tsv: view %d has no control" % n)
        # Overlays first, so the view's controls are drawn and tapped above them.
        sequences = {}
        for o in over_by_view.get(n, []):
            obj = o["object"]
            if "/" in obj:
                parent, child = obj.split("/")
                sequences.setdefault(parent, []).append((child, o["picture"]))
            else:
                emit_overlay(out, 2, obj, o["picture"])
        for seq, panels in sorted(sequences.items()):
            count = SEQUENCE_PANELS[seq]
            if [c for c, _ in panels] != ["PANEL%d" % k for k in range(1, count + 1)]:
                sys.exit("overlays.tsv: %s needs PANEL1..PANEL%d in order" % (seq, count))
            out.append("    object %s" % seq)
            out.append("      size %d %d" % (PANEL_W, PANEL_H))
            out.append("      component %s" % seq)
            out.append("        PanelRooms = @PanelRooms")
            for child, _ in panels:
                out.append("        %s = @%s/%s" % (child, seq, child))
            for child, pic in panels:
                emit_overlay(out, 3, child, pic)
        used = set()
        locks = {}
        for r in rows:
            if r["kind"] in ("dial", "answer"):
                locks.setdefault(r["operation"].split(".")[0], []).append(r)
                continue
            if r["kind"] in NAV_KINDS:
                continue
            name = control_name(r, used)
            if r.get("shown_by"):
                if r["shown_by"] not in follows or r["shown_by"] in IMAGE_DEL_OBJECTS:
                    sys.exit("views.tsv: view %d: %s goes with %s, which no FlagShowVesk "
                             "follows" % (n, r["operation"], r["shown_by"]))
                goes_with.setdefault(r["shown_by"], []).append("View%03d/%s" % (n, name))
            emit_control(out, 2, r, name)
        for comp, lrows in locks.items():
            box = comp[: -len("Answer")]
            dials = [r for r in lrows if r["kind"] == "dial"]
            combo = combos[box]
            if len(combo) != len(dials):
                sys.exit("%s: %d dials but combination %s" % (box, len(dials), combo))
            out.append("    object %s" % box)
            out.append("      size %d %d" % (PANEL_W, PANEL_H))
            out.append("      component %s" % comp)
            out.append("        PanelRooms = @PanelRooms")
            out.append(
                "        boxButton = [%s]"
                % ", ".join("@%s/Dial%d" % (box, k) for k in range(1, len(dials) + 1)))
            out.append("        boxPicture = [%s]" % ", ".join('"%s"' % p for p in DIAL_PICTURES))
            out.append("        combination = [%s]" % ", ".join(str(d) for d in combo))
            lused = set()
            for r in lrows:
                emit_control(out, 3, r, control_name(r, lused))
        for r in rows:
            if r["kind"] in NAV_KINDS:
                emit_control(out, 2, r, control_name(r, used))
    # An object that shows or hides a changing thing on every view at once: its overlays lie
    # here, each at its view's place on the strip, drawn over the views (they stay clear of
    # the arrows) and never tapped.
    for obj, orows in sorted(strip.items()):
        out.append("  object %s%s" % (obj, " inactive" if obj in STARTS_INACTIVE else ""))
        for r in sorted(orows, key=lambda r: int(r["view"])):
            n = int(r["view"])
            emit_overlay(out, 2, "%sOn%03d" % (obj, n), r["picture"], (n - 1) * STEP)
    out[head:] = ["  " + l for l in out[head:]]
    # The objects no ImageDelVesk holds follow their flag both ways, every frame.
    for obj, (flag, drawn) in sorted(follows.items()):
        if obj in IMAGE_DEL_OBJECTS:
            continue
        out.append("  object Follow%s" % obj)
        out.append("    component FlagShowVesk")
        out.append("      flag = %d" % flag)
        refs = ", ".join("@" + o for o in [obj] + goes_with.get(obj, []))
        out.append("      %s = [%s]" % ("shown" if drawn == "after" else "hidden", refs))
    return "\n".join(out) + "\n"


def closeups_scene(closeups):
    by_name = {}
    for r in closeups:
        by_name.setdefault(r["closeup"], []).append(r)
    out = [
        "# Generated by tools/make_room_scene.py from tools/data/closeups.tsv; edit that and run the",
        "# tool again. Close-up k (0..40, in item order) lies at x = -k * 2500 on PanelItems, which",
        "# rests at -2500, outside the screen, while no close-up is open.",
        "object RoomCloseups",
        "  pos 0 %d" % PANEL_Y,
        "  size %d %d" % (PANEL_W, PANEL_H),
    ]
    out += ["  " + l for l in [
        "object PanelItems",
        "  pos %d 0" % -STEP,
        "  size %d %d" % (PANEL_W, PANEL_H),
    ]]
    head = len(out)
    k = 0
    for a in range(1, 11):
        for b in range(1, CLOSEUPS_OF[a] + 1):
            name = "ITEM%d_%d" % (a, b)
            rows = by_name.pop(name, None)
            if not rows:
                sys.exit("closeups.tsv: %s has no control" % name)
            out.append("  object Closeup%d_%d" % (a, b))
            out.append("    pos %d 0" % (-k * STEP))
            out.append("    size %d %d" % (PANEL_W, PANEL_H))
            out.append("    component UiImage")
            out.append('      picture = "art/items/closeup_%d_%d.svg"' % (a, b))
            used = set()
            for r in [r for r in rows if r["kind"] not in NAV_KINDS] + \
                    [r for r in rows if r["kind"] in NAV_KINDS]:
                emit_control(out, 2, r, control_name(r, used))
            k += 1
    if by_name:
        sys.exit("closeups.tsv: unknown close-ups %s" % sorted(by_name))
    out[head:] = ["  " + l for l in out[head:]]
    return "\n".join(out) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    files = {
        "views.scene": views_scene(read_tsv("views.tsv"), read_tsv("overlays.tsv"),
                                   read_combinations()),
        "closeups.scene": closeups_scene(read_tsv("closeups.tsv")),
    }
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, text in files.items():
        path = os.path.join(OUT, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(name)
        if not check:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if check and stale:
        sys.exit("out of date: %s (run tools/make_room_scene.py)" % ", ".join(stale))


if __name__ == "__main__":
    main()
