#!/usr/bin/python3
"""Start-up figures of the desktop game: launches it N times under one virtual display and prints
the median, minimum and maximum of the time from the launch to the first drawn frame and of the
peak resident memory.

Each launch is handed its own launch instant in ZORBLENT_LAUNCH_NS (CLOCK_REALTIME, ns), so the
game's bench measures from the moment the launcher started it, to the microsecond, instead of
from the process start time the kernel keeps in 10 ms steps. Every launch gets a fresh player
profile (ZORBLENT_DATA_DIR), never the real one.

Usage:
    tools/bench/startup.py [--runs N] [--cold] [--audio-dummy] [--program PATH] [-- ARGS...]

    --runs N        launches (default 10)
    --cold          no Mesa disk shader cache (MESA_SHADER_CACHE_DISABLE=true); by default the
                    cache is used, and one launch first warms it
    --audio-dummy   SDL_AUDIODRIVER=dummy: an audio device on a machine without sound
    --program PATH  what to launch (default build-rel/hosts/desktop/zorblent); the floor tool
                    build-rel/hosts/desktop/zorblent-floor prints the same figures. Given more
                    than once, the programs are launched in turn, so that whatever else loads
                    the machine weighs on each alike, and each gets its own figures
    ARGS            the program's arguments (default for the game: --size 720x1280
                    --bench-frames 60 --paced; for the floor: --size 720x1280)

The milestones of one start (SDL started, window and context made, first frame shown...), each
in ms since the launch, come from the game itself:
    ZORBLENT_STARTUP_TRACE=1 ZORBLENT_LAUNCH_NS=$(date +%s%N) build-rel/hosts/desktop/zorblent ...

Examples:
    tools/bench/startup.py
    tools/bench/startup.py --cold --audio-dummy
    tools/bench/startup.py --program build-rel/hosts/desktop/zorblent-floor
    tools/bench/startup.py --program old/zorblent --program build-rel/hosts/desktop/zorblent
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import virtual_display  # noqa: E402

SIZE = "720x1280"
SCREEN = "1280x1400x24"
FIRST_FRAME = re.compile(r"start-up to first drawn frame: ([0-9.]+) ms")
PEAK_RSS = re.compile(r"peak resident memory: ([0-9.]+) MB")


def start_display():
    """Starts Xvfb on a free display number and returns (process, ":N")."""
    try:
        return virtual_display.start_display(SCREEN)
    except RuntimeError as e:
        sys.exit("startup.py: %s" % e)


def launch(program, args, env):
    """One launch; returns (first frame ms, peak MB)."""
    with tempfile.TemporaryDirectory(prefix="zorblent-startup-") as profile:
        env = dict(env, ZORBLENT_DATA_DIR=profile)
        env["ZORBLENT_LAUNCH_NS"] = str(time.clock_gettime_ns(time.CLOCK_REALTIME))
        done = subprocess.run([program] + args, env=env, capture_output=True, text=True, timeout=300)
    first, peak = FIRST_FRAME.search(done.stdout), PEAK_RSS.search(done.stdout)
    if done.returncode != 0 or first is None or peak is None:
        sys.exit(f"startup.py: {program} failed (status {done.returncode}):\n{done.stdout}{done.stderr}")
    return float(first.group(1)), float(peak.group(1))


def spread(values):
    return f"median {statistics.median(values):7.1f}, min {min(values):7.1f}, max {max(values):7.1f}"


def default_args(program):
    if os.path.basename(program).startswith("zorblent-floor"):
        return ["--size", SIZE]
    return ["--size", SIZE, "--bench-frames", "60", "--paced"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cold", action="store_true")
    parser.add_argument("--audio-dummy", action="store_true")
    parser.add_argument("--program", action="append")
    parser.add_argument("args", nargs="*")
    options = parser.parse_args()
    if shutil.which("Xvfb") is None:
        sys.exit("startup.py: Xvfb is not installed (Debian package xvfb)")
    programs = options.program or ["build-rel/hosts/desktop/zorblent"]
    commands = [(p, options.args or default_args(p)) for p in programs]
    server, display = start_display()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        if options.cold:
            env["MESA_SHADER_CACHE_DISABLE"] = "true"
        else:
            for program, args in commands:
                launch(program, args, env)  # fills the shader cache
        if options.audio_dummy:
            env["SDL_AUDIODRIVER"] = "dummy"
        results = [[] for _ in commands]
        for _ in range(options.runs):
            for i, (program, args) in enumerate(commands):
                results[i].append(launch(program, args, env))
    finally:
        server.terminate()
        server.wait()
    cache = "cold (no shader cache)" if options.cold else "warm shader cache"
    audio = "SDL_AUDIODRIVER=dummy" if options.audio_dummy else "no audio device"
    for (program, _), runs in zip(commands, results):
        frames, peaks = [r[0] for r in runs], [r[1] for r in runs]
        print(f"{program}, {options.runs} launches, {cache}, {audio}")
        print("first drawn frame (ms): " + spread(frames))
        print("peak resident memory (MB): " + spread(peaks))
        print("each first frame (ms): " + " ".join(f"{v:.1f}" for v in frames))


if __name__ == "__main__":
    main()
