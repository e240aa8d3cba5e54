#!/usr/bin/python3
"""Checks the shipped language files, assets/Languages/<code>.po, the way the game reads them.

    tools/lang/check_po.py             check every language; exit 1 on any problem
    tools/lang/check_po.py --report    also print each text's drawn size next to the English one
    tools/lang/check_po.py --fonts DIR the faces from DIR (the build's cut fonts, as shipped)
                                       instead of the Debian packages' folders

Run it with /usr/bin/python3, which has Debian's fontTools (python3-fonttools).

The game's loader is deliberately simple, so a file that a gettext tool accepts can still lose
entries in the game. This script parses each file by the loader's own line rules and checks:
- bytes: UTF-8 without a byte-order mark, every line ended by CR LF (a lone LF or CR would glue
  lines together and the game would silently lose every entry after it), no tabs, no blanks around
  a line, only the \\n escape, no double quote inside a text;
- the header entry (Language, UTF-8 charset, 8bit, Plural-Forms) and one blank line between entries,
  so that every msgid line becomes exactly one stored entry;
- the keys: exactly those of the template (zorblent.pot), each once, each translated; a text that
  stays as in English must be on the language's allow-list below;
- the texts: the {0}/{1} placeholders and the number of line breaks of the English text, two lines
  of similar drawn width, upper case in the scripts that have case, only 16-bit characters (the
  game handles a text as 16-bit units);
- the glyphs: every character in each face the language draws with, and the language menu's
  names of the languages in their faces;
- the fit: each text drawn in the scene's box, by the scene's own sizing (the renderer's shrink to
  fit, or the game's best fit), comes out at least MIN_SIZE_SHARE of the English text's size and,
  for a shrinking text, fits at its smallest size.
"""

import argparse
import json
import os
import re
import sys
from dataclasses import dataclass, field

from fontTools.ttLib import TTCollection, TTFont

import language_list

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LANGUAGE_DIR = os.path.join(ROOT, "assets", "Languages")
TEMPLATE = os.path.join(LANGUAGE_DIR, "zorblent.pot")
SCENE = os.path.join(ROOT, "assets", "scene.json")

# ---- The loader's line rules ----------------------------------------------------------------------
KEY_PREFIX, VALUE_PREFIX = 'msgid "', 'msgstr "'


@dataclass
class Parsed:
    table: dict = field(default_factory=dict)   # key -> value, as the game stores them
    repeated: list = field(default_factory=list)
    header: str = None                          # the pending value left by the header entry


def parse(text):
    """The game's loader, line for line: split at CR LF only, trim, classify, commit at any other
    line (where a value without a key, the header's, is dropped); only the \\n escape is replaced.
    A repeated key keeps its first value, as in the game, and is reported."""
    result = Parsed()
    key = value = None
    for raw in text.split("\r\n"):
        line = raw.strip()
        if line.startswith(KEY_PREFIX):
            key = line[len(KEY_PREFIX):-1] if len(line) > len(KEY_PREFIX) else ""
        elif line.startswith(VALUE_PREFIX):
            value = line[len(VALUE_PREFIX):-1] if len(line) > len(VALUE_PREFIX) else ""
        elif line.startswith('"'):
            piece = line[1:-1]
            if value is not None:
                value += piece
            else:
                key = (key or "") + piece
        elif key and value is not None:
            k, v = key.replace("\\n", "\n"), value.replace("\\n", "\n")
            if k in result.table:
                result.repeated.append(k)
            else:
                result.table[k] = v
            key = value = None
        elif value is not None:
            # A value without a key (the header entry) ends at this line and is dropped.
            if key == "" and result.header is None:
                result.header = value.replace("\\n", "\n")
            key = value = None
    return result


# ---- Languages ------------------------------------------------------------------------------------
STAGE_NAMES = ["8-BIT", "16-BIT", "32-BIT", "64-BIT", "128-BIT"]
NAME = ["ZORBLENT"]      # alphabetic scripts write the game's name as it is; the title is then not repeated
LATIN = "latin"
CYRILLIC = "cyrillic"
CJK = "cjk"


