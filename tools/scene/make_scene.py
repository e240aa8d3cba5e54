#!/usr/bin/env python3
"""Writes assets/scene.json, Zorblent's scene: every interface element of every screen, the camera,
the fonts and the sounds. The layout is authored here, in code, so that one type scale, one spacing
grid and one palette hold on every screen; the JSON is generated from it and committed.

    tools/scene/make_scene.py            rewrite assets/scene.json
    tools/scene/make_scene.py --check    exit 1 if assets/scene.json differs from what this writes

How the scene works (platform/Scene.h and platform/Layout.h have the model):
- The canvas is 1080 units wide and at least 1920 tall (taller on tall phones), origin bottom
  left, inside the phone's safe area; wider windows letterbox it. Anchors are fractions of the
  parent's rectangle, "pos" is the pivot's offset from the anchor point, "size" is added to the
  anchors' span. Screens are built on a portrait phone: the top row (back, coins, pause) hangs
  from the top edge, the bottom row and the main button stand on the bottom edge, and each
  screen's card hangs below the top row, so a taller canvas opens up the middle, where the track
  flies in.
- Elements draw in file order, parents before children: later elements cover earlier ones.
- The game only shows and hides the elements it names. Everything else hangs below one of them,
  so nothing stays on screen by accident; the elements the game leaves shown when their screen is
  left (welcomeLocale, stageSelectTitle, gameOverTitle) hang below one that is hidden with it.
- A press goes to the topmost shown element with a button whose own rectangle holds the point.
  Elements without a button take no presses, and a press never passes to a parent.
- An element with a button draws its image in image colour x clamp(state colour x multiplier);
  its text and its children are not tinted. The buttons the game makes blink (it sets their
  normal colour to half-transparent white or black) are a ring with multiplier 2 around a plate
  of their own: the ring flashes white and rests black, the icon keeps its contrast throughout.
- Texts the game fits to their box (ApplyTextBestFit) get a box of as many lines as they have: the
  game's fit counts every line, so a text never leaves its box.
  Texts with "bestFit" are shrunk by the renderer, from maxSize down to minSize, to fit their box.
- Every text and icon sits on a dark plate: the track behind is bright and always moving.
- Buttons show icons, not words: the game translates only the texts it sets itself, so a word on
  a button would stay English in every language.
- Sprites are drawn by the renderer; engine/scene/Sprites.h lists them.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lang"))
import language_list  # noqa: E402

# ---- Canvas, grid and sizes (canvas units; 2 units are 1 pixel on a 540 x 960 screen) ----------
CANVAS_W = 1080
BLEED = 8000               # added to a full-screen backdrop so that it covers letterbox bars too
MARGIN = 48                # from the canvas edges to the nearest element
BOTTOM_MARGIN = 64
GAP = 24                   # between neighbours
PAD = 40                   # inside a card, from its edge to its content
TOP_BUTTON = 150           # back and pause controls
ROUND_BUTTON = 150         # round buttons of the bottom row
RING = 14                  # width of a blink ring outside its plate
PRIMARY_W, PRIMARY_H = 520, 168
ICON_SHARE = 0.5           # an icon's height as a share of its button's
CARD_W = CANVAS_W - 2 * MARGIN                            # 984: a card as wide as the screen
ARROW_W, ARROW_H = 149, 200                               # browse arrows beside a card: a finger wide on a 320 px phone
NARROW_CARD_W = CANVAS_W - 2 * (MARGIN + ARROW_W + GAP)   # 638: a card between two arrows

TOP_ROW_Y = -(MARGIN + TOP_BUTTON // 2)                          # centre of the top row, from the top edge
BOTTOM_ROW_Y = BOTTOM_MARGIN + ROUND_BUTTON // 2                 # centre of the bottom row, from the bottom
PRIMARY_Y = BOTTOM_MARGIN + ROUND_BUTTON + 64 + PRIMARY_H // 2   # centre of a screen's main button
SLOT_X = 240               # the bottom row's slots: the centre and this far to either side
CARD_TOP = -(MARGIN + TOP_BUTTON + 48)                           # top edge of a screen's card

# ---- Type scale (font sizes in canvas units) ---------------------------------------------------
CAPTION, BODY, SUBHEAD, TITLE, HEADLINE, DISPLAY = 36, 48, 64, 84, 120, 160
LINE = 1.37                # a font's line height as a share of its size
BODY_FONT, HEADING_FONT = "body", "heading"
# One face of the CJK collection per language: the same characters have regional shapes.
CJK_FONTS = [l.face for l in language_list.languages() if l.face]


def line_box(size):
    """The height of one line of text at `size`: the box at which a fitted one-line text comes out at
    `size`, and a row that holds a line of it."""
    return math.ceil(size * LINE)


# ---- Palette ------------------------------------------------------------------------------------
WHITE = "#ffffff"
MUTED = "#ffffffa8"
INK = "#121216"
GOLD = "#ffc83d"
SILVER = "#d4d8e0"
BRONZE = "#e39a62"
PLATE = "#0c0c12cc"
DIM = "#000000b0"
BLACK = "#000000"
BAR_TRACK = "#ffffff40"
RAYS = "#ffc83d50"

DARK_BUTTON = {"normal": "#26262fe6", "highlighted": "#34343fe6", "pressed": "#50505ef0", "disabled": "#26262f70"}
LIGHT_BUTTON = {"normal": "#ffffff", "highlighted": "#ececf2", "pressed": "#b4b4be", "disabled": "#ffffff60"}
DANGER_BUTTON = {"normal": "#c83838", "highlighted": "#d84444", "pressed": "#9c2a2a", "disabled": "#c8383870"}
BLINK_RING = {"normal": "#00000080", "highlighted": "#00000080", "pressed": "#ffffff", "disabled": "#00000040",
              "multiplier": 2}
OVERLAY_BUTTON = {"normal": "#ffffff", "highlighted": "#ffffff", "pressed": "#ffffff", "disabled": "#ffffff"}

# ---- Placement ----------------------------------------------------------------------------------
TOP, BOTTOM, CENTRE = (0.5, 1), (0.5, 0), (0.5, 0.5)
TOP_LEFT, TOP_RIGHT, LEFT, RIGHT = (0, 1), (1, 1), (0, 0.5), (1, 0.5)
PIVOT_TOP, PIVOT_LEFT, PIVOT_RIGHT, PIVOT_TOP_RIGHT = (0.5, 1), (0, 0.5), (1, 0.5), (1, 1)


def at(x, y, w, h, anchor=CENTRE, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "pos": [num(x), num(y)], "size": [num(w), num(h)]}


def stretch(inset=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0],
            "size": [-2 * inset, -2 * inset]}


def bleed():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [BLEED, BLEED]}


def num(v):
    return int(v) if float(v).is_integer() else round(v, 2)


# ---- Elements -----------------------------------------------------------------------------------
def el(name, rect, *children, image=None, text=None, button=None, active=True, behaviours=None, comment=None):
    e = {"name": name}
    if comment:
        e["comment"] = comment
    if not active:
        e["active"] = False
    e["rect"] = rect
    for key, value in (("image", image), ("text", text), ("button", button), ("behaviours", behaviours)):
        if value:
            e[key] = value
    kids = [c for c in children if c]
    if kids:
        e["children"] = kids
    return e


def hidden(name, comment):
    """An element the game needs by name but keeps hidden."""
    return el(name, at(0, 0, 0, 0), active=False, comment=comment)


def img(sprite, color=WHITE):
    return {"sprite": sprite, "color": color}


def txt(s, size, font=BODY_FONT, color=WHITE, align="MiddleCenter", shrink_to=None, rich=True):
    """A text at `size`; with `shrink_to` the renderer shrinks it down to that size to fit."""
    t = {"text": s, "font": font, "size": size, "align": align, "color": color}
    if shrink_to:
        t.update({"bestFit": True, "minSize": shrink_to, "maxSize": size})
    if not rich:
        t["richText"] = False
    return t


def fitted(s, size, font=BODY_FONT, color=WHITE, rich=True):
    """A text that the game sizes to its box; `size` is only what it starts with."""
    t = {"text": s, "font": font, "size": size, "align": "MiddleCenter", "color": color,
         "hOverflow": "overflow", "vOverflow": "overflow"}
    if not rich:
        t["richText"] = False
    return t


def btn(handler, colors):
    return {"onClick": handler, "colors": dict(colors)}


def icon(name, glyph, size, color=WHITE, x=0, y=0, anchor=CENTRE):
    return el(name, at(x, y, size, size, anchor), image=img("icon:" + glyph, color))


def plate(name, rect, *children, sprite="rounded", color=PLATE, **kw):
    return el(name, rect, *children, image=img(sprite, color), **kw)


def round_button(name, glyph, handler, rect, size, *extra, **kw):
    return el(name, rect, icon(name + "Icon", glyph, round(size * ICON_SHARE)), *extra,
              image=img("circle"), button=btn(handler, DARK_BUTTON), **kw)


def top_left_rect(size=TOP_BUTTON):
    return at(MARGIN + size / 2, TOP_ROW_Y, size, size, TOP_LEFT)


def top_left_button(name, glyph, handler, **kw):
    return round_button(name, glyph, handler, top_left_rect(), TOP_BUTTON, **kw)


def slot_rect(index, w=ROUND_BUTTON, h=ROUND_BUTTON):
    """Bottom-row slot -1, 0 or 1: left, centre, right."""
    return at(index * SLOT_X, BOTTOM_ROW_Y, w, h, BOTTOM)


def slot_button(name, glyph, handler, index, *extra, **kw):
    return round_button(name, glyph, handler, slot_rect(index), ROUND_BUTTON, *extra, **kw)


def primary_rect(w=PRIMARY_W, h=PRIMARY_H):
    return at(0, PRIMARY_Y, w, h, BOTTOM)


def primary_button(name, glyph, handler, **kw):
    return el(name, primary_rect(), icon(name + "Icon", glyph, round(PRIMARY_H * ICON_SHARE), INK),
              image=img("pill"), button=btn(handler, LIGHT_BUTTON), **kw)


def blinking_button(outer, inner, glyph, handler, rect, h, round_shape, light=False, **kw):
    """A button the game blinks: `outer` (shown and hidden by the game) holds `inner`, the button
    with the blink ring, which holds its own plate and the icon."""
    face = LIGHT_BUTTON["normal"] if light else DARK_BUTTON["normal"]
    face_plate = plate(inner + "Plate", stretch(RING),
                       icon(inner + "Icon", glyph, round(h * ICON_SHARE), INK if light else WHITE),
                       sprite="circle" if round_shape else "pill", color=face)
    ring = el(inner, stretch(), face_plate, image=img("ring" if round_shape else "pillRing"),
              button=btn(handler, BLINK_RING))
    return el(outer, rect, ring, **kw)


def slot_blinking(outer, inner, glyph, handler, index, **kw):
    size = ROUND_BUTTON + 2 * RING
    return blinking_button(outer, inner, glyph, handler, slot_rect(index, size, size), ROUND_BUTTON, True, **kw)


def primary_blinking(outer, inner, glyph, handler, **kw):
    return blinking_button(outer, inner, glyph, handler, primary_rect(PRIMARY_W + 2 * RING, PRIMARY_H + 2 * RING),
                           PRIMARY_H, False, light=True, **kw)


def card(name, w, h, *children, top=CARD_TOP, **kw):
    """A screen's card, hanging below the top row."""
    return plate(name, at(0, top, w, h, TOP, PIVOT_TOP), *children, **kw)


