#!/usr/bin/python3
"""A stand-in for a screen reader on the accessibility bus: on every caret move it
asks the moved object for the caret offset and the line there, as a screen reader
does to speak it; on every insertion it reads the inserted text. Runs until killed
and prints how many events it answered."""
import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

answered = 0


def on_caret(event):
    global answered
    text = event.source
    offset = Atspi.Text.get_caret_offset(text)
    Atspi.Text.get_string_at_offset(text, offset, Atspi.TextGranularity.LINE)
    answered += 1


def on_insert(event):
    global answered
    Atspi.Text.get_text(event.source, event.detail1, event.detail1 + event.detail2)
    answered += 1


def stop(*_):
    print(f"reader: {answered} events answered", file=sys.stderr)
    sys.exit(0)


signal.signal(signal.SIGTERM, stop)
caret = Atspi.EventListener.new(on_caret)
caret.register("object:text-caret-moved")
insert = Atspi.EventListener.new(on_insert)
insert.register("object:text-changed:insert")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
Atspi.event_main()