@dataclass
class Language:
    code: str
    name: str
    script: str
    same_as_english: list   # texts this language writes exactly as English does
    plural_forms: str
    cjk_face: str = None    # the Noto Sans CJK face with this language's glyph shapes


# What each language's file is checked against, by its file name: the script it writes, the texts
# it writes exactly as English does, and its plural rule. The languages themselves are the game's
# list (platform/LanguageList.h); one there with no entry here fails the check.
EXPECTED = {
    "fr": (LATIN, NAME + STAGE_NAMES + ["NORMAL"], "nplurals=2; plural=(n > 1);"),
    "de": (LATIN, NAME + STAGE_NAMES + ["NORMAL"], "nplurals=2; plural=(n != 1);"),
    "id": (LATIN, NAME + STAGE_NAMES + ["NORMAL"], "nplurals=1; plural=0;"),
    "it": (LATIN, NAME + STAGE_NAMES, "nplurals=2; plural=(n != 1);"),
    "ja": (CJK, STAGE_NAMES, "nplurals=1; plural=0;"),
    "ko": (CJK, STAGE_NAMES, "nplurals=1; plural=0;"),
    "pt": (LATIN, NAME + STAGE_NAMES + ["NORMAL", "CIRCULAR"], "nplurals=2; plural=(n != 1);"),
    "ru": (CYRILLIC, STAGE_NAMES,
           "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"),
    "es": (LATIN, NAME + STAGE_NAMES + ["NORMAL", "CIRCULAR"], "nplurals=2; plural=(n != 1);"),
    "zh-cn": (CJK, STAGE_NAMES, "nplurals=1; plural=0;"),
    "zh-tw": (CJK, STAGE_NAMES, "nplurals=1; plural=0;"),
}
GETTEXT_LANGUAGE = {"zh-cn": "zh_CN", "zh-tw": "zh_TW"}   # the header's Language field

# ---- Fonts ----------------------------------------------------------------------------------------
MANROPE = "/usr/share/fonts/truetype/manrope/"
FONTS = {   # face name -> (file, face name inside a collection)
    "body": (MANROPE + "Manrope-SemiBold.ttf", None),
    "heading": (MANROPE + "Manrope-ExtraBold.ttf", None),
}
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_FONTS = {   # the scene's font names for the faces of the CJK collection
    "asian-ja": "Noto Sans CJK JP Bold", "asian-ko": "Noto Sans CJK KR Bold",
    "asian-zh-cn": "Noto Sans CJK SC Bold", "asian-zh-tw": "Noto Sans CJK TC Bold",
}


def listed_languages():
    """The game's languages that load a file, each with what its file is checked against; and the
    problems of the list itself (a language with no expectations, a CJK face on another script)."""
    languages, problems = [], []
    for listed in language_list.languages():
        if not listed.file:
            continue
        if listed.file not in EXPECTED:
            problems.append("%s (%s.po) has no entry in EXPECTED of tools/lang/check_po.py"
                            % (listed.enumerator, listed.file))
            continue
        script, same_as_english, plural_forms = EXPECTED[listed.file]
        if (script == CJK) != bool(listed.face):
            problems.append("%s: a CJK face goes with the CJK script, and only with it" % listed.enumerator)
            continue
        languages.append(Language(listed.file, listed.enumerator, script, same_as_english, plural_forms,
                                  CJK_FONTS.get(listed.face)))
    listed_files = {l.code for l in languages}
    for name in sorted(os.listdir(LANGUAGE_DIR)):
        if name.endswith(".po") and name[:-3] not in listed_files:
            problems.append("%s is in no row of platform/LanguageList.h" % name)
    return languages, problems


LANGUAGES, LIST_PROBLEMS = listed_languages()


