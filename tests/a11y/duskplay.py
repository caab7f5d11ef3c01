"""Plays Duskwander's real window as a blind player does: the screens read over the desktop's
accessibility bus (AT-SPI), the controls pressed through it or with real keys.

Runs inside a private session bus (dbus-run-session), starts its own Xvfb and switches the
accessibility bus on as a desktop does. Every wait is for a condition, with a time limit.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# roles a player presses; the others are read
BUTTON_ROLES = {"push button", "toggle button", "radio button", "check box"}
WINDOW_ROLES = {"frame", "window", "dialog", "alert"}


class Failure(Exception):
    pass


def _end_with_the_test():
    """Run in a child before it starts: it ends when the test does, even a test killed on time."""
    import ctypes
    import signal
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def trace(what):
    """Says what the play does next, when A11Y_TRACE is set: where a play stands still, it shows."""
    if os.environ.get("A11Y_TRACE"):
        print(f"  . {what}", flush=True)


def wait_for(what, condition, timeout=20.0, every=0.03):
    """The first true value of condition(), asked again until it comes or the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except GLib.Error:
            result = None  # an object went away while it was read: ask again
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout:g} s in vain for {what}")
        time.sleep(every)


def steady(read, tries=10):
    """Reads again when an object went away while it was read (a file dialog filling its list)."""
    for k in range(tries):
        try:
            return read()
        except GLib.Error:
            if k == tries - 1:
                raise
            time.sleep(0.1)


# ---- reading the tree -----------------------------------------------------------------------------


def role(acc):
    return acc.get_role_name()


def name(acc):
    return acc.get_name() or ""


def states(acc):
    s = acc.get_state_set()
    return {t for t in (Atspi.StateType.SHOWING, Atspi.StateType.ENABLED, Atspi.StateType.FOCUSED,
                        Atspi.StateType.ACTIVE, Atspi.StateType.EDITABLE, Atspi.StateType.CHECKED)
            if s.contains(t)}


def showing(acc):
    return acc.get_state_set().contains(Atspi.StateType.SHOWING)


def enabled(acc):
    return acc.get_state_set().contains(Atspi.StateType.ENABLED)


def actions(acc):
    a = acc.get_action_iface()
    if a is None:
        return []
    return [a.get_action_name(i) for i in range(a.get_n_actions())]


def children(acc):
    return [c for c in (acc.get_child_at_index(i) for i in range(acc.get_child_count())) if c is not None]


def descendants(acc):
    for c in children(acc):
        yield c
        yield from descendants(c)


def line(acc):
    """One object as a screen reader finds it: role, name, and what it can do."""
    st = states(acc)
    bits = [role(acc), f'"{name(acc)}"']
    acts = [a for a in actions(acc) if a != "SetFocus"]
    if acts:
        bits.append("[" + ", ".join(acts) + "]")
    if Atspi.StateType.ENABLED not in st:
        bits.append("disabled")
    if Atspi.StateType.FOCUSED in st:
        bits.append("focused")
    if Atspi.StateType.CHECKED in st:
        bits.append("checked")
    return " ".join(bits)


def dump(window):
    """The window and what shows in it, one object a line, as the report quotes it."""
    out = [line(window)]
    for d in descendants(window):
        if showing(d):
            out.append("  " + line(d))
    return "\n".join(out)


def check_window(window, buttons=(), images=(), where=""):
    return steady(lambda: _check_window(window, buttons, images, where))


