#!/usr/bin/python3
"""What the game gives a screen reader to say, read over AT-SPI as a screen reader reads it: the
game is played through AT-SPI actions alone (a new Warrior, Safe Haven's library, the Abandon
Mine, a fight), and every notification the game shows is taken down. The story text, what the
road shows and the blows must each come as a notification, once, named with the text, of no size
and taking no focus. Run inside a private session with the accessibility bus on
(tests/speech/notices.sh makes one).
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

notices = []  # (name, focusable, width, height), in the order shown


def on_showing(event):
    try:
        source = event.source
        if event.detail1 != 1 or source.get_role() != Atspi.Role.NOTIFICATION:
            return
        # the size in screen coordinates: Qt 6.4's bridge gives a window-relative rectangle the
        # window's own position as its width and height
        extents = source.get_extents(Atspi.CoordType.SCREEN)
        focusable = source.get_state_set().contains(Atspi.StateType.FOCUSABLE)
        notices.append((source.get_name(), focusable, extents.width, extents.height))
    except GLib.Error:
        pass


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def tidy(name):
    return " ".join((name or "").split())


def find(root, role, name=None, depth=0):
    """The first showing object of that role (and name, blanks tidied) under root."""
    if root is None or depth > 12:
        return None
    try:
        states = root.get_state_set()
        if root.get_role() == role and states.contains(Atspi.StateType.SHOWING):
            if name is None or tidy(root.get_name()) == name:
                return root
        for k in range(root.get_child_count()):
            found = find(root.get_child_at_index(k), role, name, depth + 1)
            if found:
                return found
    except GLib.Error:
        return None
    return None


def application(pid):
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        try:
            if app and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


def press(app, name, wait=0.5, heard=False):
    """Presses the button and returns the notices shown meanwhile (those that come within wait
    seconds). heard: the press says something, and on a busy machine it may take longer than wait:
    up to 15 s for the first notice, then wait for any that come with it."""
    for _ in range(50):
        button = find(app, Atspi.Role.PUSH_BUTTON, name)
        if button and button.get_state_set().contains(Atspi.StateType.ENABLED):
            before = len(notices)
            Atspi.Action.do_action(button, 0)
            if heard:
                end = time.time() + 15
                while len(notices) == before and time.time() < end:
                    pump(0.1)
            pump(wait)
            return notices[before:]
        pump(0.2)
    raise RuntimeError("no button %r to press" % name)


def said(new):
    return " | ".join(n[0] for n in new)


def main():
    game = sys.argv[1]
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    # the same play every time: the random numbers pinned to a seed that brings a monster out on
    # the way to the mine, and the clock a few times as fast, so that the walk takes seconds
    env = dict(os.environ, DUSK_TEST_SEED=os.environ.get("NOTICES_SEED", "7"), DUSK_TEST_CLOCK_SPEED="5")
    proc = subprocess.Popen([game, "--mute"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    problems = []
    try:
        app = None
        for _ in range(100):
            app = application(proc.pid)
            if app and find(app, Atspi.Role.PUSH_BUTTON, "New"):
                break
            pump(0.2)
        if not app:
            raise RuntimeError("the game never showed itself on the accessibility bus")
        press(app, "New")
        press(app, "Create Warrior")
        press(app, "Name Your Warrior", wait=0.5)
        for _ in range(50):
            field = find(app, Atspi.Role.TEXT)
            if field:
                break
            pump(0.2)
        Atspi.EditableText.set_text_contents(field, "Brak")
        press(app, "OK")
        press(app, "Play Brak the Warrior")
        press(app, "Enter the Realm")
        story = press(app, "Library", heard=True)
        if len(story) != 1 or "The Tome Keeper" not in story[0][0]:
            problems.append("the library's story came as %r" % said(story))
        press(app, "View Stats")
        press(app, "Exit View Stats")
        press(app, "Enter the Abandon Mine")
        press(app, "Onward", wait=0.2)
        for _ in range(240):  # a find, the entrance or a monster comes within a few steps
            pump(0.25)
            if any("Attack Range" in n[0] for n in notices):
                break
            # the walk stopped (a find by the way, the mine's entrance): on, and into the mine
            if find(app, Atspi.Role.PUSH_BUTTON, "Abandon Mines"):
                press(app, "Abandon Mines", wait=0.2)
        meeting = [n for n in notices if "Attack Range" in n[0]]
        if not meeting:
            raise RuntimeError("no monster came out on the road; heard %r" % said(notices))
        blows = []
        for _ in range(12):
            attack = find(app, Atspi.Role.PUSH_BUTTON, "Attack")
            if attack and attack.get_state_set().contains(Atspi.StateType.ENABLED):
                blows = press(app, "Attack", heard=True)
                break
            step = press(app, "Advance", heard=True)
            if len(step) != 1 or "You Advance" not in step[0][0]:
                problems.append("an Advance came as %r" % said(step))
        if len(blows) != 1 or "Your blow:" not in blows[0][0]:
            problems.append("the blow came as %r" % said(blows))
        for name, focusable, width, height in notices:
            if not name or focusable or width or height:
                problems.append("a notice to be heard only: %r focusable=%s size=%dx%d" % (name, focusable, width, height))
    except RuntimeError as e:
        problems.append(str(e))
    finally:
        proc.terminate()
        proc.wait(10)
    for n in notices:
        print("notice: %s" % n[0])
    for p in problems:
        print("notices: %s" % p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