class Face:
    def __init__(self, path, name=None):
        if not os.path.exists(path):
            raise SystemExit("font %s is missing: run scripts/install-deps.sh" % path)
        if name is None:
            font = TTFont(path)
        else:
            fonts = [f for f in TTCollection(path).fonts if f["name"].getDebugName(4) == name]
            if not fonts:
                raise SystemExit("font %s has no face named %s" % (path, name))
            font = fonts[0]
        self.label = name or os.path.basename(path)
        self.cmap = font.getBestCmap()
        self.metrics = font["hmtx"].metrics
        em = font["head"].unitsPerEm
        self.em = float(em)
        hhea = font["hhea"]
        self.line_height = (hhea.ascent - hhea.descent + hhea.lineGap) / self.em

    def missing(self, text):
        return sorted({c for c in text if c != "\n" and ord(c) not in self.cmap})

    def width(self, line):
        """Width of one line in ems, as the layout adds advances (no kerning)."""
        return sum(self.metrics[self.cmap[ord(c)]][0] for c in line if ord(c) in self.cmap) / self.em


_faces = {}
_font_dir = None   # --fonts: where the faces are read from instead of the packages' folders


def face(path, name=None):
    if _font_dir is not None:
        path = os.path.join(_font_dir, os.path.basename(path))
    if (path, name) not in _faces:
        _faces[(path, name)] = Face(path, name)
    return _faces[(path, name)]


def faces_for(language):
    """The faces a language draws with: body and heading for alphabetic scripts, the language's own
    face of the CJK collection for Japanese, Korean and Chinese."""
    if language.script == CJK:
        return {"asian": face(NOTO_CJK, language.cjk_face)}
    return {"body": face(*FONTS["body"]), "heading": face(*FONTS["heading"])}


# ---- Where each text is drawn ---------------------------------------------------------------------
# Elements the game sizes to their box itself (best fit: all lines' height, the widest line's width).
GAME_FITTED = {
    "welcomeTitleTextTranslatedText", "reviewPromptText", "congratulationsDescriptionText", "tutorialText",
    "gameOverNewColorAvailableText", "gameOverText", "gameOverNextColorText", "tipPromptText",
    "stageSelectLockedText", "stageSelectDifficultyText", "stageSelectDifficultyDescriptionText",
    "playingNewUnlockText", "watchingTitleText", "watchingRunText", "flashWarningText",
}
UNLOCK_SECONDS = "60"
ACHIEVEMENT_SECONDS = "120"
WIDEST_PREVIOUS_STAGE = "64-BIT"
COINS_MISSING = "999"   # the widest count the game-over notice appends


# The web page's own messages, shown before the game runs (hosts/web/shell/app.js): the browser
# draws them with its fonts and wraps them to the page, so no box of the scene holds them.
PAGE_TEXTS = {
    "THIS BROWSER CANNOT RUN THE GAME. PLEASE OPEN IT IN AN UP-TO-DATE BROWSER.",
    "THIS BROWSER CANNOT DRAW THE GAME. PLEASE TURN ON HARDWARE ACCELERATION OR OPEN IT IN ANOTHER BROWSER.",
    "THE GAME COULD NOT START ON THIS PAGE. PLEASE RELOAD IT; IF THIS MESSAGE STAYS, OPEN THE GAME AT ITS HTTPS "
    "ADDRESS.",
    "THE GAME'S FILES COULD NOT BE LOADED. CHECK THE CONNECTION AND RELOAD.",
    "THE GAME STOPPED. PLEASE RELOAD THE PAGE.",
    "TURN YOUR PHONE UPRIGHT TO PLAY.",
}


# The options screen's labels, the first start's warning about flashing, the pause's leave, the keys screen.
OPTION_TEXTS = {
    "OPTIONS": ["optionsTitle"], "MUSIC": ["optionsMusicLabel"], "SOUND EFFECTS": ["optionsEffectsLabel"],
    "FEWER FLASHES": ["optionsCalmLabel", "flashWarningCalmLabel"],
    "SEND PLAY STATISTICS": ["optionsAnalyticsLabel"], "FULL SCREEN": ["optionsFullScreenLabel"],
    "THIS GAME HAS FLASHING LIGHTS\nAND A SPINNING, SHAKING VIEW.": ["flashWarningText"],
    "PRESS AGAIN TO LEAVE": ["playingPausedLeaveConfirmText"],
    "AUDIO OFFSET": ["optionsOffsetLabel", "calibrationTitle"],
    "TAP ALONG WITH THE BEAT": ["optionsCalibrateText", "calibrationText"],
    "KEYS": ["optionsKeysText", "keysTitle"], "LEFT": ["keysLeftLabel"], "RIGHT": ["keysRightLabel"],
    "CONFIRM": ["keysConfirmLabel"], "BACK": ["servicesScreenBackText", "keysBackLabel"],
    "PRESS A KEY": ["keysPrompt"],
}


