#!/usr/bin/python3
"""Walks a running program's accessible objects through AT-SPI, as a screen reader
does, and checks the editing area and the status bar against the file shown.

    accessibility_walk.py APP_NAME FILE ENCODING

Finds the application named APP_NAME on the accessibility bus, its text object and
its status bar; checks the text object's characters against FILE decoded from
ENCODING (line breaks as CR LF); then presses keys through XTEST (xdotool, to the
focused window), types, and inserts through the EditableText interface, counting
the events. Prints what it saw; exits non-zero on the first check that fails.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def find_app(name, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app and name in (app.get_name() or "").lower():
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child:
            yield from descendants(child)


def first(app, role):
    return next((n for n in descendants(app) if n.get_role() == role), None)


def pump(seconds):
    """Lets the accessibility bus deliver events for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        pump(0.25)


def main():
    name, path, encoding = sys.argv[1], sys.argv[2], sys.argv[3]
    expected = open(path, "rb").read().decode(encoding).replace("\r\n", "\n").replace("\n", "\r\n")
    app = find_app(name)
    check(app is not None, f"application '{name}' on the accessibility bus")
    if app is None:
        return 1
    text = first(app, Atspi.Role.TEXT)
    check(text is not None, "a text object")
    if text is None:
        return 1
    print(f"     text object named {text.get_name()!r}")
    states = text.get_state_set()
    check(states.contains(Atspi.StateType.EDITABLE) and states.contains(Atspi.StateType.MULTI_LINE),
          "editable and multi-line")
    count = Atspi.Text.get_character_count(text)
    check(count == len(expected), f"character count {count} == {len(expected)}")
    check(Atspi.Text.get_text(text, 0, -1) == expected, "the text equals the file's characters")
    probe = expected.index("日")
    check(chr(Atspi.Text.get_character_at_offset(text, probe)) == "日", f"character at {probe} is 日")
    line = Atspi.Text.get_string_at_offset(text, probe, Atspi.TextGranularity.LINE)
    line_start = expected.rfind("\r\n", 0, probe) + 2
    line_end = expected.index("\r\n", probe) + 2
    check((line.content, line.start_offset, line.end_offset) == (expected[line_start:line_end], line_start, line_end),
          f"line at {probe}: {line.content!r} [{line.start_offset}, {line.end_offset})")

    caret_events, inserted = [], []

    def on_caret(event):
        caret_events.append(event.detail1)

    def on_insert(event):
        inserted.append((event.detail1, event.detail2))

    caret_listener = Atspi.EventListener.new(on_caret)
    caret_listener.register("object:text-caret-moved")
    insert_listener = Atspi.EventListener.new(on_insert)
    insert_listener.register("object:text-changed:insert")
    pump(0.5)

    moves = ["Right", "Right", "Down", "End", "Home", "Up", "Down", "ctrl+End"]
    key(*moves)
    pump(0.5)
    print(f"     caret events {caret_events}")
    check(len(caret_events) >= len(moves), f"{len(caret_events)} caret events for {len(moves)} keys")
    check(Atspi.Text.get_caret_offset(text) == count, "the caret at the end after ctrl+End")

    bar = first(app, Atspi.Role.STATUS_BAR)
    check(bar is not None, "a status bar")
    lines = expected.count("\r\n") + 1
    if bar is not None:
        print(f"     status bar {bar.get_name()!r}")
        check(f"{lines:05d}行" in (bar.get_name() or ""), f"the status bar names line {lines}")

    subprocess.run(["xdotool", "type", "--delay", "80", "abc"], check=True)
    pump(1.0)
    print(f"     inserted {inserted}")
    check([length for _, length in inserted] == [1, 1, 1], "three text-inserted events for typing abc")
    check(Atspi.Text.get_text(text, count, -1) == "abc", "typed text read back")

    Atspi.EditableText.insert_text(text, 0, "挿入", len("挿入".encode()))
    pump(0.5)
    check(Atspi.Text.get_text(text, 0, 2) == "挿入", "EditableText insert lands in the text")
    caret_listener.deregister("object:text-caret-moved")
    insert_listener.deregister("object:text-changed:insert")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
