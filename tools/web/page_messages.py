#!/usr/bin/env python3
"""Writes the web page's own messages in every language, for the page shell to show before the game
runs (loading, and why it cannot start), from the same language files the game reads.

    page_messages.py SOURCE_ROOT OUTPUT.js

The page picks the player's saved language, else the browser's, like the game does, so the
output also carries the saved numbers of the languages and their codes.
"""
import json
import pathlib
import sys

# What the page says, by its name in hosts/web/shell/app.js, as keys of the language files.
MESSAGES = {
    "loading": "LOADING...",
    "noWebAssembly": "THIS BROWSER CANNOT RUN THE GAME. PLEASE OPEN IT IN AN UP-TO-DATE BROWSER.",
    "noWebGL": "THIS BROWSER CANNOT DRAW THE GAME. PLEASE TURN ON HARDWARE ACCELERATION OR OPEN IT IN ANOTHER BROWSER.",
    "noIsolation": "THE GAME COULD NOT START ON THIS PAGE. PLEASE RELOAD IT; IF THIS MESSAGE STAYS, OPEN THE GAME AT "
                   "ITS HTTPS ADDRESS.",
    "noFiles": "THE GAME'S FILES COULD NOT BE LOADED. CHECK THE CONNECTION AND RELOAD.",
    "stopped": "THE GAME STOPPED. PLEASE RELOAD THE PAGE.",
    "turn": "TURN YOUR PHONE UPRIGHT TO PLAY.",
}
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "lang"))
from language_list import languages  # noqa: E402  (the game's one list of languages)


def read_po(path):
    table, key = {}, None
    for line in path.read_bytes().decode("utf-8").split("\r\n"):
        if line.startswith('msgid "'):
            key = line[7:-1]
        elif line.startswith('msgstr "') and key is not None:
            table[key] = line[8:-1]
            key = None
    return table


def main():
    root, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    listed = languages(str(root / "platform" / "LanguageList.h"))
    codes = {str(language.number): language.file or "en" for language in listed}
    texts = {"en": {name: key for name, key in MESSAGES.items()}}
    for code in codes.values():
        if code == "en":
            continue
        table = read_po(root / "assets" / "Languages" / (code + ".po"))
        missing = [key for key in MESSAGES.values() if not table.get(key)]
        if missing:
            sys.exit("page_messages: %s.po lacks %s" % (code, missing))
        texts[code] = {name: table[key] for name, key in MESSAGES.items()}
    data = json.dumps({"codes": codes, "texts": texts}, ensure_ascii=False, sort_keys=True)
    output.write_text("// Made by tools/web/page_messages.py from the language files.\n"
                      "window.zorblentPageTexts = " + data + ";\n", encoding="utf-8")


if __name__ == "__main__":
    main()