def drawn_texts(key, lookup):
    """(element, text as drawn) for each place that shows the key; `lookup` translates a key."""
    if key in PAGE_TEXTS:
        return []
    if key in OPTION_TEXTS:
        return [(e, lookup(key)) for e in OPTION_TEXTS[key]]
    if key in STAGE_NAMES:
        return [(e, lookup(key)) for e in ("stageSelectDifficultyText", "gameOverText", "playingNewUnlockText")]
    if key in ("NORMAL", "MEDIUM", "HARD", "INSANE", "CIRCULAR"):
        return [("stageSelectDifficultyDescriptionText", lookup(key))]
    if key == "LOCKED":
        return []   # drawn only together with the next text, and checked with it
    if key == "REACH {0} SECONDS IN {1} TO UNLOCK":   # the stage select's notice, as the game composes it
        body = lookup(key).replace("{0}", UNLOCK_SECONDS).replace("{1}", lookup(WIDEST_PREVIOUS_STAGE))
        return [("stageSelectLockedText", '<color="#ff8080">(' + lookup("LOCKED") + ")</color>   " + body)]
    if key == "REACH {0} SECONDS IN A STAGE\nTO UNLOCK ITS ACHIEVEMENT":   # under the achievements' rows
        return [("servicesScreenHint", lookup(key).replace("{0}", ACHIEVEMENT_SECONDS))]
    if key == "NEXT COLOR IN ":
        return [("gameOverNextColorText", lookup(key) + COINS_MISSING)]
    if key == "THE SCORE SERVER CANNOT BE REACHED":   # the board's screen, and the notice of the menus
        return [("servicesScreenRows", lookup(key)), ("servicesAwayNotice", lookup(key))]
    if key == "YOUR BEST":   # under the stage's name in the watched run's caption
        return [("watchingRunText", lookup(WIDEST_PREVIOUS_STAGE) + "\n" + lookup(key))]
    if key == "LEADERBOARD":   # the stage's name follows on a second line
        return [("servicesScreenTitle", lookup(key) + "\n" + lookup(WIDEST_PREVIOUS_STAGE))]
    if key == "UNLOCKED":   # the achievements' rows, every stage in one state, then in the other
        return [("servicesScreenRows", "\n".join(lookup(stage) + "   " + lookup(state) for stage in STAGE_NAMES))
                for state in ("UNLOCKED", "LOCKED")]
    element = {
        "ACHIEVEMENTS": "servicesScreenTitle", "NO SCORES YET": "servicesScreenRows", "BACK": "servicesScreenBackText",
        "LOADING...": "servicesScreenRows",
        "THIS RUN CANNOT BE WATCHED": "servicesScreenNotice",
        "OWNED": "colorsShopOwnedLabel", "SCHEME": "colorsShopNumberLabel",
        "A GAME BY": "creditsGameByLabel", "THE ZORBLENT TEAM": "creditsGameByText",
        "MUSIC AND SOUND": "creditsMusicLabel", "SYNTHESISED IN CODE": "creditsMusic", "WEBSITE": "creditsWebsiteText",
        "RESET PROGRESS": "creditsResetText", "RESET ALL PROGRESS?": "resetPromptText",
        "COINS, COLORS, BEST TIMES AND\nUNLOCKED STAGES WILL BE ERASED.": "resetPromptDetail",
        "CANCEL": "resetCancelText", "RESET": "resetConfirmText",
        "ZORBLENT": "welcomeTitleTextTranslatedText", "STAGE SELECT": "stageSelectTitleText",
        "COLOR SCHEMES": "colorsShopTitleText", "CONGRATULATIONS!": "congratulationsTitleText",
        "HOLD!": "playingHoldTipText", "NEW COLOR AVAILABLE!": "gameOverNewColorAvailableText",
        "YOUR PROGRESS COULD NOT BE SAVED": "saveNotice", "REPLAY": "watchingTitleText",
        "STAGE COMPLETE": "gameOverTitleText", "STAGE PROGRESS": "gameOverTitleText",
        "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE": "tutorialText",
        "YOU HAVE DEFEATED ZORBLENT!\nIMPRESSIVE REFLEXES. THANKS FOR PLAYING.": "congratulationsDescriptionText",
        "IF YOU'RE HAVING FUN, WOULD YOU MIND\nLEAVING A POSITIVE REVIEW? THANK YOU!": "reviewPromptText",
    }.get(key, "tipPromptText")
    return [(element, lookup(key))]


