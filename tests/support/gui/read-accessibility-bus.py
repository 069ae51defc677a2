#!/usr/bin/python3
"""Reads one application's tree from the AT-SPI accessibility bus, as a screen reader does.

Usage: read-accessibility-bus.py PID

Prints one JSON object a line for each node, depth first: its depth, role name, name and states.
Exits 2 when no application of that process registers on the bus within 30 seconds.
"""
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# A mail page's own tree is the page's; a cycle in a broken tree would never end.
MAX_DEPTH = 40
MAX_NODES = 5000


def find_application(pid):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_process_id() == pid:
                return application
        time.sleep(0.2)
    return None


def walk(node, depth, printed):
    if node is None or depth > MAX_DEPTH or printed[0] >= MAX_NODES:
        return
    printed[0] += 1
    states = node.get_state_set()
    print(json.dumps({
        "depth": depth,
        "role": node.get_role_name(),
        "name": node.get_name(),
        "states": [Atspi.StateType(value).value_nick for value in states.get_states()],
    }), flush=True)
    if node.get_role() == Atspi.Role.DOCUMENT_WEB:
        return
    for index in range(node.get_child_count()):
        walk(node.get_child_at_index(index), depth + 1, printed)


def main():
    application = find_application(int(sys.argv[1]))
    if application is None:
        print("no application of process %s on the accessibility bus" % sys.argv[1], file=sys.stderr)
        return 2
    walk(application, 0, [0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
