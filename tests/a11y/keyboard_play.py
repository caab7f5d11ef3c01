#!/usr/bin/python3
"""The play of atspi_tour.py with the keyboard alone: real key events (xdotool key) into the real
window under Xvfb, no pointer and no AT-SPI action. The screen is read over AT-SPI, as a blind
player hears it, to know where the focus is; Tab goes on until it is on the control wanted, and
Enter, Space or the control's access key presses it.

  keyboard_play.py DUSKWANDER [REPORT]

Without a window manager nothing gives a new window the keyboard: each time a window of the game
opens, the test gives it the focus as a desktop would (xdotool windowfocus), and nothing else.
"""
import subprocess

from duskplay import Atspi, Failure, Game, trace, descendants, dump, line, hurt, in_fight, main, name, role, road_texts, showing, \
    wait_for, walking


class Keys:
    def __init__(self, game, report):
        self.g = game
        self.report = report
        self.focused_window = None

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, env={"DISPLAY": self.g.display, "PATH": "/usr/bin:/bin"},
                       stdout=subprocess.DEVNULL)

    def window(self, title):
        """The window once it shows, with the keyboard given to it (a window manager's work)."""
        w = self.g.window(title)
        self.give_keyboard(title)
        return w

    def give_keyboard(self, title):
        ids = wait_for(f'the X window "{title}"', lambda: self.x_windows(title))
        self.xdotool("windowfocus", "--sync", ids[-1])
        self.focused_window = title

    def x_windows(self, title):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.g.proc.pid), "--name",
                              f"^{title}$"], env={"DISPLAY": self.g.display, "PATH": "/usr/bin:/bin"},
                             capture_output=True, text=True)
        return out.stdout.split()

    def key(self, *keys):
        trace(f"key {' '.join(keys)}")
        self.xdotool("key", "--clearmodifiers", *keys)

    def focus(self, window):
        for d in descendants(window):
            if showing(d) and d.get_state_set().contains(Atspi.StateType.FOCUSED):
                return d
        return None

    def focus_name(self, window):
        f = self.focus(window)
        return name(f) if f else None

    def tab_to(self, window, text, most=40):
        """Tab until the focus is on the control of that name; fails when it never comes."""
        heard = []
        for _ in range(most):
            try:
                now = wait_for(f'the focus in "{name(window)}"', lambda: self.focus(window), timeout=10)
            except Failure as f:
                out = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True,
                                     env={"DISPLAY": self.g.display, "PATH": "/usr/bin:/bin"})
                hidden = [line(d) for d in descendants(window) if d.get_state_set().contains(Atspi.StateType.FOCUSED)]
                raise Failure(f"{f} (the keyboard is with {out.stdout.strip()!r}, focused unseen: {hidden})\n" +
                              "\n\n".join(dump(w) for w in self.g.windows())) from None
            if name(now) == text:
                return now
            heard.append(name(now))
            here = place(now)
            self.key("Tab")
            wait_for("the focus to move on", lambda: (f := self.focus(window)) is not None and place(f) != here,
                     timeout=5)
        raise Failure(f'Tab never reaches "{text}" in "{name(window)}"; it went through {heard}\n{dump(window)}')

    def press(self, window, text, key="Return"):
        self.tab_to(window, text)
        self.key(key)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)


def place(acc):
    """An object known by what it is and where it lies."""
    ext = acc.get_extents(Atspi.CoordType.WINDOW)
    return (role(acc), name(acc), ext.x, ext.y)


