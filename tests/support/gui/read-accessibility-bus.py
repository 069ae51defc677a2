#!/usr/bin/python3
"""Reads one application's tree from the AT-SPI accessibility bus, as a screen reader does.

Usage: read-accessibility-bus.py PID [--into-pages] [--window NAME]

Prints one JSON object a line for each node, depth first: its depth, role name, name, the names of the
labels it is labelled by, its text and states. A web document's content is read only with --into-pages;
with --window, only the top-level windows of that name. What is not showing is not entered.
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


def labels_of(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for index in range(relation.get_n_targets()):
                names.append(relation.get_target(index).get_name())
    return names


def text_of(node):
    text = node.get_text_iface()
    if text is None:
        return ""
    return text.get_text(0, min(text.get_character_count(), 2000))


def walk(node, depth, printed, into_pages):
    if node is None or depth > MAX_DEPTH or printed[0] >= MAX_NODES:
        return
    printed[0] += 1
    states = node.get_state_set()
    print(json.dumps({
        "depth": depth,
        "role": node.get_role_name(),
        "name": node.get_name(),
        "labels": labels_of(node),
        "text": text_of(node),
        "states": [Atspi.StateType(value).value_nick for value in states.get_states()],
    }), flush=True)
    if node.get_role() == Atspi.Role.DOCUMENT_WEB and not into_pages:
        return
    if depth > 0 and not states.contains(Atspi.StateType.SHOWING):
        return
    for index in range(node.get_child_count()):
        walk(node.get_child_at_index(index), depth + 1, printed, into_pages)


def main():
    application = find_application(int(sys.argv[1]))
    if application is None:
        print("no application of process %s on the accessibility bus" % sys.argv[1], file=sys.stderr)
        return 2
    arguments = sys.argv[2:]
    window = arguments[arguments.index("--window") + 1] if "--window" in arguments else None
    printed = [0]
    if window is None:
        walk(application, 0, printed, "--into-pages" in arguments)
        return 0
    for index in range(application.get_child_count()):
        child = application.get_child_at_index(index)
        if child is not None and child.get_name() == window:
            walk(child, 1, printed, "--into-pages" in arguments)
    return 0


if __name__ == "__main__":
    sys.exit(main())
