#!/usr/bin/env python3
"""Fills the labels of the scene files from content/text/strings.tsv.

A label names its text (and, optionally, a font size of its own) with a comment on its
component line:

    component UiLabel  # text story.body

and this tool rewrites that label's `text` and `fontSize` and the TextLocalizer that follows it
(Japanese, Korean and Traditional Chinese texts and sizes), leaving every other field alone. Run
it again after changing strings.tsv; `--check` only reports scene files that are out of date.
It then splits the Japanese and Chinese texts into phrases (tools/phrases/split.mjs) for
content/text/phrases.tsv, where their lines may break.
"""
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TSV = ROOT / "content/text/strings.tsv"
SCENES = ["room/windows.scene", "room/captions.scene", "vesktitle.scene", "splash.scene", "veskending1.scene",
          "veskending2.scene", "gdpr.scene"]
MARK = re.compile(r"^(\s*)component UiLabel\s*# text (\S+)(?: (\d+))?\s*$")


def load_strings():
    rows = {}
    for line in TSV.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#") or line.startswith("key\t"):
            continue
        key, _where, size, size_cjk, en, ja, ko, zh = line.split("\t")
        rows[key] = dict(size=int(size), cjk=int(size_cjk or size), en=en, ja=ja, ko=ko, zh=zh)
    return rows


def quote(text):
    # strings.tsv writes a line break as \n, which is the scene format's escape too.
    return '"' + text.replace('"', '\\"') + '"'


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def fill(lines, strings, name):
    out, i = [], 0
    while i < len(lines):
        m = MARK.match(lines[i])
        out.append(lines[i])
        i += 1
        if not m:
            continue
        pad, key = m.group(1), m.group(2)
        if key not in strings:
            sys.exit(f"{name}:{i}: no text {key} in strings.tsv")
        s = dict(strings[key])
        if m.group(3):  # a size of this label's own, the CJK size scaled alike
            s["cjk"] = round(s["cjk"] * int(m.group(3)) / s["size"])
            s["size"] = int(m.group(3))
        field = pad + "  "
        out.append(f"{field}text = {quote(s['en'])}")
        out.append(f"{field}fontSize = {s['size']}")
        while i < len(lines) and lines[i].strip() and indent_of(lines[i]) > len(pad):
            if not re.match(r"\s*(text|fontSize)\s*=", lines[i]):
                out.append(lines[i])
            i += 1
        if i < len(lines) and lines[i] == pad + "component TextLocalizer":
            i += 1
            while i < len(lines) and indent_of(lines[i]) > len(pad) and lines[i].strip():
                i += 1
        out.append(pad + "component TextLocalizer")
        for lang, field_name in (("ja", "Japanese"), ("ko", "korean"), ("zh", "Chinese")):
            out.append(f"{field}{field_name}Text = {quote(s[lang])}")
            if s["cjk"] != s["size"]:
                out.append(f"{field}{field_name}FontSize = {s['cjk']}")
    return out


def main():
    check = "--check" in sys.argv[1:]
    strings = load_strings()
    stale = []
    for name in SCENES:
        path = ROOT / "content/scenes" / name
        old = path.read_text(encoding="utf-8")
        new = "\n".join(fill(old.splitlines(), strings, name)) + "\n"
        if new != old:
            stale.append(name)
            if not check:
                path.write_text(new, encoding="utf-8")
    if check and stale:
        sys.exit("out of date (run tools/make_texts.py): " + ", ".join(stale))
    if not check:
        split_phrases()


def split_phrases():
    """content/text/phrases.tsv follows the Japanese and Chinese texts just written."""
    tool = ROOT / "tools/phrases"
    if not (tool / "node_modules/budoux").is_dir() or not shutil.which("node"):
        print("phrases.tsv not rewritten: the splitter needs node and its package "
              "(scripts/setup_web.sh, or cd tools/phrases && npm ci)", file=sys.stderr)
        return
    subprocess.run(["node", str(tool / "split.mjs")], check=True)


if __name__ == "__main__":
    main()
