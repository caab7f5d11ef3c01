#!/usr/bin/python3
"""Plays Duskwander by keys alone, deciding each key from what the Orca screen reader said, as a
blind player does: Tab until Orca names the button wanted, then Space. From a new Warrior through
Safe Haven's library to the Abandon Mine, a fight fought to a win, and the way back to town.

Run inside the private session that scripts/orca-play.sh makes (X display, session bus, Orca and
speech-dispatcher writing every utterance into --spoken). Writes what Orca said at each step into
--transcript, and fails (status 1) when the fight's messages or the story text were never spoken.
"""
import argparse
import re
import subprocess
import sys
import time


class Ear:
    """What Orca says, line by line, as speech-dispatcher writes it."""

    def __init__(self, path):
        self.path = path
        self.read_to = 0
        self.heard = []

    def _more(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.read_to)
                text = f.read()
        except FileNotFoundError:
            return []
        complete = text[: text.rfind("\n") + 1]
        self.read_to += len(complete.encode("utf-8"))
        lines = [l.strip() for l in complete.splitlines() if l.strip()]
        self.heard.extend(lines)
        return lines

    def listen(self, quiet=1.5, longest=20.0, until=None):
        """Lines said from now until Orca has been quiet for `quiet` seconds (or `until` matched)."""
        got, start, last = [], time.time(), time.time()
        while time.time() - start < longest:
            new = self._more()
            if new:
                got.extend(new)
                last = time.time()
                if until and any(re.search(until, l) for l in new):
                    got.extend(self._settle(0.8))
                    return got
            elif until is None and time.time() - last >= (quiet if got else 3 * quiet):
                return got
            time.sleep(0.1)
        return got

    def _settle(self, quiet):
        got, last = [], time.time()
        while time.time() - last < quiet:
            new = self._more()
            if new:
                got.extend(new)
                last = time.time()
            time.sleep(0.1)
        return got


