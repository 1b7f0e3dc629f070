#!/usr/bin/python3
"""Times one editor from outside, on the X display of $DISPLAY, and prints its figures as JSON.

probe.py --expect TEXT [--presses N] [--bound S] [--settle S] [--shot PNG] -- PROGRAM ARGS...

Starts the program, finds its window by its process id, and measures:
- mapped: seconds from the start to its window being viewable;
- open: seconds from the start to the first copy of the document's first characters answering a
  conversion request: the keys ctrl+Home, shift+Right (as many as TEXT has characters) and ctrl+c go
  to the window, this script owns the clipboard until the program takes it, then asks the program
  for the text; the answer comes from the program's own event loop, and must be TEXT;
- rss: resident bytes (VmRSS) once open;
- settled (with --settle S): seconds from the start to the end of the program's last busy stretch
  (a quarter of a second using more than a tenth of a core, all threads) before S seconds in which
  it used under a twentieth of a core: the document read, shown, coloured and checked, the
  program idle. The key presses then come after it;
- presses: for each key press in the document (after ctrl+End, then Page Up ten times), the seconds
  from sending it to the second of two _NET_WM_PING round trips sent one after the other: the first
  is answered in the same turn of the event loop that queues the key, the second only once that turn
  (the key, and the repaint it posted) is over; and "paints": to the first drawing on the window
  after it (XDamage), looked for until half a second after that answer. The typed characters are
  checked through the clipboard.
A view that takes no caret keys (read-only) is seen open when ctrl+a and ctrl+c take the clipboard,
and the list of targets answers; it is told as "view": "read-only".
"""
import argparse
import bisect
import json
import os
import select
import signal
import subprocess
import sys
import time

from Xlib import X, XK, Xatom, display, protocol
from Xlib.error import XError
from Xlib.ext import damage, xtest

arguments = argparse.ArgumentParser()
arguments.add_argument("--expect", required=True)
arguments.add_argument("--presses", type=int, default=9)
arguments.add_argument("--bound", type=float, default=120)
arguments.add_argument("--settle", type=float, default=0)
arguments.add_argument("--shot")
arguments.add_argument("program", nargs="+")
options = arguments.parse_args()

d = display.Display()
root = d.screen().root
root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
atom = lambda name: d.intern_atom(name)
CLIPBOARD, UTF8, TARGETS, PROPERTY = atom("CLIPBOARD"), atom("UTF8_STRING"), atom("TARGETS"), atom("PROBE_TEXT")
PROTOCOLS, PING, CLIENTS, PID = atom("WM_PROTOCOLS"), atom("_NET_WM_PING"), atom("_NET_CLIENT_LIST"), atom("_NET_WM_PID")
TYPE, SPLASH, ACTIVE = atom("_NET_WM_WINDOW_TYPE"), atom("_NET_WM_WINDOW_TYPE_SPLASH"), atom("_NET_ACTIVE_WINDOW")
DRAWN = d.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
own = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
d.sync()

result = {"mapped": None, "open": None, "rss": None, "settled": None, "presses": [], "paints": [], "view": None,
          "error": None}
start = time.monotonic()
program = subprocess.Popen(options.program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           start_new_session=True)
deadline = start + options.bound
signal.signal(signal.SIGTERM, lambda *_: give_up("stopped"))
events = []  # read and not yet looked at