def centred_card(name, w, h, y_share, *children, **kw):
    """A card whose centre sits at a share of the canvas height."""
    return plate(name, at(0, 0, w, h, (0.5, y_share)), *children, **kw)


class Rows:
    """Stacks a card's rows from its top edge down. row() takes a row's height and returns the y of
    its centre from the card's top (negative, as children anchored to the top want it)."""

    def __init__(self, top_pad=PAD):
        self.y = top_pad

    def row(self, h, gap_after=GAP):
        centre = self.y + h / 2
        self.y += h + gap_after
        return -centre

    def height(self, bottom_pad=PAD):
        return self.y - GAP + bottom_pad


def stat(name, icon_element, value_name, value, x, y, width=280):
    """An icon over a value: a labelled number without a word, readable in every language."""
    value_h = line_box(SUBHEAD)
    return el(name, at(x, y, width, STAT_ICON + 8 + value_h, TOP),
              icon_element,
              el(value_name, at(0, value_h / 2, width, value_h, BOTTOM), text=txt(value, SUBHEAD, HEADING_FONT,
                                                                                 shrink_to=BODY)))


STAT_ICON = 56
STAT_H = STAT_ICON + 8 + line_box(SUBHEAD)


def stat_icon(name, glyph, color=WHITE):
    return icon(name, glyph, STAT_ICON, color, y=-STAT_ICON / 2, anchor=TOP)


def crown(name, h, color=GOLD, **kw):
    return el(name, at(0, -h / 2, h * 4 / 3, h, TOP), image=img("crown", color), **kw)


# Browsing arrows repeat while held, a little slower to start than to go on.
REPEAT = [{"type": "ButtonRepeater", "repeatDelay": 0.35, "repeatRetriggerInterval": 0.12}]


def browse_arrows(left_name, right_name, left_handler, right_handler, centre_y, behaviours=None):
    def arrow(name, glyph, handler, side):
        anchor = TOP_LEFT if side < 0 else TOP_RIGHT
        return el(name, at(-side * (MARGIN + ARROW_W / 2), centre_y, ARROW_W, ARROW_H, anchor),
                  icon(name + "Icon", glyph, 72), image=img("pill"), button=btn(handler, DARK_BUTTON),
                  behaviours=behaviours)
    return [arrow(left_name, "arrowLeft", left_handler, -1), arrow(right_name, "arrowRight", right_handler, 1)]


# ---- Shared elements ----------------------------------------------------------------------------
def coin_wallet():
    w, h, coin = 264, 96, 60
    text_x = GAP + coin + 16
    return el("coinWallet", at(-MARGIN, -MARGIN, w, h, TOP_RIGHT, PIVOT_TOP_RIGHT),
              el("coinWalletCoin", at(GAP + coin / 2, 0, coin, coin, LEFT), image=img("coin", GOLD)),
              el("coinWalletText", at(text_x, 0, w - text_x - GAP, h, LEFT, PIVOT_LEFT),
                 text=txt("000", BODY, HEADING_FONT, align="MiddleLeft", shrink_to=CAPTION)),
              image=img("pill", PLATE),
              comment="Coins held. Pinned by its top-right corner: the game counts it up and down and makes "
                      "it tremble up to 1.2 times its size while it counts.")


def back_button():
    return top_left_button("backButton", "back", "OnBackButton",
                           comment="Back to the welcome screen from the language, stage-select, credits and options screens.")


def service_buttons():
    """The game-services buttons share the bottom-left slot of the welcome, stage-select and
    game-over screens. The game hides the three plain variants at start and uses the others."""
    return [
        hidden("welcomeSignIn", "Replaced by welcomeSignInAndroid at start."),
        hidden("welcomeAchievements", "Replaced by welcomeAchievementsAndroid at start."),
        hidden("stageSelectLeaderboard", "Replaced by stageSelectLeaderboardAndroid at start."),
        slot_button("welcomeSignInAndroid", "gamepad", "OnWelcomeSignInPressed", -1, active=False),
        slot_button("welcomeAchievementsAndroid", "badge", "OnWelcomeAchievementsPressed", -1, active=False),
        slot_button("stageSelectLeaderboardAndroid", "trophy", "OnStageSelectLeaderboardPressed", -1, active=False),
    ]


