#!/usr/bin/python3
"""Input to screen on the desktop: keys and clicks injected through XTest under a virtual display,
timed to the first presented frame that shows them, for the game and for the floor program's bare
redraw, launched in turn.

Both run with ZORBLENT_PRESS_PROBE=1, so that each presented frame carries a small square in the
window's top-left corner that turns with every press the frame's step has seen
(hosts/desktop/PressProbe.h). The bench injects a press (XTest, then a round trip to the X server,
the start of the time), then reads that square back from the X server's own picture of the
screen until it turns (the end): the press's way through the server, SDL and the game's frame up
to the picture on the display. Presses come at random moments of the frame, a fifth to a third of
a second apart. The game is on the stage select, where the presses act: the Left and Right keys,
and clicks on its two arrows, turn the stages (the game's mouse button pressed on a button shows
at once, the click on its release).

Usage:
    tools/bench/latency.py [--build DIR] [--presses N] [--program game|floor]...

    --build DIR     the build with hosts/desktop/zorblent and zorblent-floor (default build)
    --presses N     presses of each kind (keys, clicks) for each program (default 60)
    --program P     which to measure (default both, the game first)

Prints, for each program and kind, the median, 95th percentile and worst in ms and in 60 Hz
frames. Goal for the game: median at most 11 ms and 95th percentile at most 18 ms.
Needs Debian's python3-xlib (scripts/install-deps.sh installs it) and Xvfb.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import virtual_display  # noqa: E402

WIDTH, HEIGHT = 720, 1280
SCREEN = "1280x1400x24"
FRAME_MS = 1000.0 / 60.0
TIMEOUT = 0.5  # a press not shown by then counts as lost
# Where the stage select's arrows are in a 720 x 1280 window.
ARROWS = [(645, 357), (75, 357)]
DRIVE = ("until state == Welcome within 30\nadvance 30\nclick welcomeStartPrompt\n"
         "until state == StageSelect within 10\nadvance 36000\nquit\n")


def find_window(conn, seconds=30):
    root = conn.screen().root
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for child in root.query_tree().children:
            try:
                attrs, geom = child.get_attributes(), child.get_geometry()
            except Exception:
                continue
            if attrs.map_state == X.IsViewable and geom.width == WIDTH and geom.height == HEIGHT:
                at = root.translate_coords(child, 0, 0)
                return at.x, at.y
        time.sleep(0.1)
    sys.exit("latency.py: the window did not show")


def probe(conn, x, y):
    """The probe square's shade: True for white."""
    image = conn.screen().root.get_image(x + 2, y + 2, 1, 1, X.ZPixmap, 0xFFFFFFFF)
    return image.data[:3] != b"\x00\x00\x00"


def press(conn, kind, n, origin):
    """Injects press n of `kind`; returns a function that releases it."""
    if kind == "key":
        code = conn.keysym_to_keycode(XK.string_to_keysym("Right" if n % 2 == 0 else "Left"))
        xtest.fake_input(conn, X.KeyPress, code)
        conn.sync()
        return lambda: xtest.fake_input(conn, X.KeyRelease, code)
    ax, ay = ARROWS[n % 2]
    xtest.fake_input(conn, X.MotionNotify, x=origin[0] + ax, y=origin[1] + ay)
    conn.sync()
    time.sleep(0.03)
    xtest.fake_input(conn, X.ButtonPress, 1)
    conn.sync()
    return lambda: xtest.fake_input(conn, X.ButtonRelease, 1)


def measure(conn, origin, kind, presses):
    times, lost = [], 0
    shade = probe(conn, *origin)
    for n in range(presses):
        time.sleep(random.uniform(0.2, 0.33))
        release = press(conn, kind, n, origin)
        start = time.monotonic()  # after the round trip: the server has the press
        while time.monotonic() - start < TIMEOUT and probe(conn, *origin) == shade:
            pass
        elapsed = time.monotonic() - start
        release()
        conn.sync()
        if elapsed >= TIMEOUT:
            lost += 1
        else:
            times.append(elapsed * 1e3)
            shade = not shade
        time.sleep(0.05)
        shade = probe(conn, *origin)
    return times, lost


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def run(program, build, presses, display_name, conn):
    with tempfile.TemporaryDirectory(prefix="zorblent-latency-") as work:
        env = dict(os.environ, DISPLAY=display_name, ZORBLENT_PRESS_PROBE="1", SDL_AUDIODRIVER="dummy",
                   ZORBLENT_DATA_DIR=work)
        env.pop("WAYLAND_DISPLAY", None)
        if program == "game":
            script = os.path.join(work, "idle.drive")
            with open(script, "w") as f:
                f.write(DRIVE)
            command = [os.path.join(build, "hosts", "desktop", "zorblent"), "--size", "%dx%d" % (WIDTH, HEIGHT),
                       "--drive", script]
            settle = 6.0
        else:
            command = [os.path.join(build, "hosts", "desktop", "zorblent-floor"), "--size",
                       "%dx%d" % (WIDTH, HEIGHT), "--redraw", "600"]
            settle = 2.0
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            origin = find_window(conn)
            # The pointer over the window: with no window manager the keys go where it is.
            xtest.fake_input(conn, X.MotionNotify, x=origin[0] + WIDTH // 2, y=origin[1] + HEIGHT // 2)
            conn.sync()
            time.sleep(settle)
            results = {kind: measure(conn, origin, kind, presses) for kind in ("key", "click")}
        finally:
            proc.terminate()
            proc.wait()
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--presses", type=int, default=60)
    parser.add_argument("--program", action="append", choices=["game", "floor"])
    options = parser.parse_args()
    server, display_name = virtual_display.start_display(SCREEN)
    try:
        conn = xdisplay.Display(display_name)
        for program in options.program or ["game", "floor"]:
            results = run(program, options.build, options.presses, display_name, conn)
            for kind, (times, lost) in results.items():
                if not times:
                    print("%-5s %-5s no press was shown (%d lost)" % (program, kind, lost))
                    continue
                med, p95, worst = statistics.median(times), percentile(times, 0.95), max(times)
                print("%-5s %-5s %3d presses: median %5.1f ms (%.2f frames), p95 %5.1f ms (%.2f frames), "
                      "worst %5.1f ms, lost %d" % (program, kind, len(times), med, med / FRAME_MS, p95,
                                                   p95 / FRAME_MS, worst, lost))
        conn.close()
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
