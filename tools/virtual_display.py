"""A virtual display of its own for one run of the desktop host: Xvfb takes a free display number
and writes it back, so runs side by side never share a display (a window that shares one loses
focus, and the game pauses)."""

import os
import subprocess


def start_display(screen="1400x1400x24"):
    """Starts Xvfb with one screen of `screen` (WxHxDEPTH); returns (process, ":N"). Raises
    RuntimeError when Xvfb does not start."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number
