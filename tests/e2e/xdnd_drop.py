#!/usr/bin/python3
"""Drops files on a window as a file manager does, through XDND: enter, position,
drop, then hands the files over as text/uri-list when the target asks.
Usage: xdnd_drop.py WINDOW_ID PATH...   Ends with 0 once the target has
finished and accepted the drop."""
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

TIMEOUT = 20


def main():
    target_id, paths = int(sys.argv[1], 0), sys.argv[2:]
    d = display.Display()
    atom = lambda name: d.intern_atom(name)
    uri_list = atom("text/uri-list")
    data = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()
    screen = d.screen()
    source = screen.root.create_window(-10, -10, 1, 1, 0, screen.root_depth)
    target = d.create_resource_object("window", target_id)
    aware = target.get_full_property(atom("XdndAware"), Xatom.ATOM)
    if not aware:
        sys.exit("the window takes no drops (no XdndAware)")
    version = min(5, aware.value[0])
    source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)

    def send(name, data32):
        message = event.ClientMessage(window=target, client_type=atom(name),
                                      data=(32, (data32 + [0] * 5)[:5]))
        target.send_event(message, event_mask=0)
        d.flush()

    # XdndPosition takes root coordinates: the target's own centre, in the root's.
    geometry = target.get_geometry()
    at = screen.root.translate_coords(target, geometry.width // 2, geometry.height // 2)
    x, y = at.x, at.y
    send("XdndEnter", [source.id, version << 24, uri_list])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])

    dropped = False
    end = time.time() + TIMEOUT
    while time.time() < end:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
            if not dropped:
                if not e.data[1][1] & 1:
                    send("XdndLeave", [source.id])
                    sys.exit("the window refused the drop")
                send("XdndDrop", [source.id, 0, X.CurrentTime])
                dropped = True
        elif e.type == X.SelectionRequest:
            ok = e.target == uri_list
            if ok:
                e.requestor.change_property(e.property, uri_list, 8, data)
            reply = event.SelectionNotify(time=e.time, requestor=e.requestor,
                                          selection=e.selection, target=e.target,
                                          property=e.property if ok else X.NONE)
            e.requestor.send_event(reply, event_mask=0)
            d.flush()
        elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
            # Version 5 says whether the drop was taken.
            sys.exit(0 if version < 5 or e.data[1][1] & 1 else "the drop was not taken")
    sys.exit("no answer from the window within %d s" % TIMEOUT)


main()
