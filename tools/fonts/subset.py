#!/usr/bin/python3
"""Cuts the game's fonts down to the characters it can show, for the desktop and the web builds.

    tools/fonts/subset.py SOURCE_ROOT OUT_DIR CHARS_FILE FONT[:FACES]...

Each FONT (a .ttf, or a .ttc of which the first FACES faces are kept, all by default, as each CJK
language draws with its own face of the collection) is written to OUT_DIR under its own name, cut
to:
- every character of the scene, the language files and the game's own sources (so a text built in
  code is covered as well as one in the scene), with the sources' \\u escapes;
- the icons of the sprite table's code points;
- printable ASCII, and the Latin, Greek, Cyrillic and kana blocks a player's name on the boards
  is most likely written in (whatever a face still lacks, the game draws as "?").
The character set is kept in CHARS_FILE (outside OUT_DIR, which is shipped), and a font is only cut again when the set,
its source or this script changed. A character the source face has but the cut lost fails the run
(exit 1), naming the font and the characters. Run with /usr/bin/python3 (Debian's fontTools).
"""
import logging
import pathlib
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_FOLDERS = ["game", "engine", "watching", "platform"]  # platform/: the language list's own names
ESCAPE = re.compile(r"\\[uU]([0-9a-fA-F]{4,8})")
ICON = re.compile(r"0x(F[0-9A-Fa-f]{3})\b")
# Blocks kept for names typed by players: Latin-1, Latin Extended-A and -B, Greek, Cyrillic,
# hiragana and katakana. A face keeps only those it has; the CJK ideographs and Hangul are too many.
NAME_BLOCKS = [(0x00A0, 0x024F), (0x0370, 0x03FF), (0x0400, 0x04FF), (0x3040, 0x30FF)]


def characters(root: pathlib.Path) -> set:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for first, last in NAME_BLOCKS:
        chars.update(chr(c) for c in range(first, last + 1))
    files = [p for p in (root / "assets").rglob("*") if p.suffix in {".json", ".po", ".txt"}]
    for folder in TEXT_FOLDERS:
        files += [p for p in (root / folder).rglob("*") if p.suffix in {".cpp", ".h"}]
    for path in files:
        text = path.read_text(encoding="utf-8")
        chars.update(ch for ch in text if ch >= " ")
        chars.update(chr(int(m, 16)) for m in ESCAPE.findall(text))
    sprites = (root / "engine" / "scene" / "Sprites.h").read_text(encoding="utf-8")
    chars.update(chr(int(m, 16)) for m in ICON.findall(sprites))
    # Spaces other than ' ' (the no-break space French puts before its colons) are no printable
    # characters to Python, yet drawn as any other.
    return {ch for ch in chars if ch.isprintable() or unicodedata.category(ch) == "Zs" or ord(ch) >= 0xE000}


def options() -> subset.Options:
    o = subset.Options()
    o.layout_features = ["*"]
    o.hinting = False
    o.desubroutinize = True
    o.notdef_outline = True
    return o


def cut(face: TTFont, text: str) -> TTFont:
    subsetter = subset.Subsetter(options())
    subsetter.populate(text=text)
    subsetter.subset(face)
    return face


def faces(path: pathlib.Path, count=None) -> list:
    if path.suffix == ".ttc":
        return list(TTCollection(str(path)).fonts)[:count]
    return [TTFont(str(path))]


def lost(source: pathlib.Path, out: pathlib.Path, text: str) -> list:
    """The characters of the set a face of the source has and the same face of the cut lacks."""
    problems = []
    for number, (before, after) in enumerate(zip(faces(source), faces(out))):
        had, has = before.getBestCmap(), after.getBestCmap()
        missing = sorted({c for c in text if ord(c) in had and ord(c) not in has})
        if missing:
            shown = " ".join("U+%04X" % ord(c) for c in missing[:20])
            problems.append("%s face %d lost %d characters: %s" % (out.name, number, len(missing), shown))
    return problems


def write(source: pathlib.Path, count, out: pathlib.Path, text: str) -> None:
    tmp = out.with_name(out.name + ".tmp")
    if source.suffix == ".ttc":
        collection = TTCollection()
        collection.fonts = [cut(face, text) for face in faces(source, count)]
        collection.save(str(tmp))
    else:
        cut(TTFont(str(source)), text).save(str(tmp))
    tmp.replace(out)


def main() -> int:
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)  # the tables it drops, by name
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    root, out_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    sources = []
    for arg in sys.argv[4:]:
        path, _, count = arg.partition(":")
        sources.append((pathlib.Path(path), int(count) if count else None))
    out_dir.mkdir(parents=True, exist_ok=True)
    text = "".join(sorted(characters(root)))
    chars = pathlib.Path(sys.argv[3])
    if not chars.exists() or chars.read_text(encoding="utf-8") != text:
        chars.write_text(text, encoding="utf-8")
    newest_input = max(chars.stat().st_mtime, pathlib.Path(__file__).stat().st_mtime)
    problems = []
    for source, count in sources:
        if not source.exists():
            problems.append("font %s is missing: run scripts/install-deps.sh" % source)
            continue
        out = out_dir / source.name
        if out.exists() and out.stat().st_mtime >= max(newest_input, source.stat().st_mtime):
            continue
        write(source, count, out, text)
        found = lost(source, out, text)
        if found:
            out.unlink()
            problems += found
    for problem in problems:
        print("subset.py: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
