"""Watching a round again on the desktop, under a virtual display, as a player would.

    /usr/bin/python3 tests/render/watch_acceptance.py ZORBLENT_PROGRAM [OUT_DIR]

First run: the autoplayer plays a round on the first stage (a new best) and the frame in which the
round ends is saved. Second run: the stage select offers the stage's best round; it is watched
through the real renderer and music (paused a moment, then at double speed) to its end, that
picture is saved, and the replay is left. Checked:
- the picture at the replay's end is the picture at the round's end: outside the bottom rows where
  the watching controls sit, no channel of a pixel differs by more than 24 (of 255) in more than
  0.5 % of the pixels, and the mean difference is below 1 (the pictures come from two runs of the
  same build on the same software renderer, so they are expected to be the same);
- watching changed no saved data: progress.txt and services.txt are the same bytes after the
  second run as after the first.
Each run has a virtual display of its own (a window that shares one loses focus and pauses).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 540, 960
# The watching controls and their title: the bottom row of a 540 x 960 window and what stands above it.
CONTROLS_ROWS = 150
MOST_CHANNEL_DIFFERENCE = 24
MOST_DIFFERING_SHARE = 0.005
MOST_MEAN_DIFFERENCE = 1.0

PROGRESS = ("# Zorblent saved progress, format 1\nint Language = 10\nint SignedOut = 1\n"
            "float BestTime0 = 1.5\nint Attempts0 = 3\nint Coins = 40\nint TipCounter = 99\n")

PLAY = """until state == Welcome within 30
advance 30
click welcomeStartPrompt
until state == StageSelect
wait-music 2400
autoplay miss-after 4
click stageSelectStartPrompt
until state == Playing within 10
capture-round-end {out}/round-end.png
autoplay off
until state == GameOver within 10
advance 30
quit
"""

WATCH = """until state == Welcome within 30
advance 30
click welcomeStartPrompt
until state == StageSelect
wait-music 2400
print stageSelectWatch
click stageSelectWatch
advance 20
print watchingTitleText
click watchingPause
advance 30
click watchingPause
click watchingSpeed
watch-ended 30
advance 10
capture {out}/watched-end.png
click watchingLeave
until state == StageSelect
advance 20
print stageSelectWatch
quit
"""


def run(program, data, script, name, display):
    path = os.path.join(data, name + ".drive.txt")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, ZORBLENT_DATA_DIR=data, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    command = ["xvfb-run", "-a", "-n", str(display), "-s", "-screen 0 1280x1024x24", program,
               "--size", "%dx%d" % (WIDTH, HEIGHT), "--seed", "7", "--no-open", "--drive", path]
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=180)
    log = done.stdout + done.stderr
    if done.returncode != 0:
        sys.exit("%s: the %s run failed (%d):\n%s" % (sys.argv[0], name, done.returncode, log))
    return log


def read_or_none(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def picture(path):
    image = np.asarray(Image.open(path).convert("RGB"), dtype=np.int16)
    if image.shape != (HEIGHT, WIDTH, 3):
        sys.exit("%s is %s, not %dx%d" % (path, image.shape, WIDTH, HEIGHT))
    return image


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if shutil.which("xvfb-run") is None:
        print("SKIPPED: xvfb-run is not installed (Debian package xvfb)")
        return 77
    program = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="zorblent-watch-")
    data = os.path.join(out, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "progress.txt"), "w") as f:
        f.write(PROGRESS)
    display = 300 + os.getpid() % 1500 * 4
    problems = []

    run(program, data, PLAY.format(out=out), "play", display)
    if not os.path.exists(os.path.join(data, "replays", "best-0.zrp")):
        problems.append("the round's best replay was not kept")
    saved = {name: read_or_none(os.path.join(data, name)) for name in ("progress.txt", "services.txt")}
    if saved["progress.txt"] is None:
        problems.append("the first run kept no progress")

    log = run(program, data, WATCH.format(out=out), "watch", display + 2)
    offers = [line for line in log.splitlines() if line.startswith("print stageSelectWatch")]
    if offers[:1] != ["print stageSelectWatch shown=1 text="]:
        problems.append("the stage select does not offer the best round: %s" % offers)
    if "print watchingTitleText shown=1 text=REPLAY" not in log:
        problems.append("the watching title is not shown:\n" + log)
    if offers[1:] != ["print stageSelectWatch shown=1 text="]:
        problems.append("the stage select is not back after leaving: %s" % offers)
    for name, before in saved.items():
        if read_or_none(os.path.join(data, name)) != before:
            problems.append("watching changed the saved %s" % name)

    round_end = picture(os.path.join(out, "round-end.png"))
    watched_end = picture(os.path.join(out, "watched-end.png"))
    if round_end.std() < 10:
        problems.append("the round's end is drawn blank")
    compared = slice(0, HEIGHT - CONTROLS_ROWS)
    difference = np.abs(round_end[compared].astype(np.int32) - watched_end[compared]).max(axis=2)
    share = float((difference > MOST_CHANNEL_DIFFERENCE).mean())
    mean = float(difference.mean())
    print("replay's end against round's end: %.3f %% of the pixels differ by more than %d, mean difference %.3f"
          % (100 * share, MOST_CHANNEL_DIFFERENCE, mean))
    if share > MOST_DIFFERING_SHARE or mean > MOST_MEAN_DIFFERENCE:
        problems.append("the replay's end does not look like the round's end (pictures in %s)" % out)
    for p in problems:
        print("FAILED: " + p)
    if not problems:
        print("the watched replay ends in the round's picture, and nothing saved changed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