# The game-services screen the desktop and web hosts add to the scene (engine/services/
# LocalServicesScreen.cpp): each text shrinks to fit, down to a third of its size.
SERVICES_BOXES = {
    "servicesScreenTitle": (960, 260, {"font": "heading", "size": 96, "bestFit": True, "minSize": 32, "maxSize": 96}),
    "servicesScreenRows": (900, 820, {"font": "body", "size": 60, "bestFit": True, "minSize": 20, "maxSize": 60}),
    "servicesScreenNotice": (900, 110, {"font": "body", "size": 54, "bestFit": True, "minSize": 18, "maxSize": 54}),
    "servicesScreenHint": (900, 150, {"font": "body", "size": 44, "bestFit": True, "minSize": 14, "maxSize": 44}),
    "servicesScreenBackText": (520, 160, {"font": "heading", "size": 72, "bestFit": True, "minSize": 24,
                                          "maxSize": 72}),
}


def scene_boxes():
    """Every text element's box size and text settings, by element name (and by name + "Text", as
    the game binds a text part)."""
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    boxes = {}

    def walk(element, parent_w, parent_h):
        r = element["rect"]
        w = (r["anchorMax"][0] - r["anchorMin"][0]) * parent_w + r["size"][0]
        h = (r["anchorMax"][1] - r["anchorMin"][1]) * parent_h + r["size"][1]
        if "text" in element:
            boxes[element["name"]] = boxes[element["name"] + "Text"] = (w, h, element["text"])
        for child in element.get("children", []):
            walk(child, w, h)

    for element in scene["elements"]:
        walk(element, 1080, 1920)
    boxes.update(SERVICES_BOXES)
    return boxes


def strip_tags(text):
    return re.sub(r"<[^>]*>", "", text)


def drawn_size(text, element, f, boxes):
    """The font size the text comes out at, and whether it fits its box."""
    w, h, settings = boxes[element]
    lines = strip_tags(text).split("\n")
    widest = max(f.width(line) for line in lines)
    if element in GAME_FITTED:   # the game's fit: the widest line in the width, all lines in the height
        return min(w / widest if widest else float("inf"), h / (len(lines) * f.line_height)), True
    top = settings.get("maxSize", settings["size"])
    low = settings.get("minSize", top) if settings.get("bestFit") else top
    for size in range(top, low - 1, -1):
        # The layout shows a text's first line even in a box a little shorter than the font's line
        # (a CJK face's lines are taller); whether its ink stays inside, text_ink.py sees in the pictures.
        one_line_shown = len(lines) == 1 and not settings.get("bestFit")
        if widest * size <= w + 0.5 and (one_line_shown or len(lines) * f.line_height * size <= h + 0.5):
            return size, True
    return low, False


# ---- Checks ---------------------------------------------------------------------------------------
MIN_SIZE_SHARE = 0.8         # a translation drawn smaller than this share of the English is too long
MIN_LINE_BALANCE = 0.7       # the shorter of two lines against the longer, in drawn width (English: 0.71 at least)
HEADER_FIELDS = ("Project-Id-Version: ", "Language: ", "MIME-Version: 1.0", "Content-Type: text/plain; charset=UTF-8",
                 "Content-Transfer-Encoding: 8bit", "Plural-Forms: ")