def finish(code=0):
    try:
        os.killpg(program.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    program.wait()
    print(json.dumps(result))
    sys.exit(code)


def give_up(reason):
    result["error"] = reason
    result["cpu"] = processor_seconds()  # busy all along, or waiting
    shoot()
    finish(1)


def shoot():
    if options.shot:
        subprocess.run(["import", "-window", "root", options.shot], check=False)


painted = None  # when the program's window was first drawn on since this was cleared


def next_event(until):
    """The next event, or None once `until` has passed. Drawing on the program's window only
    sets `painted`."""
    global painted
    while True:
        if events:
            return events.pop(0)
        if d.pending_events():
            event = d.next_event()
            if event.type != DRAWN:
                return event
            if painted is None:
                painted = time.monotonic()
            continue
        left = until - time.monotonic()
        if left <= 0:
            return None
        select.select([d], [], [], min(left, 0.05))
        if program.poll() is not None:
            give_up("the program ended (exit %s)" % program.returncode)


def wait_for(matches, until):
    """The first event that `matches`; the others are kept for later."""
    skipped = []
    try:
        while True:
            event = next_event(until)
            if event is None or matches(event):
                return event
            if event.type == X.SelectionRequest:
                refuse(event)
            else:
                skipped.append(event)
    finally:
        events[:0] = skipped


def refuse(request):
    reply = protocol.event.SelectionNotify(time=request.time, requestor=request.requestor,
                                           selection=request.selection, target=request.target, property=X.NONE)
    request.requestor.send_event(reply)
    d.flush()


def program_window():
    try:
        clients = root.get_full_property(CLIENTS, Xatom.WINDOW)
    except XError:
        return None
    for id in (clients.value if clients else []):
        window = d.create_resource_object("window", id)
        try:
            pid = window.get_full_property(PID, Xatom.CARDINAL)
            kinds = window.get_full_property(TYPE, Xatom.ATOM)
            if not pid or pid.value[0] != program.pid or (kinds and SPLASH in kinds.value):
                continue
            if window.get_attributes().map_state == X.IsViewable:
                return window
        except XError:
            continue
    return None


def keycode(name):
    name = {"ctrl": "Control_L", "shift": "Shift_L"}.get(name, name)
    code = d.keysym_to_keycode(XK.string_to_keysym(name))
    if not code:
        give_up("no key for %s" % name)
    return code


def keys(*chords):
    """Presses and releases each chord (names joined by +) through XTEST, as a keyboard would."""
    for chord in chords:
        codes = [keycode(name) for name in chord.split("+")]
        for code in codes:
            xtest.fake_input(d, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(d, X.KeyRelease, code)
    d.flush()


pings = 0


def send_ping(window):
    global pings
    pings += 1
    message = protocol.event.ClientMessage(window=window, client_type=PROTOCOLS,
                                           data=(32, [PING, pings, window.id, 0, 0]))
    window.send_event(message)
    d.flush()
    return pings


def is_pong(number):
    return lambda e: (e.type == X.ClientMessage and e.window == root and e.client_type == PROTOCOLS
                      and e.data[1][0] == PING and e.data[1][1] == number)


def ping(window, until):
    return wait_for(is_pong(send_ping(window)), until) is not None


def copied(window, text, until):
    """Sends the copy keys until the program takes the clipboard; then the text it hands over, or
    None past `until`. The keys go again only once the event loop has answered a ping without
    taking it, so that they never pile up while the program is busy. A view that takes no caret
    keys (read-only) still copies all its text: after three idle answers, every other try does
    that, and is answered by the list of targets instead of the whole text ("whole" is returned)."""
    own.set_selection_owner(CLIPBOARD, X.CurrentTime)
    d.sync()
    lost = lambda e: e.type == X.SelectionClear and e.window == own
    idle = 0
    busy, since = processor_seconds(), time.monotonic()
    while True:
        whole = idle >= 3 and idle % 2 == 1
        if whole:
            keys("ctrl+a", "ctrl+c")
        else:
            keys("ctrl+Home", *(["shift+Right"] * len(text)), "ctrl+c")
        if not ping(window, until):
            return None
        if wait_for(lost, min(until, time.monotonic() + 0.1)) is not None:
            break
        if time.monotonic() > until:
            return None
        idle += 1
        # Answering, hardly working (under a tenth of the time), and nothing to copy for 30 s:
        # the document was not opened.
        if time.monotonic() - since > 30:
            if processor_seconds() - busy < 3:
                give_up("not opened: nothing to copy for 30 s, the program idle")
            busy, since = processor_seconds(), time.monotonic()
    if whole:
        return "whole" if converted(TARGETS, until) else None
    value = converted(UTF8, until)
    return value.decode("utf-8", "replace") if value is not None else None


def converted(target, until):
    own.convert_selection(CLIPBOARD, target, PROPERTY, X.CurrentTime)
    d.flush()
    notified = wait_for(lambda e: e.type == X.SelectionNotify and e.requestor == own, until)
    if notified is None or notified.property == X.NONE:
        return None
    value = own.get_full_property(PROPERTY, X.AnyPropertyType)
    own.delete_property(PROPERTY)
    return value.value if value else b""


def processor_seconds():
    try:
        with open("/proc/%d/stat" % program.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError):
        return None


def settled(gap, until):
    """When the program's last busy stretch ended, once it has been idle for `gap` seconds;
    None past `until`."""
    times, used = [], []  # when, and the processor seconds used by then
    while time.monotonic() < until:
        now, seconds = time.monotonic(), processor_seconds()
        if seconds is None:
            return None
        times.append(now)
        used.append(seconds)
        if now - times[0] >= gap and seconds - used[bisect.bisect_left(times, now - gap)] < 0.05 * gap:
            end = times[0]
            for i, when in enumerate(times):
                if used[i] - used[bisect.bisect_left(times, when - 0.25)] > 0.025:
                    end = when
            return end - start
        time.sleep(0.01)
    return None


def resident():
    with open("/proc/%d/status" % program.pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return None


window = None
while window is None:
    if time.monotonic() > deadline:
        give_up("no window in %d s" % options.bound)
    if program.poll() is not None:
        give_up("the program ended (exit %s)" % program.returncode)
    window = program_window()
    if window is None:
        time.sleep(0.005)
result["mapped"] = time.monotonic() - start
# Focused, as a window just opened by a person is: the keys go where the focus is.
window.set_input_focus(X.RevertToParent, X.CurrentTime)
root.send_event(protocol.event.ClientMessage(window=window, client_type=ACTIVE, data=(32, [2, 0, 0, 0, 0])),
                event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
d.sync()

while True:
    text = copied(window, options.expect, deadline)
    if text is None:
        give_up("no answer in %d s" % options.bound)
    if text in (options.expect, "whole"):
        break
result["view"] = "read-only" if text == "whole" else "editable"
result["open"] = time.monotonic() - start
result["rss"] = resident()
if options.settle:
    result["settled"] = settled(options.settle, deadline)
    if result["settled"] is None:
        give_up("still busy after %d s" % options.bound)

# The caret near the end of the document, then the key presses, each timed alone.
keys("ctrl+End", *(["Prior"] * 10))
for _ in range(2):
    if not ping(window, time.monotonic() + options.bound):
        give_up("no answer after moving the caret")
def quiet(gap, until):
    """Waits until nothing was drawn on the window for `gap` seconds, or `until`."""
    global painted
    while time.monotonic() < until:
        painted = None
        wait_for(lambda e: False, min(until, time.monotonic() + gap))
        if painted is None:
            return


# Each press comes at a person's typing pace, a quarter of a second after the last one's answer,
# once nothing was drawn for 30 ms (blinking caret or not); its paint is the first drawing on the
# window after it, looked for until half a second after its second answer.
d.damage_query_version()  # the extension serves no other request before it
window.damage_create(damage.DamageReportRawRectangles)
typing = time.monotonic() + options.bound  # for all the presses together
for n in range(options.presses + 1):
    wait_for(lambda e: False, min(typing, time.monotonic() + 0.25))
    quiet(0.03, min(typing, time.monotonic() + 1))
    painted = None
    began = time.monotonic()
    keys("q")
    if not (ping(window, typing) and ping(window, typing)):
        give_up("%d key presses answered in %d s" % (n, options.bound))
    answered = time.monotonic()
    limit = min(typing, answered + 0.5)
    while painted is None and time.monotonic() < limit:
        wait_for(lambda e: False, min(limit, time.monotonic() + 0.005))
    if n:  # the first one warms up
        result["presses"].append(answered - began)
        result["paints"].append(painted - began if painted is not None else None)

# Checked outside the timing: the characters reached the text where the caret was.
typed = "q" * (options.presses + 1)
own.set_selection_owner(CLIPBOARD, X.CurrentTime)
d.sync()
keys(*(["shift+Left"] * len(typed)), "ctrl+c")
if result["view"] == "read-only":
    result["error"] = "typing refused: read-only view"
elif wait_for(lambda e: e.type == X.SelectionClear and e.window == own, time.monotonic() + options.bound) is None \
        or converted(UTF8, time.monotonic() + options.bound) != typed.encode():
    result["error"] = "the typed characters are not in the text"
shoot()
finish(0 if result["error"] is None else 1)