class Player:
    def __init__(self, game, ear, transcript):
        self.game, self.ear, self.out = game, ear, open(transcript, "w", encoding="utf-8")
        self.proc = None
        self.focused = None  # the button Orca last said has the focus

    def heard(self, lines):
        for l in lines:
            m = re.match(r"(.+?) push button", " ".join(l.split()))
            if m:
                self.focused = m.group(1)
        return lines

    def note(self, step, lines):
        self.out.write("== %s\n" % step)
        for l in lines:
            self.out.write("   %s\n" % l)
        self.out.flush()

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=False)

    def focus_window(self):
        """Gives the keyboard to the game's newest window, as a desktop's window manager does."""
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                             capture_output=True, text=True).stdout.split()
        if ids:
            subprocess.run(["xdotool", "windowactivate", "--sync", ids[-1]], stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "windowfocus", "--sync", ids[-1]], stderr=subprocess.DEVNULL)

    def tab_to(self, name, tabs=30):
        """Tab until Orca names the button (or one of the names); returns what was said on the way."""
        said = []
        names = [name] if isinstance(name, str) else name
        wanted = re.compile(r"(^|\. )(%s) push button" % "|".join(map(re.escape, names)), re.I)
        silent = 0
        if self.focused and wanted.search(self.focused + " push button"):
            return said  # the focus is on it already
        for _ in range(tabs):
            self.key("Tab")
            lines = self.heard(self.ear.listen(quiet=0.6, longest=5, until=r"push button|frame|dialog"))
            said.extend(lines)
            # Tab said nothing at all, not even "tab": the keyboard went to no window of the game
            # (with no window manager, a closed dialog leaves it nowhere)
            silent = silent + 1 if not lines else 0
            if silent >= 2:
                self.focus_window()
                silent = 0
            if any(wanted.search(" ".join(l.split())) for l in lines):
                return said
        raise RuntimeError("no button named %r reached by Tab; heard %r" % (names, said[-6:]))

    def press(self, name, step=None, until=None, quiet=1.5, longest=20):
        said = self.tab_to(name)
        self.key("space")
        after = self.heard(self.ear.listen(quiet=quiet, longest=longest, until=until))
        self.note(step or "Tab to %s, Space" % name, said[-2:] + after)
        return after

    def start(self):
        self.proc = subprocess.Popen([self.game, "--mute"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        self.focus_window()
        lines = self.ear.listen(quiet=2, longest=30, until=r"push button")
        self.note("the game starts", lines)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def notifications(lines):
    return [l[len("notification "):] for l in lines if l.startswith("notification ")]


def yards(lines):
    # an utterance may come in several lines, a sentence each
    found = [int(m.group(1)) for l in lines for m in re.finditer(r"Attack Range: (\d+) yards", l)]
    return found[-1] if found else None


def play(p):
    p.start()
    p.press("New", "New: the classes appear, the Warrior chosen")
    p.press("Create Warrior", "Create Warrior")
    p.tab_to("Name Your Warrior")
    p.key("space")
    asked = p.ear.listen(quiet=2, longest=20, until=r"text|edit")
    p.type("Brak")
    p.key("Return")
    p.focus_window()
    p.note("Name Your Warrior: the input box, Brak typed, Enter", asked + p.ear.listen(quiet=2, longest=10))
    p.press("Play Brak the Warrior", "Play Brak the Warrior: the character view", quiet=2.5)
    p.focus_window()
    p.press("Enter the Realm", "Enter the Realm: Safe Haven", quiet=2.5)
    p.focus_window()
    story = p.press("Library", "the Library: a tome is read", quiet=2.5)
    # View Stats and back open the roads out of town
    p.press("View Stats", "View Stats", quiet=2)
    p.focus_window()
    p.press("Exit View Stats", "Exit View Stats: back in Safe Haven", quiet=2)
    p.focus_window()
    p.press("Enter the Abandon Mine", "Enter the Abandon Mine: the road", quiet=2.5)
    p.focus_window()
    fight, won = walk_and_fight(p)
    home = won and back_to_town(p)
    return story, fight, won, home


def fight_it_out(p, heard):
    """Advance while the monster is away, Attack when it is near, until one of the two falls."""
    everything = list(heard)
    for _ in range(60):
        distance = yards(everything)
        if any("You've Defeated" in l for l in everything):
            return everything, True
        if any("R.I.P" in l or "Dead" in l for l in everything[-6:]):
            return everything, False
        button = "Advance" if distance and distance > 0 else "Attack"
        lines = p.press(button, "%s (the monster %s yards off)" % (button, distance), quiet=1.5)
        everything.extend(lines)
    return everything, False


def walk_and_fight(p):
    heard = p.press("Onward", "Onward: the walk starts", until=r"^notification ", longest=60)
    for _ in range(20):
        if yards(heard) is not None:
            p.note("a monster steps out", [])
            return fight_it_out(p, heard)
        # the walk stopped for a find or a place on the way: on again (the button now names the
        # destination)
        heard = p.press(["Onward", "Abandon Mines"], "Onward again", until=r"^notification ", longest=60)
    return heard, False


def back_to_town(p):
    p.press("Turn Around", "Turn Around", quiet=2)
    for step in range(80):
        said = p.press("Safe Haven", "Back toward Safe Haven (a step)", quiet=1.2)
        if yards(said) is not None:
            fight_it_out(p, said)
            continue
        if not notifications(said):
            # no step was told: another screen took the road's place, and gets the keyboard
            p.focus_window()
            said += p.heard(p.ear.listen(quiet=2, longest=10))
        # Orca names the town's window, then its focused button
        if any(l.strip(" .") == "Safe Haven" for l in said) or any("Equipment Shop push button" in l for l in said):
            p.note("back in town", said)
            return True
    return False


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--game", required=True)
    a.add_argument("--spoken", required=True)
    a.add_argument("--transcript", required=True)
    args = a.parse_args()
    ear = Ear(args.spoken)
    ready = ear.listen(quiet=60, longest=120, until=r"Screen reader on")
    if not any("Screen reader on" in l for l in ready):
        print("orca-play: Orca did not start", file=sys.stderr)
        return 2
    p = Player(args.game, ear, args.transcript)
    try:
        story, fight, won, home = play(p)
    except RuntimeError as e:
        p.note("stuck", [str(e)])
        print("orca-play: %s" % e, file=sys.stderr)
        return 1
    finally:
        p.stop()
    problems = []
    if not notifications(story):
        problems.append("the library's story text was not spoken")
    if not any("Your blow:" in l for l in fight):
        problems.append("no blow of the fight was spoken")
    if not won:
        problems.append("the fight was not won")
    elif not home:
        problems.append("the way back to town was not found")
    for problem in problems:
        print("orca-play: %s" % problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
