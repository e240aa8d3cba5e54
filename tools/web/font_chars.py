#!/usr/bin/env python3
"""Writes every character the game can show, for cutting the web build's fonts down to them.

The texts come from the scene, the language files and the game's own sources (every character of
them, so a text built in code is covered as well as one in the scene), the icons from the sprite
table's code points, and printable ASCII for numbers and names typed by the game. Usage:
    font_chars.py SOURCE_ROOT OUTPUT
The output is only rewritten when the set changed, so the fonts are only cut again then.
"""
import pathlib
import re
import sys

TEXT_FOLDERS = ["game"]
ESCAPE = re.compile(r"\\[uU]([0-9a-fA-F]{4,8})")
ICON = re.compile(r"0x(F[0-9A-Fa-f]{3})\b")


def characters(root: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    files = [p for p in (root / "assets").rglob("*") if p.suffix in {".json", ".po", ".txt"}]
    for folder in TEXT_FOLDERS:
        files += [p for p in (root / folder).rglob("*") if p.suffix in {".cpp", ".h"}]
    for path in files:
        text = path.read_text(encoding="utf-8")
        chars.update(ch for ch in text if ch >= " ")
        chars.update(chr(int(m, 16)) for m in ESCAPE.findall(text))
    sprites = (root / "engine" / "scene" / "Sprites.h").read_text(encoding="utf-8")
    chars.update(chr(int(m, 16)) for m in ICON.findall(sprites))
    return {ch for ch in chars if ch.isprintable() or ord(ch) >= 0xE000}


def main() -> int:
    root, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    text = "".join(sorted(characters(root)))
    if not output.exists() or output.read_text(encoding="utf-8") != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
