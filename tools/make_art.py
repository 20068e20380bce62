#!/usr/bin/env python3
"""Draws every picture of the winter glasshouse: the 210 room views, the overlays that the
room shows and hides, the 41 item close-ups, the item icons and the interface pieces.

Everything is plain SVG that the game's rasteriser reads (shapes, paths, gradients and
transforms; no text elements, so every clue is drawn with the stroke digits below). The
output is deterministic: running the tool again rewrites the same bytes.

It also writes the map of the rooms that the scene is built from, from the same data that
places the drawings, so a hotspot always sits on what it shows:
    tools/data/views.tsv       one row per control of a view: view, kind, operation, rectangle
    tools/data/closeups.tsv    the same for the item close-ups
    tools/data/overlays.tsv    one row per overlay picture: object, view, picture, layer, role
    docs/design.md             the view, overlay and close-up tables between their marker lines
It refuses content in which a view is missing, a dead end, unreachable from the first or the
same picture as another; a control is smaller than a fingertip (MIN_HIT), reaches into the
canvas's outer strips, or lies under a navigation control; a control that a walkthrough step
needs covers no drawn object of its own, leaves part of it out, or has another control over
it; or an overlay lies over a navigation control. Drawings name the boxes of the objects that
controls act on with mark(); controls given no rectangle are fitted to them.

    python3 tools/make_art.py            # into content/art/, tools/data/ and docs/design.md
    python3 tools/make_art.py OUT_DIR    # pictures under OUT_DIR/art/ instead (maps untouched)
"""
import os
import sys

from art.primitives import write
from art.views import build_views
from art.checks import check_views
from art.closeups import CLOSEUPS, build_closeups
from art.walkthrough import check_walkthrough
from art.pictures import draw_items, draw_views
from art.maps import (
    closeup_table, closeups_tsv, design_table, overlay_table, overlays_tsv, update_marked,
    views_tsv
)
from art.ui import write_ui


def main(argv):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "content")
    art = os.path.join(out, "art")
    build_views()
    build_closeups()
    problems = check_views() + check_walkthrough()
    if len(CLOSEUPS) != 41:
        problems.append("%d close-ups, not 41" % len(CLOSEUPS))
    pictures, more = draw_views()
    problems += more
    items, more = draw_items()
    problems += more
    if problems:
        for p in problems:
            print("make_art: " + p, file=sys.stderr)
        return 1
    pictures.update(items)
    # the room's pictures are all drawn here: whatever else lies in their folder is left over
    # from an earlier run
    room = os.path.join(art, "room")
    if os.path.isdir(room):
        for f in os.listdir(room):
            if f.endswith(".svg") and "room/" + f not in pictures:
                os.remove(os.path.join(room, f))
    for name, text in sorted(pictures.items()):
        write(os.path.join(art, name), text)
    write_ui(art)
    if len(argv) <= 1:
        # the control maps are the room scene's input (tools/make_room_scene.py); the tables
        # are the design notes' own
        data = os.path.join(root, "tools", "data")
        write(os.path.join(data, "views.tsv"), views_tsv())
        write(os.path.join(data, "overlays.tsv"), overlays_tsv())
        write(os.path.join(data, "closeups.tsv"), closeups_tsv())
        design = os.path.join(root, "docs", "design.md")
        update_marked(design, "views", design_table())
        update_marked(design, "overlays", overlay_table())
        update_marked(design, "closeups", closeup_table())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
