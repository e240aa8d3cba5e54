#!/usr/bin/python3
"""Every screen of the screenshot tour in every language, drawn by the desktop host, checked from
the pictures: no text's ink leaves its box or the canvas, and no character is left undrawn.

    tools/lang/text_ink.py [--build DIR] [--out DIR] [--jobs N] [--languages English,Japanese]
                           [--sizes 540x960,1280x720] [--assets DIR] [--tour FILE] [--list-languages]

Each tour (one language at one window size) runs on a virtual display of its own (Xvfb picks a
free one), as a window that shares a display loses focus and pauses the game. The tour is
tools/scene/tour.drive with "capture-texts on" in front, so that at each screen the host saves
the picture, the same frame drawn without its texts and the shown texts' boxes (JSON). A text's
ink is where the two pictures differ; all of it must lie inside the union of the shown texts'
boxes (with a pixel's slack for antialiasing) and inside the canvas. Ink outside is blamed on the
text whose laid-out glyphs cover it; where the window ends with the canvas, glyphs laid out past
it are reported from the layout, as no pixel shows them. A character no face draws is left out
of the picture (a gap, never a box), and a text too tall for its box loses its last lines: the
layout names both and the check reports them.

Exit status: 0 when every screen is clean, 1 on any problem, 77 when there is nothing to run on
(no desktop build or no Xvfb). Run it with /usr/bin/python3 (Debian's numpy and PIL).
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import time

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from virtual_display import start_display  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import language_list  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOUR = os.path.join(ROOT, "tools", "scene", "tour.drive")
PROGRESS = os.path.join(ROOT, "tools", "scene", "tour-progress.txt")

# The saved language numbers (the progress file's Language) by the names the game logs.
LANGUAGES = {l.enumerator: l.number for l in language_list.languages()}
SIZES = ["540x960", "1280x720"]
SKIP = 77

INK_LEVEL = 40      # a channel changed by more than this is text ink (fainter is an antialiased edge)
SLACK_PIXELS = 2    # boxes and the canvas are widened by this much for antialiasing and rounding
TOUR_SECONDS = 240  # a tour takes about 25 s; a stuck one is stopped


def tour_script(out_dir, tour):
    with open(tour, encoding="utf-8") as f:
        text = f.read()
    return "capture-texts on\n" + text.replace("OUT/", out_dir + "/")


def run_tour(build, language, size, out_dir, assets=None, tour=TOUR):
    """Runs the desktop host through the tour; (finished, log)."""
    shutil.rmtree(out_dir, ignore_errors=True)
    data = os.path.join(out_dir, "data")
    os.makedirs(data)
    with open(PROGRESS, encoding="utf-8") as f:
        progress = f.read().replace("LANGUAGE", str(LANGUAGES[language]))
    with open(os.path.join(data, "progress.txt"), "w", encoding="utf-8") as f:
        f.write(progress)
    script = os.path.join(out_dir, "tour.drive")
    with open(script, "w", encoding="utf-8") as f:
        f.write(tour_script(out_dir, tour))
    command = [os.path.join(build, "hosts", "desktop", "zorblent"), "--size", size, "--seed", "7", "--no-open",
               "--drive", script]
    if assets:
        command += ["--assets", assets]
    server, display = start_display()
    # The sanitizer build: the GL driver's and the display library's own leaks at exit are not ours.
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", ZORBLENT_DATA_DIR=data,
               ASAN_OPTIONS="detect_leaks=0")
    try:
        run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=TOUR_SECONDS)
        log, finished = run.stdout.decode("utf-8", "replace"), run.returncode == 0
    except subprocess.TimeoutExpired as e:
        log, finished = (e.stdout or b"").decode("utf-8", "replace") + "\n(stopped after %d s)" % TOUR_SECONDS, False
    finally:
        server.terminate()
        server.wait()
    with open(os.path.join(out_dir, "log.txt"), "w", encoding="utf-8") as f:
        f.write(log)
    return finished, log


def load(path):
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.int16)


def box_mask(texts, width, height):
    """The union of the shown texts' boxes (any quadrilateral the layout turned them into)."""
    mask = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(mask)
    for t in texts:
        draw.polygon([tuple(p) for p in t["box"]], fill=255)
    mask = mask.filter(ImageFilter.MaxFilter(2 * SLACK_PIXELS + 1))
    return np.asarray(mask) > 0


def canvas_mask(canvas, width, height):
    x0, y0, x1, y1 = canvas
    ys, xs = np.mgrid[0:height, 0:width]
    return ((xs >= x0 - SLACK_PIXELS) & (xs < x1 + SLACK_PIXELS) & (ys >= y0 - SLACK_PIXELS)
            & (ys < y1 + SLACK_PIXELS))


def describe(t):
    return "%s \"%s\"" % (t["name"], t["text"].replace("\n", "\\n"))


