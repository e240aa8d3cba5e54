#!/usr/bin/python3
"""The text ink check finds what it is there to find: with a Russian file whose stage-select title
is one word far too long for its box (and a scene that lets that title spill instead of cutting
it, as a text the game fits itself does) and whose colours-shop title holds a character no face
draws and is too long for its one line, a short tour of those two screens is reported with the element, the screen and the
language (the full check shows the shipped files clean)."""

import json
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import text_ink  # noqa: E402

BUILD = os.environ.get("ZORBLENT_BUILD", os.path.join(text_ink.ROOT, "build"))
ASSETS = os.path.join(text_ink.ROOT, "assets")

SHORT_TOUR = """until state == Welcome within 20
advance 40
click welcomeStartPrompt
until state == StageSelect within 5
advance 40
capture OUT/05-stage-select.png
click stageSelectColorsButton
until state == ColorsShop within 5
advance 40
capture OUT/07-shop.png
quit
"""
TOO_LONG = "ВЫБОРУРОВНЯСЛОЖНОСТИИСЦЕНЫИГРОВОГОПРОЦЕССА"
UNDRAWN = "字"   # a Han character: neither the Latin and Cyrillic faces nor their fallback have it
# The colours shop's title with that character, and too long for the one line its box has room for.
UNDRAWN_AND_CUT = "ЦВЕТА %s ЦВЕТОВЫЕ СХЕМЫ ДЛЯ ВСЕХ УРОВНЕЙ" % UNDRAWN


def spilling_title(element):
    if element["name"] == "stageSelectTitle":
        element["text"].update(bestFit=False, hOverflow="overflow", vOverflow="overflow")
    for child in element.get("children", []):
        spilling_title(child)


def faulty_assets(folder):
    """The shipped assets with a Russian file that breaks two texts."""
    os.makedirs(os.path.join(folder, "Languages"))
    for name in os.listdir(ASSETS):
        if name not in ("Languages", "scene.json"):
            os.symlink(os.path.join(ASSETS, name), os.path.join(folder, name))
    with open(os.path.join(ASSETS, "scene.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for element in scene["elements"]:
        spilling_title(element)
    with open(os.path.join(folder, "scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False)
    with open(os.path.join(ASSETS, "Languages", "ru.po"), "rb") as f:
        text = f.read().decode("utf-8")
    text, n1 = re.subn(r'(msgid "STAGE SELECT"\r\nmsgstr ")[^"]*"', r'\g<1>%s"' % TOO_LONG, text)
    text, n2 = re.subn(r'(msgid "COLOR SCHEMES"\r\nmsgstr ")[^"]*"', r'\g<1>%s"' % UNDRAWN_AND_CUT, text)
    assert n1 == 1 and n2 == 1, "the Russian file no longer holds the two texts the fault test breaks"
    with open(os.path.join(folder, "Languages", "ru.po"), "wb") as f:
        f.write(text.encode("utf-8"))


@unittest.skipUnless(os.path.exists(os.path.join(BUILD, "hosts", "desktop", "zorblent")), "no desktop build")
@unittest.skipUnless(text_ink.shutil.which("Xvfb"), "no Xvfb")
class TextInkFaults(unittest.TestCase):
    def tour(self, assets):
        with tempfile.TemporaryDirectory() as scratch:
            tour = os.path.join(scratch, "short.drive")
            with open(tour, "w", encoding="utf-8") as f:
                f.write(SHORT_TOUR)
            faulty_assets(assets)
            problems, screens, _, _ = text_ink.check_tour(BUILD, "Russian", "540x960", os.path.join(scratch, "out"),
                                                          assets, tour)
        self.assertEqual(screens, 2, problems)
        return problems

    def test_a_spilling_a_cut_and_an_undrawn_text_are_named_with_screen_and_language(self):
        with tempfile.TemporaryDirectory() as assets:
            problems = self.tour(os.path.join(assets, "assets"))
        where = "Russian 540x960 05-stage-select: stageSelectTitle \"%s\": " % TOO_LONG
        self.assertTrue(any(p.startswith(where) and "ink outside its box" in p for p in problems), problems)
        self.assertTrue(any(p.startswith(where) and "reach past the canvas" in p for p in problems), problems)
        where = "Russian 540x960 07-shop: colorsShopTitleText \"%s\": " % UNDRAWN_AND_CUT
        self.assertIn(where + "no face draws U+5B57 %s, left as a gap" % UNDRAWN, problems)
        self.assertTrue(any(p.startswith(where + "cut, ") for p in problems), problems)
        self.assertEqual(len(problems), 4, problems)

if __name__ == "__main__":
    unittest.main()
