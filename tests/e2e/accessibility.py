#!/usr/bin/python3
"""What a screen reader gets of the running editor through AT-SPI.

accessibility.py menu ROWS LABEL
    The menu shown has ROWS rows, named and stacked as drawn; prints the centre of the row LABEL.
accessibility.py text EXPECTED_FILE
    The document shown reads as EXPECTED_FILE holds it (by range, line, word, character); the caret
    can be set; an insertion through the editable text is heard as one, and so is a key typed with
    xdotool afterwards (its caret move too).
Exits 1 with a message on the first difference.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

from controls import laid_out, wait_for


def fail(message):
    print(message)
    sys.exit(1)


def heard_while(action, kinds, until):
    """The events of kinds heard while action runs, until until(events) holds (at most 10 s)."""
    events = []
    loop = GLib.MainLoop()

    def hear(event):
        events.append((event.type, event.detail1, event.any_data))
        if until(events):
            loop.quit()

    for kind in kinds:
        pyatspi.Registry.registerEventListener(hear, kind)
    GLib.idle_add(lambda: action() and False)
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(hear, kind)
    return events


def check_menu(rows, label):
    menu, _ = laid_out("Menu", "list", 0)
    if menu.childCount != rows:
        fail(f"the menu has {menu.childCount} rows for a reader, {rows} shown")
    boxes = []
    for i in range(rows):
        row = menu.getChildAtIndex(i)
        box = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        boxes.append((row.name, box.x, box.y, box.width, box.height))
    for (_, _, y, _, height), (name, _, next_y, _, _) in zip(boxes, boxes[1:]):
        if next_y != y + height:
            fail(f"row {name!r} is not below the row before it: {boxes}")
    menu_box = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if not (menu_box.y <= boxes[0][2] and boxes[-1][2] + boxes[-1][4] <= menu_box.y + menu_box.height + 2):
        fail(f"the rows {boxes} lie outside the menu {menu_box}")
    target = next((b for b in boxes if b[0] == label), None)
    if target is None:
        fail(f"no row {label!r} among {[b[0] for b in boxes]}")
    print(target[1] + target[3] // 2, target[2] + target[4] // 2)


def check_text(expected_file):
    with open(expected_file, encoding="utf-8") as f:
        expected = f.read()
    document, _ = laid_out("Document", "text", 0)
    text = document.queryText()
    # Offsets count UTF-16 units, as the text area does.
    units = len(expected.encode("utf-16-le")) // 2
    whole = wait_for("the document's text", lambda: text.getText(0, -1) == expected and text.getText(0, -1))
    if text.characterCount != units:
        fail(f"{text.characterCount} characters told, {units} in the file")
    second = expected.index("\n") + 1
    line = text.getTextAtOffset(second + 2, pyatspi.TEXT_BOUNDARY_LINE_START)
    if line[0] != expected.splitlines(True)[1]:
        fail(f"line at {second + 2}: {line}")
    word = text.getTextAtOffset(expected.index("return") + 2, pyatspi.TEXT_BOUNDARY_WORD_START)
    if not word[0].startswith("return"):
        fail(f"word at 'return': {word}")
    smile = whole.index("\U0001F600")
    smile_units = len(whole[:smile].encode("utf-16-le")) // 2
    char = text.getTextAtOffset(smile_units, pyatspi.TEXT_BOUNDARY_CHAR)
    if char[0] != "\U0001F600":
        fail(f"character at the surrogate pair: {char}")
    text.setCaretOffset(second)
    wait_for("the caret set", lambda: text.caretOffset == second)

    editable = document.queryEditableText()
    events = heard_while(lambda: editable.insertText(0, "// hi\n", 6), ["object:text-changed:insert"],
                         lambda events: len(events) >= 1)
    if not any(e[1] == 0 and e[2] == "// hi\n" for e in events):
        fail(f"no insertion heard: {events}")
    if text.getText(0, 6) != "// hi\n":
        fail(f"inserted text reads {text.getText(0, 6)!r}")

    text.setCaretOffset(0)
    typed = heard_while(lambda: subprocess.run(["xdotool", "type", "q"], check=True),
                        ["object:text-changed:insert", "object:text-caret-moved"],
                        lambda events: any(e[0].startswith("object:text-caret-moved") and e[1] == 1 for e in events))
    if not any(e[0].startswith("object:text-changed:insert") and e[1] == 0 and e[2] == "q" for e in typed):
        fail(f"the typed key was not heard: {typed}")
    if not any(e[0].startswith("object:text-caret-moved") and e[1] == 1 for e in typed):
        fail(f"the caret's move was not heard: {typed}")


if __name__ == "__main__":
    if sys.argv[1] == "menu":
        check_menu(int(sys.argv[2]), sys.argv[3])
    else:
        check_text(sys.argv[2])
