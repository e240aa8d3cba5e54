"""The languages the game speaks, read from their one list, platform/LanguageList.h, so that the
scene generator and the language tools name the same languages as the game."""
import os
import re
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIST = os.path.join(ROOT, "platform", "LanguageList.h")

_ROW = re.compile(r'ROW\(extra,\s*(\w+),\s*(\d+),\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)",\s*(\w+),\s*"([^"]*)"\)')


@dataclass
class ListedLanguage:
    enumerator: str   # the game's name of it, as its log lines and events write it
    number: int       # the saved number of the player's choice
    locale: str       # the locale language subtag that chooses it, "" for none
    file: str         # assets/Languages/<file>.po, "" for English
    face: str         # the CJK face that draws it, "" for the alphabetic scripts
    handler: str      # its button calls OnLanguage<handler>Pressed
    own_name: str     # its own name, on its button


def languages(path=LIST):
    """The rows in their order; a row the pattern misses is an error, not a language left out."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    rows = [line for line in text.splitlines() if line.strip().startswith("ROW(")]
    found = [_ROW.search(line) for line in rows]
    bad = [line.strip() for line, match in zip(rows, found) if match is None]
    if bad or not found:
        raise ValueError("%s: rows not read: %s" % (path, bad or "none found"))
    return [ListedLanguage(m[1], int(m[2]), m[3], m[4], m[5], m[6], m[7]) for m in found]