def _check_window(window, buttons, images, where):
    """What every screen and state must hold: the window named; every object that shows has a name
    (nothing blank is read out); every control a player presses has Press (a radio button Press or
    Toggle); nothing is read twice at one place (a shadow of a title); and the named clickable
    pictures and labels are buttons with Press, the named pictures images."""
    problems = []
    title = name(window).strip()
    if role(window) not in WINDOW_ROLES:
        problems.append(f"the window is a {role(window)}, not a window")
    if not title:
        problems.append("the window has no name")
    seen = {}
    shown = [d for d in descendants(window) if showing(d)]
    for d in shown:
        r, n = role(d), name(d).strip()
        if not n:
            problems.append(f"a {r} that shows is read without a name")
            continue
        if r in BUTTON_ROLES and enabled(d):
            acts = actions(d)
            if "Press" not in acts and not (r != "push button" and "Toggle" in acts):
                problems.append(f'{r} "{n}" has no Press action')
        if r in {"filler", "panel", "unknown"}:
            problems.append(f'"{n}" is a {r}, neither read as a control nor as a text')
        ext = d.get_extents(Atspi.CoordType.WINDOW)
        key = (r, n)
        for (x, y) in seen.get(key, []):
            if abs(x - ext.x) <= 4 and abs(y - ext.y) <= 4:
                problems.append(f'{r} "{n}" is read twice at one place')
        seen.setdefault(key, []).append((ext.x, ext.y))
    for b in buttons:
        if not any(role(d) == "push button" and name(d).strip() == b and "Press" in actions(d) for d in shown):
            problems.append(f'no push button "{b}" with Press shows')
    for i in images:
        if not any(role(d) == "image" and name(d).strip() == i for d in shown):
            problems.append(f'no image "{i}" shows')
    if problems:
        raise Failure(f"{where or title}:\n  " + "\n  ".join(problems) + "\nThe tree:\n" + dump(window))
    return len(shown)


# ---- the game in its own display, session and folder ----------------------------------------------


class Game:
    """The game in a display, a session and a folder of its own. Seed 7 brings a fight on the road
    toward Eclipse that a new Warrior with a short sword wins; the clock runs 25 times as fast."""

    def __init__(self, program, seed=7, clock_speed=25, developer=False, keep=None, args=()):
        self.program = program
        self.folder = tempfile.mkdtemp(prefix="dusk-a11y-")
        self.keep = keep
        self.xvfb = None
        self.proc = None
        self.app = None
        self._controls = {}
        self._start_display()
        self._switch_accessibility_on()
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            "XDG_RUNTIME_DIR": self._private("runtime"),
            "HOME": self._private("home"),
            "DUSK_TEST_SEED": str(seed),
            "DUSK_TEST_CLOCK_SPEED": str(clock_speed),
        })
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)  # switched on through the bus, as a desktop does
        if developer:
            env["DUSK_TEST_DEVELOPER"] = "1"
        self.log = open(os.path.join(self.folder, "game.log"), "w")
        self.work = self._private("work")
        self.proc = subprocess.Popen([program, "--mute", *args], cwd=self.work, env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT, preexec_fn=_end_with_the_test)
        Atspi.init()
        self.app = wait_for("the game on the accessibility bus", self._find_app, timeout=30)

    def _private(self, sub):
        path = os.path.join(self.folder, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _start_display(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                     pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=_end_with_the_test)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise Failure("Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()

    def _switch_accessibility_on(self):
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                        "<true>"], check=True, stdout=subprocess.DEVNULL)

    def _find_app(self):
        if self.proc.poll() is not None:
            raise Failure(f"the game ended with status {self.proc.returncode}")
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if name(app).lower() == "duskwander" and app.get_process_id() == self.proc.pid:
                return app
        return None

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
        self.log.close()
        if self.keep:
            shutil.copy(os.path.join(self.folder, "game.log"), self.keep)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- windows --------------------------------------------------------------------------------

    def windows(self):
        if self.proc.poll() is not None:
            raise Failure(f"the game ended with status {self.proc.returncode}")
        return [w for w in children(self.app) if showing(w)]

    def window(self, title, timeout=20):
        """The window of that title once it shows (a screen, a dialog)."""
        try:
            return wait_for(f'the window "{title}"',
                            lambda: next((w for w in self.windows() if name(w) == title), None), timeout)
        except Failure as f:
            raise Failure(f"{f}; open: " + "\n\n".join(dump(w) for w in self.windows())) from None

    def gone(self, title, timeout=20):
        wait_for(f'the window "{title}" to close',
                 lambda: all(name(w) != title for w in self.windows()), timeout)

    def controls(self, window):
        """The controls of a window with their roles. A screen's controls stay the same while it is
        open, so they are read once; a dialog's (a file dialog's list) are read each time."""
        if role(window) != "frame":
            return [(d, role(d)) for d in descendants(window)]
        known = self._controls.get(window)
        if known is None:
            known = self._controls[window] = [(d, role(d)) for d in descendants(window)]
        return known

    def find(self, window, text, roles=BUTTON_ROLES, usable=True):
        for d, r in self.controls(window):
            if r in roles and name(d).strip() == text and showing(d):
                if not usable or enabled(d):
                    return d
        return None

    def control(self, window, text, roles=BUTTON_ROLES, timeout=20):
        return wait_for(f'"{text}" to show, enabled, in "{name(window)}"',
                        lambda: self.find(window, text, roles), timeout)

    def press(self, window, text, roles=BUTTON_ROLES, timeout=20):
        """Presses the control through its Press action: no pointer, no key."""
        acc = self.control(window, text, roles, timeout)
        trace(f'press "{text}" in "{name(window)}"')
        acts = actions(acc)
        if "Press" not in acts:
            raise Failure(f'"{text}" in "{name(window)}" cannot be pressed without a pointer: actions {acts}')
        acc.get_action_iface().do_action(acts.index("Press"))
        return acc

    def text_of(self, window, roles=("label",)):
        return [name(d) for d in descendants(window) if role(d) in roles and showing(d)]