def check_screen(stem, where):
    """The problems of one captured screen: stem.png, stem.bare.png, stem.texts.json."""
    with open(stem + ".texts.json", encoding="utf-8") as f:
        frame = json.load(f)
    shot, bare = load(stem + ".png"), load(stem + ".bare.png")
    height, width = shot.shape[:2]
    if bare.shape != shot.shape or (frame["width"], frame["height"]) != (width, height):
        return ["%s: the pictures and the texts' record are of different sizes" % where], 0
    where = "%s %s" % (frame["language"], where)
    ink = np.abs(shot - bare).max(axis=2) > INK_LEVEL
    texts = frame["texts"]
    in_canvas = canvas_mask(frame["canvas"], width, height)
    stray = ink & ~(box_mask(texts, width, height) & in_canvas)
    problems = []
    blamed = np.zeros_like(stray)
    for t in texts:
        if t["missing"]:
            problems.append("%s: %s: no face draws %s, left as a gap" % (
                where, describe(t), " ".join("U+%04X %s" % (ord(c), c) for c in t["missing"])))
        if t["droppedLines"]:
            problems.append("%s: %s: cut, %d of its lines do not fit its box and are left out" % (
                where, describe(t), t["droppedLines"]))
        if "ink" not in t:
            continue
        x0, y0, x1, y1 = t["ink"]
        # Where the window ends with the canvas, ink past it shows in no pixel: the laid glyphs say it.
        c0, d0, c1, d1 = frame["canvas"]
        if x0 < c0 - SLACK_PIXELS or y0 < d0 - SLACK_PIXELS or x1 > c1 + SLACK_PIXELS or y1 > d1 + SLACK_PIXELS:
            problems.append("%s: %s: its glyphs reach past the canvas, (%d, %d) to (%d, %d)" % (
                where, describe(t), x0, y0, x1, y1))
        near = np.zeros_like(stray)
        near[max(0, int(y0) - SLACK_PIXELS):max(0, int(y1) + SLACK_PIXELS + 1),
             max(0, int(x0) - SLACK_PIXELS):max(0, int(x1) + SLACK_PIXELS + 1)] = True
        own = stray & near
        if own.any():
            blamed |= own
            ys, xs = np.nonzero(own)
            outside = "the canvas" if (own & ~in_canvas).any() else "its box"
            problems.append("%s: %s: %d pixels of ink outside %s, from (%d, %d) to (%d, %d) at size %.0f" % (
                where, describe(t), own.sum(), outside, xs.min(), ys.min(), xs.max(), ys.max(), t["size"]))
    rest = stray & ~blamed
    if rest.any():
        ys, xs = np.nonzero(rest)
        problems.append("%s: %d pixels of text ink outside every text box, from (%d, %d) to (%d, %d)" % (
            where, rest.sum(), xs.min(), ys.min(), xs.max(), ys.max()))
    return problems, len(texts)


def check_tour(build, language, size, out_root, assets=None, tour=TOUR):
    """Runs one tour and checks its screens; (problems, screens, texts, seconds)."""
    start = time.monotonic()
    out_dir = os.path.join(out_root, "%s-%s" % (language, size))
    finished, log = run_tour(build, language, size, out_dir, assets, tour)
    problems, screens, count = [], 0, 0
    if not finished:
        # The tour taps and plays as a player does, in real time: on a loaded machine a held arrow
        # can repeat or the autoplayer can miss early, and the tour then stops short. A second run
        # tells that from a tour that cannot finish; what the pictures show is never retried.
        first = "\n".join(log.strip().splitlines()[-2:])
        finished, log = run_tour(build, language, size, out_dir, assets, tour)
        if finished:
            print("%s %s: the tour finished on its second run; the first stopped with:\n    %s" % (
                language, size, first.replace("\n", "\n    ")))
    if not finished:
        tail = "\n".join(log.strip().splitlines()[-5:])
        problems.append("%s %s: the tour did not finish (see %s/log.txt):\n%s" % (language, size, out_dir, tail))
    for name in sorted(os.listdir(out_dir)):
        if not name.endswith(".texts.json"):
            continue
        stem = os.path.join(out_dir, name[:-len(".texts.json")])
        found, texts = check_screen(stem, "%s %s" % (size, os.path.basename(stem)))
        problems += found
        screens += 1
        count += texts
    if finished and screens == 0:
        problems.append("%s %s: the tour captured no screen" % (language, size))
    return problems, screens, count, time.monotonic() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", help="where the pictures go (default: BUILD/text-ink)")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("ZORBLENT_INK_JOBS", "8")),
                        help="tours side by side, each on a display of its own")
    parser.add_argument("--languages", default=",".join(LANGUAGES))
    parser.add_argument("--sizes", default=",".join(SIZES))
    parser.add_argument("--assets", help="an asset folder other than the source's (the fault test's)")
    parser.add_argument("--tour", default=TOUR)
    parser.add_argument("--list-languages", action="store_true", help="print the languages, one a line, and stop")
    args = parser.parse_args()
    if args.list_languages:
        print("\n".join(LANGUAGES))
        return 0
    host = os.path.join(args.build, "hosts", "desktop", "zorblent")
    if not os.path.exists(host):
        print("skipped: the desktop host was not built (SDL2 missing)")
        return SKIP
    if shutil.which("Xvfb") is None:
        print("skipped: Xvfb is not installed (Debian package xvfb)")
        return SKIP
    out_root = args.out or os.path.join(args.build, "text-ink")
    os.makedirs(out_root, exist_ok=True)
    languages = args.languages.split(",")
    unknown = [l for l in languages if l not in LANGUAGES]
    if unknown:
        parser.error("unknown languages: %s (known: %s)" % (", ".join(unknown), ", ".join(LANGUAGES)))
    runs = [(language, size) for language in languages for size in args.sizes.split(",")]
    start = time.monotonic()
    failed = screens = texts = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(check_tour, args.build, l, s, out_root, args.assets, args.tour): (l, s) for l, s in runs}
        for future in concurrent.futures.as_completed(futures):
            language, size = futures[future]
            problems, n, count, seconds = future.result()
            screens += n
            texts += count
            failed += bool(problems)
            print("%-19s %-9s %2d screens %4d texts  %5.1f s  %s" % (
                language, size, n, count, seconds, "ok" if not problems else "%d problems" % len(problems)))
            for p in problems:
                print("    " + p)
            sys.stdout.flush()
    print("%d tours, %d screens, %d shown texts checked, %d tours with problems, %.0f s" % (
        len(runs), screens, texts, failed, time.monotonic() - start))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
