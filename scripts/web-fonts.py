#!/usr/bin/env python3
"""Cuts the four DejaVu faces down to what the browser build draws, so the page downloads a
twentieth of their size: printable ASCII, every character of the game's texts
(assets/AllLanguageText.json, keys and values, and the catalogue's strings) and the symbols
of scripts/web-font-chars.txt. The outlines, hinting and kerning pairs of what is kept are the
desktop's, so the browser draws the same pixels. The desktop keeps the whole fonts.

Usage: web-fonts.py SOURCE_DIR FONT_DIR OUT_DIR [PYFTSUBSET]
Writes OUT_DIR/<face>.ttf and OUT_DIR/characters.txt (the code points kept)."""
import json
import os
import subprocess
import sys

FACES = ["DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"]


def strings(value):
    """Every string in a JSON value, keys of objects included."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(source):
    kept = set(range(0x20, 0x7F))
    for name in ("AllLanguageText.json", "Catalogue.json"):
        with open(os.path.join(source, "assets", name), encoding="utf-8") as f:
            for s in strings(json.load(f)):
                kept.update(ord(c) for c in s if ord(c) >= 0x20)
    with open(os.path.join(source, "scripts", "web-font-chars.txt"), encoding="utf-8") as f:
        for line in f:
            word = line.split("#", 1)[0].split()
            if not word:
                continue
            if not word[0].startswith("U+"):
                sys.exit("web-fonts: not a code point in web-font-chars.txt: " + line.strip())
            kept.add(int(word[0][2:], 16))
    return sorted(kept)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    source, fonts, out = sys.argv[1:4]
    tool = sys.argv[4] if len(sys.argv) == 5 else "pyftsubset"
    os.makedirs(out, exist_ok=True)
    listing = os.path.join(out, "characters.txt")
    with open(listing, "w", encoding="ascii") as f:
        f.writelines("U+%04X\n" % c for c in characters(source))
    for face in FACES:
        # SDL_ttf without HarfBuzz kerns from the old 'kern' table and reads no OpenType
        # layout, so the layout tables go and 'kern' stays.
        subprocess.run([tool, os.path.join(fonts, face + ".ttf"), "--unicodes-file=" + listing,
                        "--legacy-kern", "--drop-tables+=GSUB,GPOS,GDEF,MATH,FFTM",
                        "--output-file=" + os.path.join(out, face + ".ttf")], check=True)


if __name__ == "__main__":
    main()
