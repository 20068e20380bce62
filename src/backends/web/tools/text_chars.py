#!/usr/bin/env python3
"""Every character the game can put on screen, for the web build's font subset.

Reads the scene files and texts under content/ and the game's own C++ sources (labels it
sets in code: country names, notices), and writes the characters they contain, with printable
ASCII and the few marks text layout adds, as one UTF-8 line.

Usage: text_chars.py REPO_ROOT OUT_FILE
"""
import pathlib
import sys


def main():
    root = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    files = []
    for pattern in ("content/**/*.scene", "content/**/*.tsv", "content/**/*.txt",
                    "src/game/**/*.cpp", "src/game/**/*.h"):
        files.extend(sorted(root.glob(pattern)))
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # What the text layout may draw of its own: the replacement character and the ellipsis.
    chars.update("\ufffd\u2026")
    for f in files:
        chars.update(c for c in f.read_text(encoding="utf-8") if ord(c) >= 0x20)
    text = "".join(sorted(chars))
    tmp = out.with_suffix(".tmp")
    tmp.write_text(text + "\n", encoding="utf-8")
    if not out.exists() or out.read_text(encoding="utf-8") != text + "\n":
        tmp.replace(out)  # unchanged text leaves the file (and the subset after it) alone
    else:
        tmp.unlink()
    print(f"{len(chars)} characters from {len(files)} files")


if __name__ == "__main__":
    main()
