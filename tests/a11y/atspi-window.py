#!/usr/bin/python3
"""The editor's window as a screen reader walks it over the accessibility bus (AT-SPI).

Run inside a private session bus (dbus-run-session). Starts Xvfb and the accessibility bus, then
the editor on the demo profile in a temporary home, in the language that LANG picks; checks that
every field of the panel and every unlabelled control has its name in that language, ticks a row
through the accessibility interface and waits for the bus to announce the new tick, the status
bar's count of unsaved changes and the change list's.

usage: atspi-window.py EDITOR PROFILE LANGUAGE_FILE
"""

import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT_SECONDS = 30


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def read_language(path):
    """The language file's keys and texts: UTF-8 behind its byte-order mark, else code page 1251."""
    raw = open(path, "rb").read()
    encoding = "utf-8-sig" if raw.startswith(b"\xef\xbb\xbf") else "cp1251"
    texts = {}
    for line in raw.decode(encoding).splitlines():
        if "=" in line and not line.startswith("//"):
            key, text = line.split("=", 1)
            texts[key] = text
    return texts


def start_xvfb():
    # A display number of its own, drawn at random: the lowest free one, which Xvfb would pick, is
    # often one another test's server has just given up while it still shuts down, and that
    # server's last steps take the new server's sockets away.
    chooser = random.Random()
    for _ in range(20):
        number = str(chooser.randrange(1000, 30000))
        read_end, write_end = os.pipe()
        server = subprocess.Popen(["Xvfb", ":" + number, "-displayfd", str(write_end), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp"], pass_fds=[write_end],
                                  start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # The number comes back once the server takes connections; nothing when it could not start
        # there (the number is taken).
        with os.fdopen(read_end) as display:
            ready = display.readline().strip()
        if ready == number:
            return server, ":" + number
        server.wait()
    fail("Xvfb did not start")


def end_group(process):
    """Ends a process started in a group of its own, with everything it started there."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=5)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    editor, profile, language_file = sys.argv[1:]
    texts = read_language(language_file)
    started = []
    home = tempfile.mkdtemp(prefix="orvane-a11y-")
    # What the bus launcher, the accessibility library and the editor keep (the bus's socket,
    # dconf's cache) goes to the test's own home, not the user's.
    for name, folder in (("XDG_CACHE_HOME", ".cache"), ("XDG_RUNTIME_DIR", "runtime")):
        os.environ[name] = os.path.join(home, folder)
        os.makedirs(os.environ[name], mode=0o700)
    try:
        xvfb, display = start_xvfb()
        started.append(xvfb)
        os.environ["DISPLAY"] = display
        # Its own group: it forks the accessibility bus's dbus-daemon, which must end with it.
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    start_new_session=True)
        started.append(launcher)
        run_checks(editor, profile, texts, home, started)
    finally:
        for process in reversed(started):
            end_group(process)
        shutil.rmtree(home, ignore_errors=True)
    print("PASS", flush=True)


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        pump(0.1)
    fail("timed out waiting for " + what)


def pump(seconds):
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def run_checks(editor, profile, texts, home, started):
    import pyatspi

    save = os.path.join(home, "Documents", "BioWare", "Mass Effect", "Save")
    os.makedirs(save)
    shutil.copy(profile, os.path.join(save, "Profile.MassEffectProfile"))
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"), QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for name in ("WINEPREFIX", "STEAM_COMPAT_DATA_PATH", "XDG_DOCUMENTS_DIR", "QT_SCALE_FACTOR"):
        environment.pop(name, None)
    # Under AddressSanitizer: libxkbcommon-x11 copies X's atom names, which end without a zero, with
    # strndup and their length; that is allowed, but the strict string checks count it a read past
    # the end. Only the X platform, which this suite alone uses, meets it.
    if environment.get("ASAN_OPTIONS"):
        environment["ASAN_OPTIONS"] += ":strict_string_checks=0"
    window_process = None

    events = []

    def heard(event):
        events.append((event.type, event.source, event.detail1, event.any_data))

    for kind in ("object:state-changed:checked", "object:property-change:accessible-name",
                 "object:property-change:accessible-description"):
        pyatspi.Registry.registerEventListener(heard, kind)

    def application():
        if window_process is None:
            return None
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == window_process.pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        return None

    # A start that never reaches the bus is the machine's, not the editor's: on a busy machine the
    # editor now and then cannot reach the X server that has just said it takes connections (its
    # words go to standard error). It is started again, twice at the most; an editor that got on
    # the bus and then fails a check fails.
    app = None
    for attempt in range(3):
        window_process = subprocess.Popen([editor], env=environment, start_new_session=True)
        started.append(window_process)

        def on_bus_or_gone():
            return application() or window_process.poll() is not None

        wait_for("the editor on the bus", on_bus_or_gone)
        app = application()
        if app is not None:
            break
        print("the editor ended before it was on the bus; starting it again", flush=True)
    if app is None:
        fail("the editor ended before it was on the bus, three times")

    def named(role, name):
        for node in descendants(app):
            if node.getRole() == role and node.name == name:
                return node
        return None

    def check_list():
        node = named(pyatspi.ROLE_LIST, texts["Achievements"])
        return node if node is not None and node.childCount > 40 else None

    rows = wait_for("the achievements' list with its rows", check_list)

    # The panel's fields carry their labels' texts, the other controls names of their own.
    for key in ("Name", "Requirement", "Current", "Required", "Award"):
        if named(pyatspi.ROLE_TEXT, texts[key] + ":") is None:
            fail("no text field named '%s:'" % texts[key])
    if named(pyatspi.ROLE_CHECK_BOX, texts["Achieved"] + ":") is None:
        fail("no check box named '%s:'" % texts["Achieved"])
    for role, key in ((pyatspi.ROLE_TEXT, "Filter"), (pyatspi.ROLE_LIST, "Changes"),
                      (pyatspi.ROLE_STATUS_BAR, "Status")):
        if named(role, texts[key]) is None:
            fail("no %s named '%s'" % (role.value_nick, texts[key]))
    # A combo box's name on this bus is its current item; its label is tied to it.
    chooser = next((node for node in descendants(app) if node.getRole() == pyatspi.ROLE_COMBO_BOX), None)
    if chooser is None:
        fail("no language chooser")
    labels = [relation.getTarget(i).name for relation in chooser.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(relation.getNTargets())]
    if labels != [texts["Language"] + ":"]:
        fail("the language chooser is labelled by %s" % labels)

    # A row with a hint says it in its description.
    hint = re.compile(re.escape(texts["HINT_REACHED"]).replace("%1", r"-?\d+").replace("%2", r"-?\d+"))
    items = [rows.getChildAtIndex(i) for i in range(rows.childCount)]
    if not any(hint.fullmatch(item.description or "") for item in items):
        fail("no row describes its hint as '%s'" % texts["HINT_REACHED"])

    # Ticks the first enabled row that is not ticked, through its toggle action. (Qt's bridge of this
    # release passes no "checkable" state on, for a check box neither: the toggle tells it.)
    def unticked(item):
        states = item.getState()
        return states.contains(pyatspi.STATE_ENABLED) and not states.contains(pyatspi.STATE_CHECKED)
    target = next((item for item in items if unticked(item)), None)
    if target is None:
        fail("no unticked row to tick")
    name = target.name
    action = target.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Toggle" not in names:
        fail("row '%s' offers no toggle, only %s" % (name, names))
    events.clear()
    action.doAction(names.index("Toggle"))

    unsaved = texts["UNSAVED.one"].replace("%1", "1")
    changes = named(pyatspi.ROLE_LIST, texts["Changes"])

    def announced():
        ticked = any(kind == "object:state-changed:checked" and source.name == name and detail == 1
                     for kind, source, detail, _ in events)
        status = any(kind == "object:property-change:accessible-name" and source.name == unsaved
                     and source.parent is not None and source.parent.getRole() == pyatspi.ROLE_STATUS_BAR
                     for kind, source, _, _ in events)
        listed = any(kind == "object:property-change:accessible-description" and source.name == texts["Changes"]
                     and source.description == unsaved for kind, source, _, _ in events)
        return ticked and status and listed

    wait_for("the tick, the status bar and the change list announced", announced)
    if not target.getState().contains(pyatspi.STATE_CHECKED):
        fail("row '%s' is not checked after its toggle" % name)
    lines = [changes.getChildAtIndex(i).name for i in range(changes.childCount)]
    if len(lines) != 1 or name not in lines[0]:
        fail("the change list shows %s after ticking '%s'" % (lines, name))
    print("ticked '%s'; the change list says '%s'" % (name, lines[0]), flush=True)

    # The tick taken back, so that Exit has no pending change to ask about.
    action.doAction(names.index("Toggle"))
    wait_for("the change list emptied", lambda: changes.childCount == 0)

    # Leaves through File > Exit, as a screen reader's user would: the editor ends by itself, and a
    # sanitizer's report at its exit fails the test.
    exit_item = named(pyatspi.ROLE_MENU_ITEM, texts["miExit"].replace("&", ""))
    if exit_item is None:
        fail("no menu item '%s'" % texts["miExit"])
    exit_item.queryAction().doAction(0)
    try:
        code = window_process.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        fail("the editor did not leave through File > Exit")
    if code != 0:
        fail("the editor left with code %d" % code)


if __name__ == "__main__":
    main()