def logo(name, w, h, size, *, frame_name, text_name, **kw):
    """The game's name in a frame on a plate."""
    frame_inset = GAP
    return plate(name, at(0, 0, w, h), el(frame_name, stretch(frame_inset), image=img("frame")),
                 el(text_name, at(0, 0, w - 2 * (frame_inset + PAD), line_box(size)),
                    text=txt("ZORBLENT", size, HEADING_FONT, shrink_to=size * 3 // 4)), **kw)


def share_title():
    w, h = 600, 160
    e = logo("shareTitle", w, h, SUBHEAD, frame_name="shareTitleFrame", text_name="shareTitleText",
             active=False, comment="Shown only in a shared screenshot, where the top row's buttons were.")
    e["rect"] = at(0, -MARGIN, w, h, TOP, PIVOT_TOP)
    return e


# ---- Screens ------------------------------------------------------------------------------------
def splash():
    return [el("splashScreen", bleed(), el("splashScreenImage", stretch(), image=img("", BLACK)),
               comment="Black cover while the language loads; the game fades the image out.")]


def welcome():
    title_w, title_h, title_at = 920, 300, 0.7
    shown_half = title_h * 0.88 / 2          # the game shows the title at 0.88 of its size
    title = logo("welcomeTitleText", title_w, title_h, DISPLAY, frame_name="welcomeTitleTextImage",
                 text_name="welcomeTitleTextText",
                 comment="Pops in at 0.88 of its size; the game colours the frame and the word with the beat.")
    title["rect"] = at(0, 0, title_w, title_h, (0.5, title_at))
    translated_h = line_box(SUBHEAD) + 16
    translated = el("welcomeTitleTextTranslated",
                    at(0, -shown_half - GAP - translated_h / 2, 760, translated_h, (0.5, title_at)),
                    el("welcomeTitleTextTranslatedText", stretch(8), text=fitted("ZORBLENT", SUBHEAD)),
                    image=img("pill", PLATE))
    crown_w, crown_h = 176, 132
    defeated = el("welcomeDefeated", at(0, shown_half + GAP + crown_h / 2, crown_w, crown_h, (0.5, title_at)),
                  el("welcomeDefeatedImage", stretch(22), image=img("crown"),
                     behaviours=[{"type": "UIWobble", "rotationScale": 6, "timeScale": 3}]),
                  image=img("pill", PLATE), comment="Crowns the title once the game has been beaten.")
    locale = round_button("welcomeLocale", "globe", "OnWelcomeLocalePressed",
                          at(SLOT_X, 0, ROUND_BUTTON, ROUND_BUTTON), ROUND_BUTTON,
                          comment="Left shown when the welcome screen is left, so it hangs under welcomeCredits, "
                                  "in the bottom row's right slot.")
    return [
        title, translated, defeated,
        primary_button("welcomeStartPrompt", "play", "OnWelcomeStartPromptPressed"),
        slot_button("welcomeCredits", "info", "OnWelcomeCreditsPressed", 0, locale),
    ]


# The menu's buttons, one per language of platform/LanguageList.h: handler suffix, the language's own
# name, and its font (an alphabetic script's name is in the body font).
LANGUAGES = [(l.handler, l.own_name, l.face or BODY_FONT) for l in language_list.languages()]


def language_menu():
    w, h, header = (CARD_W - GAP) / 2, 150, 144
    header_y = CARD_TOP - header / 2
    grid_top = CARD_TOP - header - 2 * GAP
    children = [plate("languageMenuHeader", at(0, header_y, header, header, TOP),
                      icon("languageMenuHeaderIcon", "globe", 80), sprite="circle")]
    for i, (handler, label, font) in enumerate(LANGUAGES):
        col, row = i % 2, i // 2
        rect = at((col - 0.5) * (w + GAP), grid_top - h / 2 - row * (h + GAP), w, h, TOP)
        children.append(el("language" + handler, rect,
                           el("language" + handler + "Text", stretch(GAP), text=txt(label, BODY, font, shrink_to=CAPTION)),
                           image=img("pill"), button=btn("OnLanguage" + handler + "Pressed", DARK_BUTTON)))
    return [el("languageMenu", stretch(), *children)]


def stage_select():
    rows = Rows()
    title_y = rows.row(line_box(SUBHEAD), 20)     # room for the name's jitter to 1.2 times its size
    name_h = line_box(HEADLINE)
    name_y = rows.row(name_h, 20)
    desc_y = rows.row(line_box(BODY), 32)
    stats_y = rows.row(STAT_H)
    card_h = rows.height()
    info = card("stageSelectCard", NARROW_CARD_W, card_h,
                el("stageSelectTitle", at(0, title_y, NARROW_CARD_W - 2 * PAD, line_box(SUBHEAD), TOP),
                   text=txt("STAGE SELECT", SUBHEAD, HEADING_FONT, MUTED, shrink_to=BODY),
                   comment="Left shown when the stage select is left, so it hangs under stageSelectDifficulty."),
                el("stageSelectDifficultyText", at(0, name_y, NARROW_CARD_W - 2 * PAD, name_h, TOP),
                   text=fitted("8-BIT", HEADLINE),
                   comment="Pops in; on the last two stages it jitters up to 1.2 times its size."),
                el("stageSelectDifficultyDescriptionText", at(0, desc_y, 480, line_box(BODY), TOP),
                   text=fitted("NORMAL", BODY, color=MUTED)),
                stat("stageSelectDifficultyBest", crown("stageSelectDifficultyBestIcon", STAT_ICON),
                     "stageSelectDifficultyBestValueText", "0.0", -150, stats_y),
                stat("stageSelectDifficultyAttempts", stat_icon("stageSelectDifficultyAttemptsIcon", "hash"),
                     "stageSelectDifficultyAttemptsValueText", "0", 150, stats_y))
    row_h = line_box(BODY)
    top3_h = 2 * GAP + 3 * row_h + 2 * 8
    places = []
    for i, (place, color) in enumerate([("First", GOLD), ("Second", SILVER), ("Third", BRONZE)]):
        y = -(GAP + row_h / 2 + i * (row_h + 8))
        name_w = NARROW_CARD_W - 2 * PAD - 64 - 16 - 180 - 16
        places += [
            el("stageSelectTopLeaderboard" + place + "Rank", at(PAD + 32, y, 64, row_h, TOP_LEFT),
               text=txt(str(i + 1), BODY, HEADING_FONT, color)),
            el("stageSelectTopLeaderboard" + place + "Name", at(PAD + 64 + 16, y, name_w, row_h, TOP_LEFT, PIVOT_LEFT),
               text=dict(fitted("", BODY, rich=False), align="MiddleLeft")),
            el("stageSelectTopLeaderboard" + place + "Time", at(-PAD, y, 180, row_h, TOP_RIGHT, PIVOT_RIGHT),
               text=txt("", BODY, HEADING_FONT, align="MiddleRight", shrink_to=CAPTION)),
        ]
    top3 = card("stageSelectTopLeaderboard", NARROW_CARD_W, top3_h, *places, top=CARD_TOP - card_h - GAP,
                active=False, behaviours=[{"type": "UITransition", "transitionOffset": [0, -60, 0],
                                           "transitionRate": 10}],
                comment="The stage's three best players, shown once their names have arrived.")
    locked = el("stageSelectLocked", primary_rect(CARD_W),
                el("stageSelectLockedText", at(0, 0, CARD_W - 2 * PAD, 3 * line_box(CAPTION)),
                   text=txt("(LOCKED)", CAPTION)),
                image=img("pill"), button=btn("OnStageSelectLockedPressed", DARK_BUTTON),
                comment="Says what unlocks the stage, wrapped to as many lines as it needs at the caption size; "
                        "its text bounces when pressed.")
    return [
        el("stageSelectDifficulty", stretch(), info),
        *browse_arrows("stageSelectLeft", "stageSelectRight", "OnStageSelectLeftPressed", "OnStageSelectRightPressed",
                       CARD_TOP - card_h / 2, behaviours=REPEAT),
        top3,
        primary_button("stageSelectStartPrompt", "play", "OnStageSelectStartPromptPressed"),
        locked,
        slot_blinking("stageSelectColors", "stageSelectColorsButton", "brush", "OnStageSelectColorsPressed", 0),
        slot_button("stageSelectShareAndroid", "share", "OnStageSelectSharePressed", 1),
        hidden("stageSelectShareiOS", "A second share button that the game keeps hidden."),
        round_button("stageSelectWatch", "watch", "OnStageSelectWatchPressed",
                     at(PRIMARY_W / 2 + GAP + ROUND_BUTTON / 2, PRIMARY_Y, ROUND_BUTTON, ROUND_BUTTON, BOTTOM),
                     ROUND_BUTTON, active=False,
                     comment="Watches the stage's best round; shown when the host keeps its replay."),
    ]


def colors_shop():
    rows = Rows()
    title_y = rows.row(line_box(SUBHEAD), 8)
    status_y = rows.row(line_box(CAPTION), 24)
    number_y = rows.row(line_box(BODY), 8)
    name_y = rows.row(line_box(TITLE))
    card_h = rows.height()
    inner_w = NARROW_CARD_W - 2 * PAD
    # Two labelled counts, a label on the left and its count on the right: how many schemes the
    # player owns, and where the one shown stands in the catalogue.
    count_w = 300                             # "72/72 (100%)"
    label_w = inner_w - count_w - GAP

    def label(name, s, y, h):
        return el(name, at(PAD, y, label_w, h, TOP_LEFT, PIVOT_LEFT),
                  text=txt(s, CAPTION, align="MiddleLeft", color=MUTED, shrink_to=CAPTION * 2 // 3))

    shop_card = card("colorsShopCard", NARROW_CARD_W, card_h,
                     el("colorsShopTitleText", at(0, title_y, inner_w, line_box(SUBHEAD), TOP),
                        text=txt("COLOR SCHEMES", SUBHEAD, HEADING_FONT, MUTED, shrink_to=BODY)),
                     label("colorsShopOwnedLabel", "OWNED", status_y, line_box(CAPTION)),
                     el("colorsShopCollectionStatusText",
                        at(-PAD, status_y, count_w, line_box(CAPTION), TOP_RIGHT, PIVOT_RIGHT),
                        text=txt("1/72 (1%)", CAPTION, HEADING_FONT, MUTED, align="MiddleRight")),
                     label("colorsShopNumberLabel", "SCHEME", number_y, line_box(BODY)),
                     el("colorsShopNumber", at(-PAD, number_y, 240, line_box(BODY), TOP_RIGHT, PIVOT_RIGHT),
                        text=txt("1/72", BODY, HEADING_FONT, align="MiddleRight"),
                        comment="Pops in whenever the scheme changes."),
                     el("colorsShopName", at(0, name_y, inner_w, line_box(TITLE), TOP),
                        text=txt("AZURE", TITLE, BODY_FONT, shrink_to=BODY)))
    cost_w, cost_h, coin = 280, 96, 60
    cost = el("colorsShopCost", at(0, PRIMARY_Y + PRIMARY_H / 2 + GAP + cost_h / 2, cost_w, cost_h, BOTTOM),
              el("colorsShopCostCoin", at(GAP + coin / 2, 0, coin, coin, LEFT), image=img("coin", GOLD)),
              el("colorsShopCostText", at(GAP + coin + 16, 0, cost_w - GAP - coin - 16 - GAP, cost_h, LEFT, PIVOT_LEFT),
                 text=txt("0", BODY, HEADING_FONT)),
              image=img("pill", PLATE), comment="The scheme's price, red while the coins fall short.")
    locked = el("colorsShopLocked", primary_rect(),
                icon("colorsShopLockedIcon", "lock", round(PRIMARY_H * ICON_SHARE)),
                image=img("pill"), button=btn("OnColorsShopLockedPressed", DARK_BUTTON),
                comment="Too expensive: pressing it shakes the coin wallet.")
    toggle = el("colorsShopToggle", primary_rect(),
                el("colorsShopToggleImage", at(0, 0, 176, 88), image=img("toggle")),
                image=img("pill"), button=btn("OnColorsShopTogglePressed", DARK_BUTTON),
                comment="Switches an owned scheme on or off; the game mirrors the switch to show off.")
    return [
        el("colorsShop", stretch(), shop_card),
        *browse_arrows("colorsShopLeft", "colorsShopRight", "OnColorsShopLeftPressed", "OnColorsShopRightPressed",
                       CARD_TOP - card_h / 2, behaviours=REPEAT),
        cost,
        primary_blinking("colorsShopBuy", "colorsShopBuyButton", "cart", "OnColorsShopBuyPressed"),
        locked, toggle,
        top_left_button("colorsShopBack", "back", "OnColorsShopBackPressed"),
    ]


def credits():
    rows = Rows()
    logo_y = rows.row(line_box(TITLE), 16)
    by_y = rows.row(line_box(CAPTION), 8)
    link_h = 150
    team_y = rows.row(link_h, 40)
    music_y = rows.row(line_box(CAPTION), 8)
    synth_y = rows.row(line_box(BODY), 40)
    site_y = rows.row(link_h)
    card_h = rows.height()
    inner_w = CARD_W - 2 * PAD

    def link(name, glyph, label, handler, y):
        w = 720
        text_x = GAP + 56 + 16
        return el(name, at(0, y, w, link_h, TOP),
                  icon(name + "Icon", glyph, 56, x=GAP + 28, anchor=LEFT),
                  el(name + "Text", at(text_x, 0, w - text_x - GAP - 28, link_h, LEFT, PIVOT_LEFT),
                     text=txt(label, BODY, shrink_to=CAPTION)),
                  image=img("pill"), button=btn(handler, DARK_BUTTON))

    reset = el("creditsReset", primary_rect(PRIMARY_W, 150),
               el("creditsResetText", stretch(GAP), text=txt("RESET PROGRESS", BODY, shrink_to=CAPTION)),
               image=img("pill"), button=btn("OnCreditsReset", DANGER_BUTTON), active=False,
               comment="Offered in development builds only.")
    credits_card = card("creditsCard", CARD_W, card_h,
                        el("creditsTitle", at(0, logo_y, inner_w, line_box(TITLE), TOP),
                           text=txt("ZORBLENT", TITLE, HEADING_FONT)),
                        el("creditsGameByLabel", at(0, by_y, inner_w, line_box(CAPTION), TOP),
                           text=txt("A GAME BY", CAPTION, color=MUTED)),
                        link("creditsGameBy", "at", "THE ZORBLENT TEAM", "OnCreditsGameBy", team_y),
                        el("creditsMusicLabel", at(0, music_y, inner_w, line_box(CAPTION), TOP),
                           text=txt("MUSIC AND SOUND", CAPTION, color=MUTED)),
                        el("creditsMusic", at(0, synth_y, inner_w, line_box(BODY), TOP),
                           text=txt("SYNTHESISED IN CODE", BODY)),
                        link("creditsWebsite", "link", "WEBSITE", "OnCreditsWebsite", site_y))
    return [el("credits", stretch(), credits_card, reset)]


# ---- Options (reached from the welcome screen) -------------------------------------------------
OPTION_ROW_H = 152        # a finger wide on the smallest phone
STEP_W = 152               # the - and + buttons beside a volume
VOLUME_W = 176             # the volume between them, "100%"
TOGGLE_W, TOGGLE_H = 176, 88


def card_title(name, s, y, w):
    """A card's muted heading in its top row."""
    return el(name, at(0, y, w, line_box(SUBHEAD), TOP),
              text=txt(s, SUBHEAD, HEADING_FONT, MUTED, shrink_to=BODY))


def options():
    """The player's options: the two volumes in steps, the switch for fewer flashes and less motion,
    the analytics switch and, on the desktop, full screen and the keys. The labels are set by the
    game (so they are translated); the values are numbers and switches, readable in every language."""
    rows = Rows()
    title_y = rows.row(line_box(SUBHEAD), 32)
    inner_w = CARD_W - 2 * PAD
    row_ys = [rows.row(OPTION_ROW_H) for _ in range(8)]
    card_h = rows.height()

    def label(name, s, w):
        return el(name, at(PAD, 0, w, OPTION_ROW_H, LEFT, PIVOT_LEFT),
                  text=txt(s, BODY, align="MiddleLeft", shrink_to=CAPTION))

    def step(name, glyph, handler, x):
        return el(name, at(x, 0, STEP_W, OPTION_ROW_H, RIGHT, PIVOT_RIGHT), icon(name + "Icon", glyph, 56),
                  image=img("pill"), button=btn(handler, DARK_BUTTON), behaviours=REPEAT)

    def stepper(name, s, handler, y):
        label_w = inner_w - 2 * STEP_W - VOLUME_W - 3 * GAP
        return el(name, at(0, y, CARD_W, OPTION_ROW_H, TOP),
                  label(name + "Label", s, label_w),
                  step(name + "Down", "minus", "On" + handler + "DownPressed", -(PAD + STEP_W + GAP + VOLUME_W + GAP)),
                  el(name + "Value", at(-(PAD + STEP_W + GAP), 0, VOLUME_W, OPTION_ROW_H, RIGHT, PIVOT_RIGHT),
                     text=txt("100%", BODY, HEADING_FONT, shrink_to=CAPTION)),
                  step(name + "Up", "plus", "On" + handler + "UpPressed", -PAD))

    def switch(name, s, handler, y, **kw):
        return el(name, at(0, y, CARD_W, OPTION_ROW_H, TOP),
                  label(name + "Label", s, inner_w - TOGGLE_W - 2 * GAP - 2 * 16),
                  el(name + "Toggle", at(-PAD, 0, TOGGLE_W + 32, OPTION_ROW_H, RIGHT, PIVOT_RIGHT),
                     el(name + "ToggleImage", at(0, 0, TOGGLE_W, TOGGLE_H), image=img("toggle")),
                     image=img("pill"), button=btn(handler, DARK_BUTTON)),
                  **kw)

    def page(name, glyph, s, handler, y, **kw):
        """A row that opens a page of its own."""
        return el(name, at(0, y, inner_w, OPTION_ROW_H, TOP),
                  icon(name + "Icon", glyph, 56, x=GAP + 28, anchor=LEFT),
                  el(name + "Text", at(GAP + 56 + 16, 0, inner_w - 2 * (GAP + 56 + 16), OPTION_ROW_H, LEFT, PIVOT_LEFT),
                     text=txt(s, BODY, align="MiddleLeft", shrink_to=CAPTION)),
                  image=img("pill"), button=btn(handler, DARK_BUTTON), **kw)

    options_card = card("optionsCard", CARD_W, card_h,
                        card_title("optionsTitle", "OPTIONS", title_y, inner_w),
                        stepper("optionsMusic", "MUSIC", "OptionsMusic", row_ys[0]),
                        stepper("optionsEffects", "SOUND EFFECTS", "OptionsEffects", row_ys[1]),
                        switch("optionsCalm", "FEWER FLASHES", "OnOptionsCalmPressed", row_ys[2],
                               comment="Softens the beat's pulses and colour changes and stills the camera."),
                        switch("optionsAnalytics", "SEND PLAY STATISTICS", "OnOptionsAnalyticsPressed", row_ys[3]),
                        stepper("optionsOffset", "AUDIO OFFSET", "OptionsOffset", row_ys[4]),
                        page("optionsCalibrate", "clock", "TAP ALONG WITH THE BEAT", "OnOptionsCalibratePressed",
                             row_ys[5], comment="Finds the audio offset by tapping along with a steady beat."),
                        switch("optionsFullScreen", "FULL SCREEN", "OnOptionsFullScreenPressed", row_ys[6],
                               comment="Shown on hosts with a window."),
                        page("optionsKeys", "keyboard", "KEYS", "OnOptionsKeysPressed", row_ys[7],
                             comment="The keyboard's keys for the sides, confirm and back; shown on hosts with a window."))
    return [el("options", stretch(), options_card)]


def keys_screen():
    """The keyboard's chosen keys: a row per action, its key on the right; pressing a row makes it
    wait for the next key. The key names come from the keyboard; the game sets every text."""
    rows = Rows()
    title_y = rows.row(line_box(SUBHEAD), 32)
    inner_w = CARD_W - 2 * PAD
    actions = [("Left", "LEFT"), ("Right", "RIGHT"), ("Confirm", "CONFIRM"), ("Back", "BACK")]
    row_ys = [rows.row(OPTION_ROW_H, GAP) for _ in actions]
    prompt_y = rows.row(line_box(BODY))
    card_h = rows.height()
    value_w = 400
    label_w = inner_w - value_w - GAP

    def row(action, s, y):
        name = "keys" + action
        return el(name, at(0, y, inner_w, OPTION_ROW_H, TOP),
                  el(name + "Label", at(GAP + 28, 0, label_w - GAP - 28, OPTION_ROW_H, LEFT, PIVOT_LEFT),
                     text=txt(s, BODY, align="MiddleLeft", shrink_to=CAPTION)),
                  el(name + "Value", at(-(GAP + 28), 0, value_w - GAP - 28, OPTION_ROW_H, RIGHT, PIVOT_RIGHT),
                     text=txt("SPACE", BODY, HEADING_FONT, align="MiddleRight", shrink_to=CAPTION)),
                  image=img("pill"), button=btn("OnKeys" + action + "Pressed", DARK_BUTTON))

    prompt = el("keysPrompt", at(0, prompt_y, inner_w, line_box(BODY), TOP),
                text=txt("PRESS A KEY", BODY, color=MUTED, shrink_to=CAPTION), active=False,
                comment="Shown while a row waits for its key.")
    keys_card = card("keysCard", CARD_W, card_h, card_title("keysTitle", "KEYS", title_y, inner_w),
                     *(row(action, s, y) for (action, s), y in zip(actions, row_ys)), prompt)
    return [el("keys", stretch(), keys_card)]


def calibration():
    """Taps along with the music's beat: the pad beats with it, the offset found shows above."""
    rows = Rows()
    title_y, text_y, value_y = (rows.row(line_box(size), gap) for size, gap in ((SUBHEAD, 16), (BODY, 24),
                                                                                (HEADLINE, GAP)))
    card_h, inner_w = rows.height(), CARD_W - 2 * PAD
    calibration_card = card("calibrationCard", CARD_W, card_h,
                            card_title("calibrationTitle", "AUDIO OFFSET", title_y, inner_w),
                            el("calibrationText", at(0, text_y, inner_w, line_box(BODY), TOP),
                               text=txt("TAP ALONG WITH THE BEAT", BODY, shrink_to=CAPTION)),
                            el("calibrationValue", at(0, value_y, inner_w, line_box(HEADLINE), TOP),
                               text=txt("+0 MS", HEADLINE, HEADING_FONT, shrink_to=SUBHEAD)))
    pad = 440
    tap = el("calibrationTap", at(0, PRIMARY_Y + pad / 2 - PRIMARY_H / 2, pad, pad, BOTTOM),
             icon("calibrationTapIcon", "target", 200, INK), image=img("circle"), button=btn("OnCalibrationTapPressed",
                                                                                          LIGHT_BUTTON),
             comment="Tapped on every beat; the game makes it beat with the music.")
    return [el("calibration", stretch(), calibration_card, tap)]


def flash_warning():
    """Said on the welcome screen until the player first leaves it: the game flashes and moves, and
    the switch that calms it is right there."""
    rows = Rows()
    text_y = rows.row(TWO_LINES, GAP)
    switch_y = rows.row(OPTION_ROW_H)
    card_h = rows.height()
    inner_w = CARD_W - 2 * PAD
    y_share = 0.42
    warning = centred_card("flashWarning", CARD_W, card_h, y_share,
                           el("flashWarningText", at(0, text_y, inner_w, TWO_LINES, TOP),
                              text=fitted("THIS GAME HAS FLASHING LIGHTS\nAND A SPINNING, SHAKING VIEW.", CAPTION)),
                           el("flashWarningCalm", at(0, switch_y, CARD_W, OPTION_ROW_H, TOP),
                              el("flashWarningCalmLabel",
                                 at(PAD, 0, inner_w - TOGGLE_W - 2 * GAP - 2 * 16, OPTION_ROW_H, LEFT, PIVOT_LEFT),
                                 text=txt("FEWER FLASHES", BODY, align="MiddleLeft", shrink_to=CAPTION)),
                              el("flashWarningCalmToggle",
                                 at(-PAD, 0, TOGGLE_W + 32, OPTION_ROW_H, RIGHT, PIVOT_RIGHT),
                                 el("flashWarningCalmToggleImage", at(0, 0, TOGGLE_W, TOGGLE_H), image=img("toggle")),
                                 image=img("pill"), button=btn("OnOptionsCalmPressed", DARK_BUTTON))),
                           active=False,
                           comment="Shown on the welcome screen of the first start, until the screen is left.")
    return [warning]


def welcome_options_button():
    return top_left_button("welcomeOptions", "gear", "OnWelcomeOptionsPressed",
                           comment="Opens the options; hidden with the welcome screen.")


def reset_dialog():
    rows = Rows()
    question_y = rows.row(line_box(SUBHEAD), 16)
    detail_h = 2 * line_box(CAPTION)
    detail_y = rows.row(detail_h, 40)
    buttons_h = 150
    buttons_top = rows.row(buttons_h)
    card_h = rows.height()
    y_share = 0.55
    dialog = centred_card("resetPrompt", CARD_W, card_h, y_share,
                          el("resetPromptText", at(0, question_y, CARD_W - 2 * PAD, line_box(SUBHEAD), TOP),
                             text=txt("RESET ALL PROGRESS?", SUBHEAD, HEADING_FONT, shrink_to=BODY)),
                          el("resetPromptDetail", at(0, detail_y, CARD_W - 2 * PAD, detail_h, TOP),
                             # Two lines of the CJK face's taller lines shrink a little to keep both.
                             text=txt("COINS, COLORS, BEST TIMES AND\nUNLOCKED STAGES WILL BE ERASED.", CAPTION,
                                      color=MUTED, shrink_to=CAPTION - 6)),
                          comment="Offered in development builds only, from the credits.")
    button_w = (CARD_W - 2 * PAD - GAP) / 2
    buttons_y = card_h / 2 + buttons_top     # from the card's centre

    def choice(name, label, handler, side, colors):
        return el(name, at(side * (button_w + GAP) / 2, buttons_y, button_w, buttons_h, (0.5, y_share)),
                  el(name + "Text", stretch(GAP), text=txt(label, BODY, shrink_to=CAPTION)),
                  image=img("pill"), button=btn(handler, colors))

    return [dialog, choice("resetCancel", "CANCEL", "OnResetCancel", -1, DARK_BUTTON),
            choice("resetConfirm", "RESET", "OnResetConfirm", 1, DANGER_BUTTON)]


def two_line_text(name, s, y, size=CAPTION, w=CARD_W - 2 * PAD):
    """A two-line text that the game fits: its box is two lines of BODY tall; `size` is what it
    starts at, small enough for its longest English line."""
    return el(name, at(0, y, w, TWO_LINES, TOP), text=fitted(s, size))


TWO_LINES = 2 * line_box(BODY)


def tutorial():
    rows = Rows()
    text_y = rows.row(TWO_LINES)
    # A watched first round shows the tutorial over the watching controls: the card stands a gap
    # above their REPLAY pill on the shortest canvas, and higher on taller ones.
    y_share = math.ceil((watching_title_top() + GAP + rows.height() / 2) / 1920 * 100) / 100
    tip = centred_card("tutorialCard", CARD_W, rows.height(), y_share,
                       two_line_text("tutorialText", "TOUCH THE LEFT AND RIGHT SIDES\nOF THE SCREEN TO CHANGE SHAPE",
                                     text_y, size=BODY, w=CARD_W - 2 * GAP))
    size = 160
    walk = 80

    def arrow(name, glyph, side):
        anchor = LEFT if side < 0 else RIGHT
        x = -side * (MARGIN + walk / 2 + size / 2)
        return plate(name, at(x, 0, size, size, (anchor[0], 0.36)), icon(name + "Icon", glyph, 96), sprite="circle",
                     behaviours=[{"type": "UIWalker", "localPositionOffset": [side * walk, 0, 0],
                                  "localPositionOffsetDuration": 0.5}],
                     comment="Points at the half of the screen to hold; walks outwards.")
    return [el("tutorial", stretch(), tip), arrow("tutorialLeft", "arrowLeft", -1), arrow("tutorialRight", "arrowRight", 1)]


def playing():
    timer_w, timer_h = 300, TOP_BUTTON
    best_h = 64
    below_timer = -(timer_h / 2 + 16 + best_h / 2)      # from the timer's centre
    bar_w = 200
    best = el("playingBest", at(0, below_timer, 440, best_h),
              plate("playingBestPlate", stretch(), sprite="pill"),
              el("playingBestIcon", at(GAP + 24, 0, 48, 36, LEFT), image=img("crown", GOLD)),
              el("playingBestTimerText", at(GAP + 48 + 12, 0, 120, best_h, LEFT, PIVOT_LEFT),
                 text=txt("0.0", CAPTION, HEADING_FONT, align="MiddleLeft", shrink_to=24)),
              el("playingBestBar", at(-GAP, 0, bar_w, 12, RIGHT, PIVOT_RIGHT), image=img("pill", BAR_TRACK)),
              el("playingBestTimerProgress", at(-GAP - bar_w, 0, bar_w, 12, RIGHT, PIVOT_LEFT), image=img("pill"),
                 comment="Fills from the left towards the stage's best time."),
              comment="The stage's best time and how close the round is to it.")
    record = el("playingNewRecord", at(0, below_timer, 200, best_h),
                el("playingNewRecordCrown", at(0, 0, 64, 48), image=img("crown", GOLD)),
                image=img("pill", PLATE),
                behaviours=[{"type": "UITransition", "transitionOffset": [0, 48, 0], "transitionRate": 12}],
                comment="Takes the best time's place once the round has beaten it.")
    pause_x = -(CANVAS_W / 2 - MARGIN - TOP_BUTTON / 2)  # the top-left corner, from the timer's centre
    pause = round_button("playingPauseControl", "pause", "OnPlayingPausedPressed",
                         at(pause_x, 0, TOP_BUTTON, TOP_BUTTON), TOP_BUTTON,
                         comment="Pauses the round; in the top fifth of the screen, so touching it never steers.")
    timer = el("playingTimer", at(0, TOP_ROW_Y, timer_w, timer_h, TOP), best, record, pause,
               image=img("pill", PLATE), text=txt("0.0", TITLE, HEADING_FONT, shrink_to=BODY),
               comment="The round's time; touches on it never steer. The round's other top-row elements hang "
                       "below it, as it is what the round shows.")
    unlock_w, unlock_h = 520, 96
    unlock_y = TOP_ROW_Y + below_timer - best_h / 2 - GAP - unlock_h / 2
    unlock = el("playingNewUnlock", at(0, unlock_y, unlock_w, unlock_h, TOP),
                icon("playingNewUnlockIcon", "unlock", 52, GOLD, x=GAP + 32, anchor=LEFT),
                el("playingNewUnlockText", at(GAP + 64 + 16, 0, unlock_w - (GAP + 64 + 16) - 2 * GAP, line_box(SUBHEAD),
                                              LEFT, PIVOT_LEFT), text=fitted("16-BIT", SUBHEAD, color=GOLD)),
                image=img("pill", PLATE),
                behaviours=[{"type": "AutoDisable", "disableAfterSeconds": 4},
                            {"type": "UITransition", "transitionOffset": [0, 96, 0], "transitionRate": 10}],
                comment="Announces the stage the round has just unlocked, for four seconds.")
    label_w, label_h = 280, 140     # shown at half size
    coin_label = el("playingCoinReward", at(-MARGIN - 16, -MARGIN - 96 * 1.2 - 16, label_w, label_h, TOP_RIGHT,
                                            PIVOT_TOP_RIGHT),
                    el("playingCoinRewardText", stretch(16), text=txt("+2", 2 * CAPTION, HEADING_FONT)),
                    image=img("pill", PLATE), active=False,
                    comment="Coins won or paid; the game pops it in at half its size for one beat.")
    hold = centred_card("playingHoldTip", 560, line_box(TITLE) + 2 * GAP, 0.2,
                        el("playingHoldTipText", stretch(GAP), text=txt("HOLD!", TITLE, shrink_to=BODY)),
                        sprite="pill", active=False)
    slow = slot_blinking("playingSlowMotionButton", "playingSlowMotionButtonButton", "hourglass",
                         "OnPlayingSlowMotionPressed", 0, active=False,
                         comment="Slow motion, one coin per beat; touches on it never steer.")
    return [timer, unlock, coin_label, hold, slow]


def watching_title():
    """The watching controls' REPLAY pill: its height and its centre above the controls' row."""
    title_h = line_box(CAPTION) + 16
    return title_h, ROUND_BUTTON / 2 + GAP / 2 + title_h / 2


def watching_title_top():
    """How high above the canvas's bottom edge the REPLAY pill reaches."""
    title_h, title_y = watching_title()
    return BOTTOM_ROW_Y + title_y + title_h / 2


def watching():
    """The controls over a replay being watched, on the game the host's viewer plays it on: in the
    bottom row's outer slots and beyond, which a round leaves empty (slow motion has the centre),
    so the round looks as it did."""
    title_h, title_y = watching_title()
    size = round(ROUND_BUTTON * ICON_SHARE)
    pause = round_button("watchingPause", "pause", "OnWatchingPausePressed", at(SLOT_X, 0, ROUND_BUTTON, ROUND_BUTTON),
                         ROUND_BUTTON, el("watchingPlayIcon", at(0, 0, size, size), image=img("icon:play"), active=False),
                         comment="Pauses and goes on; the game shows its pause or its play icon.")
    # The REPLAY pill is wider than the leave button it stands over: the word is long in some languages.
    return el("watching", at(0, BOTTOM_ROW_Y, CANVAS_W - 2 * MARGIN, ROUND_BUTTON, BOTTOM),
              el("watchingTitle", at(-SLOT_X, title_y, 2 * (ROUND_BUTTON + GAP), title_h),
                 el("watchingTitleText", stretch(8), text=fitted("REPLAY", CAPTION, HEADING_FONT)),
                 image=img("pill", PLATE)),
              round_button("watchingLeave", "cross", "OnWatchingLeavePressed", at(-SLOT_X, 0, ROUND_BUTTON, ROUND_BUTTON),
                           ROUND_BUTTON),
              pause,
              round_button("watchingSpeed", "fast", "OnWatchingSpeedPressed",
                           at(SLOT_X + ROUND_BUTTON + GAP, 0, ROUND_BUTTON, ROUND_BUTTON), ROUND_BUTTON,
                           comment="Double speed and back; its icon is gold while fast."),
              round_button("watchingAgain", "retry", "OnWatchingAgainPressed", at(SLOT_X, 0, ROUND_BUTTON, ROUND_BUTTON),
                           ROUND_BUTTON, active=False,
                           comment="At the replay's end, in the pause's place: the run again from its start."),
              el("watchingRun", at(0, 0, 2 * SLOT_X - ROUND_BUTTON - GAP, ROUND_BUTTON),
                 el("watchingRunText", stretch(12), text=fitted("8-BIT\nYOUR BEST", CAPTION, HEADING_FONT)),
                 image=img("pill", PLATE),
                 comment="Whose run it is (the stage, and a player's name or the player's own best); at the "
                         "end, the time the run reached. In the centre slot, as the round's hourglass is not "
                         "drawn while watching."),
              active=False,
              comment="Shown by the game a replay is watched on; the round's own buttons do nothing there "
                      "but its pause, which pauses the watching, and the viewer does not draw the round's pause "
                      "and hourglass.")


# The pause's leave button sits where a screen's main button is on the shortest canvas; the overlay
# is centred on the canvas, so it is placed from the centre.
LEAVE_Y = PRIMARY_Y - 1920 / 2
LEAVE_H = 152


def pause_leave():
    confirm_h = line_box(BODY) + 16
    return el("playingPausedLeave", at(0, LEAVE_Y, PRIMARY_W, LEAVE_H),
              icon("playingPausedLeaveIcon", "cross", 64),
              el("playingPausedLeaveConfirm", at(0, LEAVE_H / 2 + GAP + confirm_h / 2, CARD_W, confirm_h),
                 el("playingPausedLeaveConfirmText", stretch(8),
                    text=txt("PRESS AGAIN TO LEAVE", BODY, shrink_to=CAPTION)),
                 image=img("pill", PLATE), active=False,
                 comment="Shown after the first press: a second one ends the round as a miss would."),
              image=img("pill"), button=btn("OnPlayingLeavePressed", DANGER_BUTTON))


def pause_overlay():
    return el("playingPaused", bleed(),
              el("playingPausedText", at(0, 0, 260, 260), image=img("ring", "#ffffffa0"),
                 text=txt("\u2590\u2590 ", 90, HEADING_FONT),
                 comment="Blinks while paused, then counts 3, 2, 1."),
              pause_leave(),
              image=img("", DIM), button=btn("OnPlayingPausedPressed", OVERLAY_BUTTON), active=False,
              comment="Covers the paused round; a press anywhere starts the countdown.")


def game_over():
    # The player's polygon grows on this screen up to just above the canvas's middle on the
    # shortest canvas: the card and the colour notice below it keep above it, so the card holds
    # the stage's name and the round's time side by side.
    rows = Rows(top_pad=32)
    title_y = rows.row(line_box(SUBHEAD), 8)
    hero_h = line_box(HEADLINE)
    hero_y = rows.row(hero_h, 16)
    stats_y = rows.row(STAT_H)
    card_h = rows.height(bottom_pad=32)
    inner_w = CARD_W - 2 * PAD
    cell = inner_w / 3
    half = inner_w / 2
    hero_icon = 80
    hero_text_w = 300
    hero_total = hero_icon + 16 + hero_text_w
    hero_x = half / 2                    # the time's group is centred in the right half
    best_icons = el("gameOverBestIcons", at(0, -STAT_ICON / 2, STAT_ICON * 4 / 3, STAT_ICON, TOP),
                    el("gameOverBest", stretch(), image=img("crown")),
                    el("gameOverNewRecord", stretch(), image=img("crown", GOLD),
                       behaviours=[{"type": "UIWobble", "rotationScale": 8, "timeScale": 6}],
                       comment="A gold crown when the round set the record; the game pops it in."))
    over_card = card("gameOverCard", CARD_W, card_h,
                     el("gameOverTitle", at(0, title_y, inner_w, line_box(SUBHEAD), TOP),
                        text=txt("STAGE PROGRESS", SUBHEAD, HEADING_FONT, shrink_to=BODY),
                        comment="Left shown when the game-over screen is left, so it hangs under gameOver."),
                     el("gameOverText", at(-half / 2, hero_y, half - GAP, line_box(TITLE), TOP),
                        text=fitted("8-BIT", TITLE)),
                     icon("gameOverLastIcon", "clock", hero_icon, x=hero_x - hero_total / 2 + hero_icon / 2, y=hero_y,
                          anchor=TOP),
                     el("gameOverLastValue", at(hero_x - hero_total / 2 + hero_icon + 16, hero_y, hero_text_w, hero_h,
                                                TOP, PIVOT_LEFT),
                        text=txt("0.0", HEADLINE, HEADING_FONT, align="MiddleLeft", shrink_to=TITLE)),
                     stat("gameOverBestStat", best_icons, "gameOverBestValue", "0.0", -cell, stats_y),
                     stat("gameOverAccuracy", stat_icon("gameOverAccuracyIcon", "target"), "gameOverAccuracyValue",
                          "0%", 0, stats_y),
                     stat("gameOverAttempts", stat_icon("gameOverAttemptsIcon", "hash"), "gameOverAttemptsValue",
                          "0", cell, stats_y))
    notice_w, notice_h = 1320, 192       # the game shows these at half size
    notice_y = CARD_TOP - card_h - GAP - notice_h / 4

    def notice(name, text_name, s, **kw):
        return el(name, at(0, notice_y, notice_w, notice_h, TOP),
                  el(text_name, stretch(28), text=fitted(s, 2 * BODY, color=GOLD)),
                  image=img("pill", PLATE), active=False, **kw)

    return [
        el("gameOver", stretch(), over_card),
        notice("gameOverNextColor", "gameOverNextColorText", "NEXT COLOR IN 10",
               comment="Coins still missing for the cheapest scheme; shown at half size."),
        notice("gameOverNewColorAvailable", "gameOverNewColorAvailableText", "NEW COLOR AVAILABLE!",
               behaviours=[{"type": "UIWobble", "rotationScale": 3, "timeScale": 5}],
               comment="A scheme is affordable; shown at half size."),
        primary_button("gameOverRetryPrompt", "retry", "OnGameOverRetryPromptPressed", active=False),
        primary_button("gameOverNextPrompt", "next", "OnGameOverNextPromptPressed", active=False),
        top_left_button("gameOverStageSelect", "back", "OnGameOverStageSelectPromptPressed"),
        slot_blinking("gameOverColors", "gameOverColorsButton", "brush", "OnStageSelectColorsPressed", 0,
                      active=False),
        slot_blinking("gameOverFreeGiftPrompt", "gameOverFreeGiftPromptButton", "gift", "OnGameOverFreeGiftPressed",
                      0, active=False),
        slot_button("gameOverShareAndroid", "share", "OnGameOverSharePressed", 1),
    ]


def tip():
    rows = Rows()
    text_y = rows.row(TWO_LINES)
    card_h = rows.height()
    y_share = 0.66                          # above the player, at the centre
    tip_card = centred_card("tipCard", CARD_W, card_h, y_share,
                            two_line_text("tipPromptText", "EARN COINS BY MATCHING SHAPES.\n"
                                                           "YOU CAN USE COINS TO BUY NEW COLORS.", text_y))
    art = 200
    art_y = card_h / 2 + GAP + art / 2
    coin = plate("tipPromptCoin", at(0, art_y, art, art, (0.5, y_share)),
                 el("tipPromptCoinImage", at(0, 0, 120, 120), image=img("coin", GOLD),
                    behaviours=[{"type": "UISpinner", "degreesPerSecond": 90}]), sprite="circle",
                 comment="Pictures the first tip, about coins.")
    slow_size = ROUND_BUTTON + 2 * RING
    slow = el("tipPromptSlowMotion", at(0, art_y, slow_size, slow_size, (0.5, y_share)),
              el("tipPromptSlowMotionPlate", stretch(RING), icon("tipPromptSlowMotionIcon", "hourglass", 72),
                 image=img("circle", DARK_BUTTON["normal"])),
              image=img("ring", WHITE), comment="Pictures the second tip: the slow-motion button.")
    return [el("tipPrompt", stretch(), tip_card, coin, slow),
            primary_button("tipStartPrompt", "play", "OnTipStartPressed")]


def congratulations():
    rows = Rows()
    crown_h = 96
    crown_y = rows.row(crown_h)
    title_y = rows.row(line_box(TITLE))
    desc_y = rows.row(TWO_LINES)
    inner_w = CARD_W - 2 * PAD
    congrats = centred_card("congratulationsCard", CARD_W, rows.height(), 0.72,
                            el("congratulationsCrown", at(0, crown_y, crown_h * 4 / 3, crown_h, TOP),
                               image=img("crown", GOLD)),
                            el("congratulationsTitleText", at(0, title_y, inner_w, line_box(TITLE), TOP),
                               text=txt("CONGRATULATIONS!", TITLE, HEADING_FONT, GOLD, shrink_to=CAPTION)),
                            two_line_text("congratulationsDescriptionText",
                                          "YOU HAVE DEFEATED ZORBLENT!\nIMPRESSIVE REFLEXES. THANKS FOR PLAYING.",
                                          desc_y, size=34))
    return [el("congratulationsText", stretch(), congrats)]


def continue_button():
    return primary_button("continuePrompt", "play", "OnContinuePressed",
                          comment="Continues from the free gift's amount and from the congratulations.")


def review():
    rows = Rows()
    stars_y = rows.row(72)
    text_y = rows.row(TWO_LINES)
    star, spacing = 64, 80
    stars = [icon("reviewPromptStar%d" % i, "star", star, GOLD, x=(i - 2) * spacing, y=stars_y, anchor=TOP)
             for i in range(5)]
    question = centred_card("reviewCard", CARD_W, rows.height(), 0.68, *stars,
                            two_line_text("reviewPromptText", "IF YOU'RE HAVING FUN, WOULD YOU MIND\n"
                                                              "LEAVING A POSITIVE REVIEW? THANK YOU!", text_y))
    return [
        el("reviewPrompt", stretch(), question),
        primary_blinking("reviewSure", "reviewSureButton", "star", "OnReviewYes"),
        slot_button("reviewLater", "clock", "OnReviewLater", -1),
        slot_button("reviewNo", "cross", "OnReviewNo", 1),
    ]


SPIN = [{"type": "UISpinner", "degreesPerSecond": 40}]


def gift():
    return [el("preCoinReward", at(0, 0, 440, 440, (0.5, 0.52)),
               el("preCoinRewardRays", at(0, 0, 760, 760), image=img("rays", RAYS), behaviours=SPIN),
               plate("preCoinRewardPlate", at(0, 0, 320, 320), icon("preCoinRewardGift", "gift", 200, GOLD),
                     sprite="circle", behaviours=[{"type": "UIWobble", "rotationScale": 6, "timeScale": 14}]),
               button=btn("OnPreCoinRewardPressed", OVERLAY_BUTTON),
               comment="The gift box; the game shakes it. Pressing it opens the gift.")]


def coin_reward():
    w, h, coin = 560, 200, 120
    text_x = PAD + coin + GAP
    return [el("coinReward", at(0, 0, w, h, (0.5, 0.55)),
               el("coinRewardRays", at(0, 0, 760, 760), image=img("rays", RAYS), behaviours=SPIN),
               plate("coinRewardPlate", stretch(), sprite="pill"),
               el("coinRewardCoin", at(PAD + coin / 2, 0, coin, coin, LEFT), image=img("coin", GOLD)),
               el("coinRewardText", at(text_x, 0, w - text_x - PAD, line_box(HEADLINE), LEFT, PIVOT_LEFT),
                  text=txt("+40", HEADLINE, HEADING_FONT, GOLD, align="MiddleLeft", shrink_to=TITLE)),
               comment="The free gift's amount; the game pops it in.")]


def fps_text():
    return el("fpsText", at(MARGIN, 0, 320, 2 * line_box(CAPTION), LEFT, PIVOT_LEFT),
              text=txt("60.0\nAVG 60.0", CAPTION, HEADING_FONT, align="MiddleLeft"), active=False,
              comment="Frame rate, in development builds on request.")


def save_notice():
    y = -(MARGIN + TOP_BUTTON + 24)   # in the gap between the top row and a screen's card
    return el("saveNotice", at(0, y, CARD_W, line_box(32), TOP),
              text=txt("YOUR PROGRESS COULD NOT BE SAVED", 32, HEADING_FONT, GOLD, shrink_to=24),
              active=False,
              comment="Shown on a menu screen whose save failed, until the screen is left; the game keeps "
                      "the progress in memory and tries again at the next save.")


def services_away_notice():
    left = MARGIN + TOP_BUTTON + GAP                  # past the back button
    right = CANVAS_W - MARGIN - 264 * 1.2 - GAP        # short of the wallet at its largest
    return el("servicesAwayNotice", at((left + right) / 2 - CANVAS_W / 2, TOP_ROW_Y, right - left, TOP_BUTTON, TOP),
              text=txt("THE SCORE SERVER CANNOT BE REACHED", CAPTION, HEADING_FONT, GOLD, shrink_to=20),
              active=False,
              comment="In the top row, between the back button and the wallet, on the screens with the service "
                      "buttons while a sign-in got no answer; the game keeps trying in the background.")


def elements():
    return [
        *welcome(), *language_menu(), *stage_select(), *colors_shop(), *credits(), *options(), *calibration(), *keys_screen(), welcome_options_button(), *flash_warning(), *tutorial(), *playing(),
        *game_over(), *tip(), *congratulations(), *review(), *gift(), *coin_reward(), continue_button(),
        *reset_dialog(), *service_buttons(), back_button(), coin_wallet(), share_title(), watching(), pause_overlay(),
        save_notice(), services_away_notice(), *splash(), fps_text(),
    ]


SOUNDS = [("soundUIAccept", "uiAccept"), ("soundUIDenied", "uiDenied"), ("soundUICycle", "uiCycle"),
          ("soundUIWelcome", "uiWelcome"), ("soundPlayerDead", "playerDead"), ("soundPlayerExpand", "playerExpand"),
          ("soundCongratulations", "congratulations"), ("soundNewRecord", "newRecord"),
          ("soundNewUnlock", "newUnlock"), ("soundCoin", "coin")]
MUSIC = ["Easy", "Medium", "Hard", "Insane", "Ludicrous"]


def scene():
    sounds = [{"name": n, "clip": c} for n, c in SOUNDS]
    sounds += [{"name": "music" + s, "clip": "music" + s, "loop": True} for s in MUSIC]
    return {
        "comment": "Generated by tools/scene/make_scene.py; edit that and run it (make scene) instead of this file.",
        "localizationEnabled": True,
        "camera": {"position": [0, 1.6, -9.5], "background": "#000000", "fieldOfView": 65},
        "fonts": [BODY_FONT, HEADING_FONT, *CJK_FONTS],
        "sounds": sounds,
        "elements": elements(),
    }


# ---- Output -------------------------------------------------------------------------------------
def dumps(value, indent=0, width=120):
    """JSON with short objects and lists kept on one line, so the file reads (and diffs) by element."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "assets", "scene.json")
    out = dumps(scene()) + "\n"
    if "--check" in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            if f.read() != out:
                print(path + ": differs from what tools/scene/make_scene.py writes; run make scene", file=sys.stderr)
                return 1
        return 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
