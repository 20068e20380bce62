#!/usr/bin/env python3
"""The page's copy of content/: every WAV sound as Ogg Vorbis (the page's SDL_mixer decodes
both; a WAV is ten to twenty times the bytes of the download), and the scene files naming the
Ogg files instead. The texts' source table (text/strings.tsv), which the tools write the scenes
from and the game never reads, stays out. Everything else is copied as it is. Files already up
to date are left.

  stage_content.py CONTENT_DIR OUT_DIR STAMP
"""
import pathlib
import re
import shutil
import subprocess
import sys

QUALITY = "4"  # oggenc's scale: transparent for the game's sounds, a few kB each
WAV_NAME = re.compile(r'(sound/[A-Za-z0-9_./-]+)\.wav"')
LEFT_OUT = {pathlib.PurePath("text/strings.tsv")}


def up_to_date(src, dst):
    return dst.exists() and dst.stat().st_mtime_ns >= src.stat().st_mtime_ns


def main():
    src_root, out_root, stamp = (pathlib.Path(a) for a in sys.argv[1:4])
    wanted = set()
    for src in sorted(p for p in src_root.rglob("*") if p.is_file()):
        rel = src.relative_to(src_root)
        if rel in LEFT_OUT:
            continue
        if src.suffix == ".wav":
            dst = out_root / rel.with_suffix(".ogg")
            wanted.add(dst)
            if not up_to_date(src, dst):
                dst.parent.mkdir(parents=True, exist_ok=True)
                tmp = dst.with_suffix(".ogg.tmp")
                subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-o", str(tmp), str(src)], check=True)
                tmp.replace(dst)
            continue
        dst = out_root / rel
        wanted.add(dst)
        if up_to_date(src, dst):
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        if src.suffix == ".scene":
            text = src.read_text(encoding="utf-8")
            dst.write_text(WAV_NAME.sub(r'\1.ogg"', text), encoding="utf-8")
        else:
            shutil.copy2(src, dst)
    # A file gone from content/ goes from the copy too.
    for p in sorted(out_root.rglob("*"), reverse=True):
        if p.is_file() and p not in wanted:
            p.unlink()
    stamp.touch()


if __name__ == "__main__":
    main()
