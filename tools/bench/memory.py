#!/usr/bin/python3
"""Peak memory of a scripted session of the desktop game against the floor program's, in one run.

The session (a drive script, below) starts the game on a profile with every stage open, turns
through the five stages on the stage select (each waits for its theme), plays a round with the
autoplayer until it misses, waits on the game-over screen and turns to another stage once more.
While it plays, the game's resident memory is read from /proc every few milliseconds, so each
part of the session gets its own peak; the process's high-water mark (VmHWM) is the session's.
Each run is made twice on one profile: first with no kept themes (each is made, as on a player's
first visit), then with the themes kept from the first (every later visit). The floor program
(zorblent-floor: the same window and GL context, one cleared frame) is launched in turn with the
game, so whatever else loads the machine weighs on both alike. On the welcome screen the bench also
lists the network libraries the game has mapped: none, as no score server is set.

Usage:
    tools/bench/memory.py [--build DIR] [--runs N] [--no-audio]

    --build DIR   the build with hosts/desktop/zorblent and zorblent-floor (default build)
    --runs N      sessions of each kind, and floor launches (default 3)
    --no-audio    no audio device (by default SDL's dummy device, so the mixer's threads run)

Goals: the warm session's peak at most the floor's + 25 MB, and no stage change above the round.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import virtual_display  # noqa: E402

SIZE = "720x1280"
SCREEN = "1280x1400x24"
MARK = "print stageSelectDifficultyText"  # a line the game prints; each starts the next part
PROGRESS = "# Zorblent saved progress, format 1\nint SignedOut = 1\n" + "".join(
    "float BestTime%d = 75\nint Attempts%d = 3\n" % (i, i) for i in range(5))

# (part, drive commands): the commands of today's drive scripts (hosts/desktop/DriveScript.h).
SESSION = [
    ("start", ["until state == Welcome within 30", "advance 30"]),
    ("stage select 8-BIT", ["click welcomeStartPrompt", "until state == StageSelect within 10", "stage 0",
                            "wait-music 2400", "advance 60"]),
    ("stage 16-BIT", ["stage 1", "wait-music 2400", "advance 60"]),
    ("stage 32-BIT", ["stage 2", "wait-music 2400", "advance 60"]),
    ("stage 64-BIT", ["stage 3", "wait-music 2400", "advance 60"]),
    ("stage 128-BIT", ["stage 4", "wait-music 2400", "advance 60"]),
    ("stage 8-BIT again", ["stage 0", "wait-music 2400", "advance 60"]),
    # The tip a player is shown before some rounds is passed over.
    ("round", ["click stageSelectStartPrompt", "advance 5", "go-state Playing", "autoplay miss-after 20",
               "until state == GameOver within 120"]),
    ("game over", ["autoplay off", "advance 120"]),
    ("stage after the round", ["go-state StageSelect", "until state == StageSelect within 10", "stage 2",
                               "wait-music 2400", "advance 60"]),
]


def drive_script():
    lines = []
    for _, commands in SESSION:
        lines.append(MARK)
        lines += commands
    return "\n".join(lines + [MARK, "quit"]) + "\n"


def status_kb(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


NETWORK_LIBRARIES = ("libcurl", "libssl", "libcrypto", "libgnutls", "libnghttp2", "libbrotli")


def network_libraries(pid):
    """The network libraries the process has mapped (none while no score server is set)."""
    found = set()
    try:
        with open("/proc/%d/maps" % pid) as f:
            for line in f:
                name = os.path.basename(line.split()[-1]) if len(line.split()) >= 6 else ""
                found.update(lib for lib in NETWORK_LIBRARIES if name.startswith(lib))
    except OSError:
        pass
    return found


def session(game, env, profile, script):
    """One session; returns (high-water MB, {part: peak MB sampled}, network libraries mapped on the
    welcome screen)."""
    env = dict(env, ZORBLENT_DATA_DIR=profile)
    proc = subprocess.Popen(["stdbuf", "-oL", game, "--size", SIZE, "--drive", script], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    part = [-1]
    peaks = {}
    hwm = [0]
    output = []
    mapped = []
    done = threading.Event()

    def sample():
        while not done.is_set():
            if part[0] >= 1 and not mapped:
                mapped.append(network_libraries(proc.pid))
            rss, high = status_kb(proc.pid, "VmRSS"), status_kb(proc.pid, "VmHWM")
            if rss is not None and part[0] >= 0:
                name = SESSION[part[0]][0] if part[0] < len(SESSION) else "quit"
                peaks[name] = max(peaks.get(name, 0), rss)
            if high is not None:
                hwm[0] = max(hwm[0], high)
            time.sleep(0.003)

    sampler = threading.Thread(target=sample)
    sampler.start()
    deadline = time.monotonic() + 600
    for line in proc.stdout:
        output.append(line)
        if line.startswith(MARK):
            part[0] += 1
        if time.monotonic() > deadline:
            proc.kill()
            break
    status = proc.wait()
    done.set()
    sampler.join()
    if status != 0 or part[0] < len(SESSION):
        sys.exit("memory.py: the session failed (status %d):\n%s" % (status, "".join(output[-40:])))
    return hwm[0] / 1024.0, {k: v / 1024.0 for k, v in peaks.items()}, mapped[0] if mapped else set()


def floor(program, env):
    done = subprocess.run([program, "--size", SIZE], env=env, capture_output=True, text=True, timeout=120)
    found = re.search(r"peak resident memory: ([0-9.]+) MB", done.stdout)
    if done.returncode != 0 or found is None:
        sys.exit("memory.py: %s failed:\n%s%s" % (program, done.stdout, done.stderr))
    return float(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--no-audio", action="store_true")
    options = parser.parse_args()
    for tool in ("Xvfb", "stdbuf"):
        if shutil.which(tool) is None:
            sys.exit("memory.py: %s is not installed" % tool)
    game = os.path.join(options.build, "hosts", "desktop", "zorblent")
    floor_program = os.path.join(options.build, "hosts", "desktop", "zorblent-floor")
    server, display = virtual_display.start_display(SCREEN)
    floors, runs = [], {"cold": [], "warm": []}
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        if not options.no_audio:
            env["SDL_AUDIODRIVER"] = "dummy"
        with tempfile.TemporaryDirectory(prefix="zorblent-memory-") as work:
            script = os.path.join(work, "session.drive")
            with open(script, "w") as f:
                f.write(drive_script())
            floor(floor_program, env)  # the shader cache and the page cache, for both alike
            for n in range(options.runs):
                profile = os.path.join(work, "profile%d" % n)
                os.makedirs(profile)
                with open(os.path.join(profile, "progress.txt"), "w") as f:
                    f.write(PROGRESS)
                floors.append(floor(floor_program, env))
                runs["cold"].append(session(game, env, profile, script))
                floors.append(floor(floor_program, env))
                runs["warm"].append(session(game, env, profile, script))
    finally:
        server.terminate()
        server.wait()
    base = statistics.median(floors)
    print("%s, %d runs, %s" % (game, options.runs, "no audio device" if options.no_audio else "SDL_AUDIODRIVER=dummy"))
    print("floor (zorblent-floor) peak: median %.1f MB (%s)" % (base, " ".join("%.1f" % f for f in floors)))
    for kind in ("cold", "warm"):
        peaks = [r[0] for r in runs[kind]]
        peak = statistics.median(peaks)
        print("%s session peak: median %.1f MB = floor + %.1f MB (%s)" % (
            kind, peak, peak - base, " ".join("%.1f" % p for p in peaks)))
        for name, _ in SESSION:
            values = [r[1].get(name, 0.0) for r in runs[kind]]
            print("    %-24s median %.1f MB" % (name, statistics.median(values)))
        round_peak = statistics.median(r[1]["round"] for r in runs[kind])
        above = [name for name, _ in SESSION if name.startswith("stage") and
                 statistics.median(r[1].get(name, 0.0) for r in runs[kind]) > round_peak]
        print("    stage changes above the round's peak: %s" % (", ".join(above) or "none"))
        libraries = sorted(set().union(*(r[2] for r in runs[kind])))
        print("    network libraries mapped with no score server set: %s" % (", ".join(libraries) or "none"))


if __name__ == "__main__":
    main()