def road_texts(game, road):
    """What the road's texts say now: the distance walked among them."""
    return tuple(name(d) for d, r in game.controls(road) if r == "label" and showing(d))


def in_fight(game, road):
    return game.find(road, "Advance", usable=False) or game.find(road, "Attack")


def hurt(game, road):
    """The red potion to drink when the hero is down to a third of the hit points, if any is left."""
    for d, r in game.controls(road):
        if r == "label" and name(d).startswith("hp: ") and "/" in name(d) and showing(d):
            now, most = (int(v) for v in name(d)[4:].split("/"))
            if now * 3 > most:
                return None
            return next((b for b, r in game.controls(road) if r == "push button" and name(b).startswith("Red ")
                         and name(b) != "Red 0" and showing(b) and enabled(b)), None)
    return None


def walking(game, road, destination, before=None):
    """Waits while the walk goes on: until a monster steps out, the destination opens, or the walk
    stands still (a potion by the way, the druid ring): twenty looks in a row without a change, the
    game's clock running fast."""
    last, still = before, 0
    while still < 20:
        if any(name(w) == destination for w in game.windows()) or in_fight(game, road):
            return
        now = road_texts(game, road)
        still = still + 1 if now == last else 0
        last = now
        time.sleep(0.05)


def check_dialog(dialog, title, text, buttons):
    """A dialog of ours as it is read: its title, its text, and its buttons, each with Press when
    it can be pressed."""
    return steady(lambda: _check_dialog(dialog, title, text, buttons))


def _check_dialog(dialog, title, text, buttons):
    problems = []
    if name(dialog) != title:
        problems.append(f'titled "{name(dialog)}", not "{title}"')
    shown = [d for d in descendants(dialog) if showing(d)]
    if text and not any(" ".join(text.split()) in " ".join(name(d).split()) for d in shown):
        problems.append(f'the text "{text}" is not read')
    for b in buttons:  # pressed where they are enabled (Save waits for a file name)
        if not any(role(d) == "push button" and name(d) == b and ("Press" in actions(d) or not enabled(d))
                   for d in shown):
            problems.append(f'no button "{b}" with Press')
    if problems:
        raise Failure(f'the dialog "{title}": ' + "; ".join(problems) + "\n" + dump(dialog))
    return dump(dialog)


def main(run):
    """Runs a play and reports it: what failed, with the tree where it failed, and status 1."""
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} DUSKWANDER [REPORT]", file=sys.stderr)
        sys.exit(2)
    started = time.monotonic()
    report = open(sys.argv[2], "w") if len(sys.argv) > 2 else None
    try:
        run(sys.argv[1], report)
    except Failure as f:
        print(f"FAILED: {f}", file=sys.stderr)
        sys.exit(1)
    finally:
        if report:
            report.close()
    print(f"passed in {time.monotonic() - started:.1f} s")