def run(program, report):
    hero = "Ada"
    with Game(program) as g:
        k = Keys(g, report)
        start = k.window("Character Selection")
        k.key("alt+n")  # New: the focus goes to the first class, the Warrior
        wait_for("the Warrior chosen", lambda: g.find(start, "Create Warrior"))
        k.key("Down")  # the classes go round with the arrow keys
        g.control(start, "Create Wizard")
        k.key("Up")
        g.control(start, "Create Warrior")
        k.key("alt+c")
        g.control(start, "Name Your Warrior")
        k.key("Return")  # the naming button has the focus
        k.window("Name Your Character")
        k.key("ctrl+a")
        k.type(hero)
        k.key("Return")
        g.gone("Name Your Character")
        k.give_keyboard("Character Selection")
        g.control(start, f"Play {hero} the Warrior")
        k.key("alt+p")
        view = k.window(hero)
        k.key("alt+e")  # Enter the Realm
        town = k.window("Safe Haven")
        k.press(town, "Library")
        wait_for("the Tome Keeper's story", lambda: g.find(town, "The Tome Keeper among his books",
                                                                   roles={"image"}))
        k.press(town, "Safe Haven's square", key="space")  # the picture: look around, and the roads open
        g.control(town, "Journey to Eclipse")
        k.key("alt+e")  # the Equipment Shop
        shop = k.window("Equipment Shop")
        k.key("alt+w")  # the Weapons: a sword for the Warrior's bare hands
        g.control(shop, "Short Sword")
        k.press(shop, "Short Sword")
        merchant = k.window("Merchant")
        k.press(merchant, "Yes")
        g.gone("Merchant")
        k.give_keyboard("Equipment Shop")
        k.key("alt+x")  # Exit Shop
        g.gone("Equipment Shop")
        k.give_keyboard("Safe Haven")
        k.key("alt+v")  # View Stats: the sword is there
        view = k.window(hero)
        g.control(view, "Melee: Short Sword", roles={"label"})
        k.key("alt+x")  # Exit View Stats
        g.gone(hero)
        k.give_keyboard("Safe Haven")
        k.press(town, "Journey to Eclipse")
        road = wait_for("the road", lambda: next((w for w in g.windows() if g.find(w, "Onward")), None))
        k.give_keyboard(name(road))
        fights = walk(k, g, road, "Eclipse")
        if fights == 0:
            raise Failure("the road brought no fight (another seed?)")
        print(f"{fights} fight(s) fought with the keyboard alone")


def walk(k, g, road, destination):
    """As the full tour walks: each fight to its end, then back to the town the hero came from."""
    fights = 0
    home = "Safe Haven"
    while True:
        if any(name(w) == destination for w in g.windows()):
            k.window(destination)
            return fights
        if in_fight(g, road):
            fights += 1
            while in_fight(g, road):
                potion = hurt(g, road)
                target = name(potion) if potion else "Attack" if g.find(road, "Attack") else "Advance"
                k.press(road, target)
                g.windows()
            if g.find(road, "R.I.P."):
                raise Failure("the hero died in the fight (another seed?)")
            message = wait_for("the fight's last message",
                               lambda: next((d for d in descendants(road) if role(d) == "push button" and showing(d)
                                             and name(d).startswith("You've Defeated")), None))
            k.press(road, name(message))  # read, and put away with Enter
            wait_for("the message to go", lambda: g.find(road, name(message)) is None)
            if fights == 1:
                k.press(road, "Turn Around")  # and back the way the hero came
                destination = home
            continue
        if g.find(road, "LEVEL UP!"):  # experience becomes a level in the character view
            k.key("alt+v")
            view = wait_for("the character view",
                            lambda: next((w for w in g.windows() if g.find(w, "Exit View Stats")), None))
            k.give_keyboard(name(view))
            k.key("alt+x")
            wait_for("the character view to close", lambda: all(not g.find(w, "Exit View Stats") for w in g.windows()))
            k.give_keyboard(name(road))  # the road says LEVEL UP! until the next step
        onward = "Onward" if g.find(road, "Onward") else destination if g.find(road, destination) else None
        if onward is None:
            raise Failure("on the road, nothing to press:\n" + dump(road))
        before = road_texts(g, road)
        k.press(road, onward)
        if destination == home:
            g.windows()  # a step at each press on the way back
        else:
            walking(g, road, destination, before)


if __name__ == "__main__":
    main(run)