def check_bytes(data, problems):
    if data.startswith(b"\xef\xbb\xbf"):
        problems.append("starts with a byte-order mark")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.append("not UTF-8: %s" % e)
        return None
    lines = text.split("\r\n")
    glued = [number for number, line in enumerate(lines, 1) if "\n" in line or "\r" in line]
    if glued:   # the rest would only repeat what follows from this
        problems.append("a lone LF or CR in %d lines, first at CR LF line %d: lines end only at CR LF, so the "
                        "game would read them as one" % (len(glued), glued[0]))
        return None
    if not text.endswith("\r\n"):
        problems.append("does not end with CR LF (its last entry would not be stored)")
    for number, line in enumerate(lines, 1):
        if "\t" in line or line != line.strip():
            problems.append("line %d: tab or blanks around the line" % number)
        if line.startswith(("msgid ", "msgstr ", '"')):
            inner = line.split('"', 1)[1][:-1] if line.endswith('"') else None
            if inner is None:
                problems.append("line %d: no closing double quote" % number)
            elif '"' in inner:
                problems.append("line %d: a double quote inside the text (the game shows a backslash-quote as is)"
                                % number)
            elif re.search(r"\\[^n]|\\$", inner):
                problems.append("line %d: an escape other than \\n (the game shows it as written)" % number)
        elif line.startswith("msg"):
            problems.append("line %d: a keyword the game does not read (%s)" % (number, line.split()[0]))
    return text


def check_header(parsed, language, problems):
    header = parsed.header or ""
    for fieldname in HEADER_FIELDS:
        if fieldname not in header:
            problems.append("header lacks %r" % fieldname.strip())
    if "Language: %s\n" % GETTEXT_LANGUAGE.get(language.code, language.code) not in header:
        problems.append("header's Language field is not %s" % GETTEXT_LANGUAGE.get(language.code, language.code))
    if "Plural-Forms: %s\n" % language.plural_forms not in header:
        problems.append("header's Plural-Forms is not %r" % language.plural_forms)


def check_text(key, value, language, problems):
    where = "%r" % key
    if value == "":
        problems.append("%s is not translated (empty)" % where)
        return
    if value == key and key not in language.same_as_english:
        problems.append("%s is left in English" % where)
    if key in language.same_as_english and value != key:
        problems.append("%s is on the allow-list of texts kept in English but is translated" % where)
    if sorted(re.findall(r"\{\d\}", value)) != sorted(re.findall(r"\{\d\}", key)):
        problems.append("%s: placeholders %s, not %s" % (where, re.findall(r"\{\d\}", value),
                                                          re.findall(r"\{\d\}", key)))
    if value.count("\n") != key.count("\n"):
        problems.append("%s: %d line breaks, English has %d" % (where, value.count("\n"), key.count("\n")))
    if key.endswith(" ") and not value.endswith(" ") and language.script != CJK:
        problems.append("%s: lost the trailing blank before the number the game appends" % where)
    if language.script != CJK and value != value.upper():
        problems.append("%s: not upper case: %r" % (where, value))
    if language.script == CJK and re.search(r"[a-z]", value):
        problems.append("%s: Latin letters not upper case: %r" % (where, value))
    if any(ord(c) > 0xFFFF for c in value):
        problems.append("%s: a character outside 16 bits" % where)
    if value.startswith(" "):
        problems.append("%s: starts with a blank" % where)


def check_glyphs(parsed, language, faces, problems):
    for role, f in faces.items():
        missing = sorted({c for v in parsed.table.values() for c in f.missing(v)})
        if missing:
            problems.append("%s lacks %s" % (f.label, " ".join("U+%04X %s" % (ord(c), c) for c in missing)))


