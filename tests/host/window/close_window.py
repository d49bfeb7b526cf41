#!/usr/bin/python3
"""Asks an X window to close, as a window manager's close button does: a
WM_DELETE_WINDOW client message (the window decides; nothing is destroyed).

    close_window.py WINDOW_ID
"""

import sys

from Xlib import X, display
from Xlib.protocol import event


def main():
    window_id = int(sys.argv[1], 0)
    d = display.Display()
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    if delete not in (window.get_wm_protocols() or []):
        sys.exit(f"window {window_id:#x} does not take WM_DELETE_WINDOW")
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    # Wait for the server to have handled the request before hanging up: a
    # busy X server that finds the connection already closed when it gets
    # round to it drops whatever the client sent last, so a message that was
    # only flushed is now and then never delivered. A round trip (the server
    # answers requests in order) proves it was.
    d.sync()
    d.close()


if __name__ == "__main__":
    main()
