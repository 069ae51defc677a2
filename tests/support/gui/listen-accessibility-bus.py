#!/usr/bin/python3
"""Listens on the AT-SPI accessibility bus to one application's events, as a screen reader does.

Usage: listen-accessibility-bus.py PID

Prints "listening" once its listeners are registered, then one JSON object a line for each focus and
showing event of that process: the event's type, and the role, name and text of the object it comes
from, read when the event arrives (as a screen reader reads them). A line "reread" on its standard input
reads the object that last took the focus once more, as a screen reader does when asked where it is
(type "reread"). Ends when its standard input closes, or after 120 seconds.
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = ("object:state-changed:focused", "object:state-changed:showing")


def text_of(node):
    text = node.get_text_iface()
    if text is None:
        return ""
    return text.get_text(0, min(text.get_character_count(), 2000))


focused = [None]


def report(event_type, source):
    try:
        print(json.dumps({
            "type": event_type,
            "role": source.get_role_name(),
            "name": source.get_name(),
            "text": text_of(source),
        }), flush=True)
    except GLib.Error:
        # The object went away before it could be read: a screen reader hears nothing of it either.
        pass


def on_event(event, pid):
    source = event.source
    try:
        if source is None or source.get_process_id() != pid or event.detail1 != 1:
            return
    except GLib.Error:
        return
    if event.type == "object:state-changed:focused":
        focused[0] = source
    report(event.type, source)


def on_input(loop):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    if line.strip() == "reread" and focused[0] is not None:
        report("reread", focused[0])
    return True


def main():
    pid = int(sys.argv[1])
    listener = Atspi.EventListener.new(lambda event: on_event(event, pid))
    for event_type in EVENTS:
        listener.register(event_type)
    loop = GLib.MainLoop()
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, lambda *_: on_input(loop))
    GLib.timeout_add_seconds(120, lambda: loop.quit() or False)
    print("listening", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
