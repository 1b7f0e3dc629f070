#!/usr/bin/python3
"""The running editor's controls as a screen reader finds them, through AT-SPI.

controls.py centre NAME [ROLE [INDEX]]
    Waits until a showing control named NAME (of the AT-SPI role ROLE, e.g. "push button", when
    names repeat) is there, and prints its centre on the screen: "X Y". INDEX picks one of
    several such controls, in the order a reader meets them (0 first; -1 the last).
controls.py box NAME [ROLE [INDEX]]
    The same wait; prints the control's box in its window: "X Y WIDTH HEIGHT" (what a screenshot
    of the window shows there).
controls.py character NAME ROLE OFFSET
    The same wait for a text; prints the centre on the screen of its character at OFFSET (in
    UTF-16 units, as the reader counts them).
controls.py characters NAME ROLE
    The same wait for a text; prints how many characters it holds.
controls.py shown NAME [ROLE [INDEX]]
    Exits 0 when such a control is showing now, 1 when not; no wait.
controls.py where NAME [ROLE [INDEX]]
    Prints the box in its window of such a control showing now; exits 1 when none; no wait.
controls.py checked NAME [ROLE [INDEX]]
    Exits 0 when such a control is showing now and checked (a tab: selected), 1 when not; no wait.
controls.py tree
    Prints the showing controls, indented as nested: their role, name and box.
NAME "*" matches any name, ROLE "" any role. A wait lasts E2E_PATIENCE seconds (90 by default),
then exits 1 with what was awaited and the names showing at that moment.
"""
import os
import sys
import time

import pyatspi

PROGRAM = "Kordane"


def has_state(accessible, state):
    try:
        return accessible.getState().contains(state)
    except Exception:  # a widget gone while it is read
        return False


def walk(accessible, depth=0):
    """The showing controls under accessible, with their depth; a hidden one hides its children."""
    try:
        children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:
        return
    for child in children:
        if child is None or not has_state(child, pyatspi.STATE_SHOWING):
            continue
        yield child, depth
        yield from walk(child, depth + 1)


def program():
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in desktop if a is not None and a.name == PROGRAM), None)
    except Exception:  # the bus still starting
        return None


def matches(name, role):
    """The showing controls named name (and of role), each with its window's control."""
    app = program()
    if app is None:
        return []
    found = []
    window = None
    for accessible, depth in walk(app):
        if depth == 0:
            window = accessible
        try:
            if (name == "*" or accessible.name == name) and (not role or accessible.getRoleName() == role):
                found.append((accessible, window))
        except Exception:
            continue
    return found


def screen_box(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x, extents.y, extents.width, extents.height


def window_box(accessible, window):
    x, y, width, height = screen_box(accessible)
    window_x, window_y, _, _ = screen_box(window)
    return x - window_x, y - window_y, width, height


def names_showing():
    app = program()
    if app is None:
        return f"no {PROGRAM} on the accessibility bus"
    names = []
    for accessible, _ in walk(app):
        try:
            if accessible.name:
                names.append(f"{accessible.name} ({accessible.getRoleName()})")
        except Exception:
            continue
    return ", ".join(names)


def wait_for(what, condition):
    """The value of condition() once it is true, polled; exits 1 with what was awaited past the patience."""
    patience = float(os.environ.get("E2E_PATIENCE", "90"))
    deadline = time.monotonic() + patience
    while True:
        try:
            value = condition()
        except Exception:  # a control gone or changed while it is read
            value = None
        if value:
            return value
        if time.monotonic() >= deadline:
            print(f"timed out after {patience:g} s waiting for {what}; showing: {names_showing()}")
            sys.exit(1)
        time.sleep(0.1)


def laid_out(name, role, index):
    """The control and its window once it shows with a size: one just laid out may have none yet."""
    def found():
        candidates = matches(name, role)
        if not -len(candidates) <= index < len(candidates):
            return None
        accessible, window = candidates[index]
        _, _, width, height = screen_box(accessible)
        return (accessible, window) if width > 0 and height > 0 else None
    what = f"the control {name!r}" + (f" ({role})" if role else "") + (f" #{index}" if index else "")
    return wait_for(what + " to show", found)


def character_box(text_control, offset):
    """The screen box of the character at offset, once the text has laid it out."""
    text = text_control.queryText()

    def box():
        extents = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        return extents if extents[2] > 0 and extents[3] > 0 else None
    return wait_for(f"the character at {offset} on screen", box)


def print_tree():
    app = program()
    if app is None:
        sys.exit(f"no {PROGRAM} on the accessibility bus")
    for accessible, depth in walk(app):
        try:
            print(f"{'  ' * depth}{accessible.getRoleName()} {accessible.name!r} {screen_box(accessible)}")
        except Exception:
            continue


def answer_now(command, name, role, index):
    """The answers that look once, with no wait: an exit status, and for where a box."""
    found = matches(name, role)
    if not -len(found) <= index < len(found):
        sys.exit(1)
    accessible, window = found[index]
    try:
        if command == "checked":
            sys.exit(0 if has_state(accessible, pyatspi.STATE_CHECKED) else 1)
        if command == "where":
            print(*window_box(accessible, window))
    except Exception:  # gone while it was read
        sys.exit(1)


def main(argv):
    command = argv[1]
    if command == "tree":
        print_tree()
        return
    name = argv[2]
    role = argv[3] if len(argv) > 3 else ""
    index = int(argv[4]) if len(argv) > 4 else 0
    if command in ("shown", "where", "checked"):
        answer_now(command, name, role, index)
        return
    if command == "character":
        x, y, width, height = character_box(laid_out(name, role, 0)[0], index)
        print(x + width // 2, y + height // 2)
        return
    accessible, window = laid_out(name, role, index)
    if command == "characters":
        print(accessible.queryText().characterCount)
    elif command == "centre":
        x, y, width, height = screen_box(accessible)
        print(x + width // 2, y + height // 2)
    else:
        print(*window_box(accessible, window))


if __name__ == "__main__":
    main(sys.argv)
