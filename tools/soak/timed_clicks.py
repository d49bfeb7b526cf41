#!/usr/bin/python3
"""Left clicks on the X display of $DISPLAY through the XTEST extension, one
a line on standard input ("NAME X Y", screen coordinates), each answered on
standard output with "NAME PRESS RELEASE": the steady-clock times
(CLOCK_MONOTONIC, as the player's and the capture's) at which the X server
had the press and the release (a button acts on the release, a slider's
track on the press). One connection for all clicks, so that starting a
client (a tenth of a second for xdotool on a busy machine) adds nothing.

    timed_clicks.py
"""

import sys
import time

from Xlib import X, display
from Xlib.ext import xtest


def main():
    d = display.Display()
    root = d.screen().root
    for line in sys.stdin:
        name, x, y = line.split()
        root.warp_pointer(int(x), int(y))
        d.sync()
        xtest.fake_input(d, X.ButtonPress, 1)
        d.sync()
        pressed = time.monotonic_ns()
        time.sleep(0.03)
        xtest.fake_input(d, X.ButtonRelease, 1)
        d.sync()
        print(name, pressed, time.monotonic_ns(), flush=True)


if __name__ == "__main__":
    main()