def check_fit(key, table, language, faces, boxes, problems, report):
    """Draws the key's texts as the scene does, in English and in the language, and compares."""
    english = lambda k: k
    translated = lambda k: table.get(k) or k
    for (element, text_en), (_, text_xx) in zip(drawn_texts(key, english), drawn_texts(key, translated)):
        font_role = boxes[element][2]["font"]
        f_en = face(*FONTS[font_role])
        f_xx = faces["asian"] if language.script == CJK else faces[font_role]
        size_en, _ = drawn_size(text_en, element, f_en, boxes)
        sizes = [(f_xx.label, drawn_size(text_xx, element, f_xx, boxes))]
        for label, (size_xx, fits) in sizes:
            share = size_xx / size_en
            if report:
                print("  %-5s %-38s %6.1f %6.1f  %.2f  %s" % (language.code, element, size_en, size_xx, share,
                                                            text_xx.replace("\n", " | ")))
            if not fits:
                problems.append("%s does not fit %s even at its smallest size in %s" % (text_xx, element, label))
            elif share < MIN_SIZE_SHARE:
                problems.append("%r in %s is drawn at %.0f%% of the English size in %s: shorten it"
                                % (text_xx, element, 100 * share, label))
        lines = strip_tags(text_xx).split("\n")
        if len(lines) == 2 and "\n" in key:   # the key's own two lines, not a title over a name
            a, b = (f_xx.width(line) for line in lines)
            if min(a, b) < MIN_LINE_BALANCE * max(a, b):
                problems.append("%r: its two lines differ too much in length (%.2f)" % (text_xx, min(a, b) / max(a, b)))


def check_language(language, keys, boxes, report):
    problems = []
    path = os.path.join(LANGUAGE_DIR, language.code + ".po")
    if not os.path.exists(path):
        return ["missing file"]
    with open(path, "rb") as f:
        data = f.read()
    text = check_bytes(data, problems)
    if text is None:
        return problems
    parsed = parse(text)
    entries = sum(1 for line in text.split("\r\n") if line.strip().startswith(KEY_PREFIX)) - 1
    if entries != len(parsed.table) + len(parsed.repeated):
        problems.append("%d msgid lines but %d stored entries: an entry lacks its msgstr or a blank line after it"
                        % (entries, len(parsed.table) + len(parsed.repeated)))
    for k in parsed.repeated:
        problems.append("%r is given twice" % k)
    check_header(parsed, language, problems)
    for k in keys:
        if k not in parsed.table:
            problems.append("%r is missing" % k)
    for k in parsed.table:
        if k not in keys:
            problems.append("%r is not a text the game looks up" % k)
    faces = faces_for(language)
    check_glyphs(parsed, language, faces, problems)
    for k in keys:
        if k in parsed.table:
            check_text(k, parsed.table[k], language, problems)
            check_fit(k, parsed.table, language, faces, boxes, problems, report)
    return problems


def check_menu_labels(boxes):
    """The language menu names each language in its own script, in the scene's font for that button;
    each CJK language's button in that language's face."""
    problems = []
    for name, (_, _, settings) in boxes.items():
        if not (name.startswith("language") and name.endswith("Text")) or name.endswith("TextText"):
            continue
        if settings["font"] in CJK_FONTS:
            faces = [face(NOTO_CJK, CJK_FONTS[settings["font"]])]
        else:
            faces = [face(*FONTS[settings["font"]])]
        for f in faces:
            if f.missing(settings["text"]):
                problems.append("%s: %s lacks %s" % (name, f.label, "".join(f.missing(settings["text"]))))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--report", action="store_true", help="print each text's drawn size against English")
    parser.add_argument("--fonts", metavar="DIR", help="read the faces from DIR (the build's cut fonts)")
    args = parser.parse_args()
    global _font_dir
    _font_dir = args.fonts
    with open(TEMPLATE, "rb") as f:
        template = f.read()
    problems = []
    text = check_bytes(template, problems)
    keys = list(parse(text).table) if text else []
    if problems or not keys:
        print("zorblent.pot: " + "; ".join(problems or ["no keys"]))
        return 1
    boxes = scene_boxes()
    failed = 0
    for language in LANGUAGES:
        problems = check_language(language, keys, boxes, args.report)
        print("%-6s %-20s %s" % (language.code, language.name, "ok" if not problems else "%d problems" % len(problems)))
        for p in problems:
            print("    " + p)
        failed += bool(problems)
    for p in LIST_PROBLEMS:
        print("list   " + p)
    failed += len(LIST_PROBLEMS)
    menu = check_menu_labels(boxes)
    print("menu   language names       %s" % ("ok" if not menu else "%d problems" % len(menu)))
    for p in menu:
        print("    " + p)
    failed += bool(menu)
    print("%d keys, %d languages, %d with problems" % (len(keys), len(LANGUAGES), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
