#!/usr/bin/python3
"""Every screen and state a player reaches, read over AT-SPI and played through it alone.

  atspi_tour.py DUSKWANDER [REPORT] [--tree]

Without --tree: a new character named through the input box's editable text, Enter the Realm, the
library and the town picture in Safe Haven, the shop (a sword bought), the road toward Eclipse with a
fight fought to its end, and back in Safe Haven: every step through an AT-SPI action or editable
text, no pointer and no key. It fails where a step needs a pointer.

With --tree, besides: the start screen with each class chosen, every service of both towns (Eclipse
with a saved hero loaded through the file dialog's text), every shelf of the shop, the merchant, the
character view, the road before, during and after the fight, the test panel, and our dialogs (the
input box, the exit question, the save and load dialogs):
in each, every control that shows has a name, every control a player presses has Press, nothing
blank or doubled is read, and the dialogs are read with their title, text and buttons.
"""
import os
import sys
import time

from duskplay import Atspi, Failure, trace, Game, actions, check_dialog, check_window, descendants, dump, hurt, in_fight, main, \
    name, role, road_texts, showing, wait_for, walking

TOWNSFOLK = {
    "Safe Haven": [("Library", "The Tome Keeper among his books"), ("Church", "The cleric of the church"),
                   ("Rumors", "Crys in the taproom"), ("Quest", "Gaelfinn at the edge of the woods"),
                   ("Guild Hall", "Noele of the guild hall")],
    "Eclipse": [("Library", "The Tome Keeper among his books"), ("Temple", "Aamadar, priest of the temple"),
                ("Rumors", "Laksmi in a street of Eclipse"), ("Quest", "Brellan in the guardhouse"),
                ("Guild Hall", "Noele of the guild hall")],
}
SQUARE = {"Safe Haven": "Safe Haven's square", "Eclipse": "The city of Eclipse under a red sky"}
# Cæsar the Rogue, saved in Eclipse (a save of the scenarios)
SAVED_IN_ECLIPSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios", "fixtures", "cesar.rpg")
JOURNEY = {"Safe Haven": "Journey to Eclipse", "Eclipse": "Journey to Safe Haven"}


class Tour:
    def __init__(self, game, report, tree):
        self.g = game
        self.report = report
        self.tree = tree
        self.states = 0
        self.started = time.monotonic()

    def check(self, window, where, buttons=(), images=(), keep=False):
        """Checks the tree of a state (in the full tour); keep puts it in the report."""
        print(f"{time.monotonic() - self.started:6.1f} s  {where}", flush=True)
        if not self.tree:
            return
        check_window(window, buttons, images, where)
        self.states += 1
        if keep and self.report:
            self.report.write(f"== {where}\n{dump(window)}\n\n")

    def dialog(self, title, text, buttons, answer):
        d = self.g.window(title)
        if self.tree:
            shown = check_dialog(d, title, text, buttons)
            if self.report:
                self.report.write(f"== the dialog \"{title}\"\n{shown}\n\n")
        if answer:
            self.g.press(d, answer)
            self.g.gone(title)

    # ---- the start screen and a new character ---------------------------------------------------

    def new_character(self, hero):
        g = self.g
        start = g.window("Character Selection")
        self.check(start, "the start screen", images=["An adventurer on a ridge looks toward a far castle at sunset"],
                   keep=True)
        g.press(start, "New")
        classes = ["Wizard", "Ranger", "Rogue", "Warrior"] if self.tree else ["Warrior"]
        for c in classes:
            radio = g.control(start, c, roles={"radio button"})
            if "Toggle" in actions(radio) and not radio.get_state_set().contains(Atspi.StateType.CHECKED):
                radio.get_action_iface().do_action(actions(radio).index("Toggle"))
            g.control(start, f"Create {c}")
            self.check(start, f"the start screen, the {c} chosen", buttons=[f"Create {c}"], images=[f"A {c.lower()}"],
                       keep=c == "Wizard")
        g.press(start, "Create Warrior")
        g.press(start, "Name Your Warrior")
        box = g.window("Name Your Character")
        if self.tree:
            shown = check_dialog(box, "Name Your Character", "Enter a Name for Your Warrior", ["OK", "Cancel"])
            if self.report:
                self.report.write(f"== the dialog \"Name Your Character\"\n{shown}\n\n")
        field = wait_for("the input box's text field",
                         lambda: next((d for d in descendants(box) if role(d) == "text" and showing(d)), None))
        editable = field.get_editable_text_iface()
        if editable is None:
            raise Failure("the input box's text field cannot be typed into without keys")
        editable.set_text_contents(hero)
        g.press(box, "OK")
        g.gone("Name Your Character")
        g.press(start, f"Play {hero} the Warrior")
        view = g.window(hero)
        self.check(view, "the character view", images=["A warrior"], keep=True)
        if self.tree:
            g.press(view, "Quit Game")
            self.dialog("Exit Game?", "Are You Sure You Want to Exit This Game?", ["Yes", "No"], "No")
        g.press(view, "Enter the Realm")
        g.gone(hero)

    # ---- a town ---------------------------------------------------------------------------------

    def town(self, title, services):
        g = self.g
        town = g.window(title)
        self.check(town, title, buttons=[SQUARE[title]], keep=title == "Safe Haven")
        for service, portrait in services:
            g.press(town, service)
            g.control(town, portrait, roles={"image"})
            story = wait_for("the story text as a button", lambda: self.story(town, portrait))
            self.check(town, f"{title}, {service}", buttons=[SQUARE[title], name(story)], images=[portrait],
                       keep=service == "Library" and title == "Safe Haven")
        if services:
            g.press(town, self.story(town, services[-1][1]).get_name())  # the story text closes when clicked
            wait_for("the story panel to close", lambda: g.find(town, services[-1][1], roles={"image"}) is None)
        g.press(town, SQUARE[title])  # the town's picture opens the roads
        g.control(town, JOURNEY[title])
        return town

    def story(self, town, portrait):
        """The story panel's text: the button that is neither the picture nor one of the town's buttons."""
        fixed = {SQUARE[name(town)], JOURNEY[name(town)], "Enter the Abandon Mine", "Enter the Goblin Caves",
                 "Equipment Shop", "Church", "Temple", "Rumors", "Quest", "Guild Hall", "View Stats", "Library",
                 "Quit Game"}
        for d in descendants(town):
            if role(d) == "push button" and showing(d) and name(d) not in fixed:
                return d
        return None

    def shop(self, town):
        g = self.g
        g.press(town, "Equipment Shop")
        shop = g.window("Equipment Shop")
        self.check(shop, "the shop, potions", buttons=["Red Potion"], images=["A potion"], keep=True)
        if self.tree:
            for shelf in ["Weapons", "Armor", "Magic", "Potions"]:
                g.press(shop, shelf)
                g.control(shop, "Red Potion" if shelf == "Potions" else "Weapons")
                wait_for(f"the {shelf} shelf", lambda: (shelf == "Potions") == (g.find(shop, "Red Potion") is not None))
                self.check(shop, f"the shop, {shelf}")
        g.press(shop, "Weapons")  # a sword for the Warrior's bare hands
        g.press(shop, "Short Sword")
        merchant = g.window("Merchant")
        self.check(merchant, "the merchant", buttons=["Yes", "Cancel"], images=["The merchant among his wares"], keep=True)
        g.press(merchant, "Yes")
        g.gone("Merchant")
        g.press(shop, "Exit Shop")
        g.gone("Equipment Shop")

    def stats(self, town, hero, shows):
        g = self.g
        g.press(town, "View Stats")
        view = g.window(hero)
        g.control(view, shows, roles={"label"})
        self.check(view, "the character view from town")
        if self.tree:
            g.press(view, "Save")
            self.dialog("Save Character", "", ["Save", "Cancel"], "Cancel")
        g.press(view, "Exit View Stats")
        g.gone(hero)

    # ---- the road --------------------------------------------------------------------------------

    def road(self, town, destination):
        """From the town toward the next, fighting whatever steps out, each fight to its end; after
        the first fight the hero turns around and walks back to the town."""
        g = self.g
        home = name(town)
        g.press(town, JOURNEY[home])
        road = wait_for("the road", lambda: next((w for w in g.windows() if g.find(w, "Onward")), None))
        self.check(road, "the road, before a step", keep=True)
        if self.tree:
            g.press(road, "!")  # the developers' button, shown for the tests
            panel = g.window("Form4")
            self.check(panel, "the test panel", buttons=["exit"])
            g.press(panel, "exit")
            g.gone("Form4")
        fights = 0
        while True:
            arrived = [w for w in g.windows() if name(w) == destination]
            if arrived:
                return arrived[0], fights
            if in_fight(g, road):
                fights += 1
                self.fight(road, first=fights == 1)
                if fights == 1:
                    g.press(road, "Turn Around")  # and back the way the hero came
                    destination = home
                continue
            if g.find(road, "LEVEL UP!"):  # experience becomes a level in the character view
                g.press(road, "LEVEL UP!")
                view = wait_for("the character view",
                                lambda: next((w for w in g.windows() if g.find(w, "Exit View Stats")), None))
                g.press(view, "Exit View Stats")
                wait_for("the character view to close",
                         lambda: all(not g.find(w, "Exit View Stats") for w in g.windows()))
                # the road says LEVEL UP! until the next step
            # walk on: after a stop (a potion by the way, the druid ring) Onward walks on again; the
            # way back goes a step at each press of the button named for the town
            onward = g.find(road, "Onward") or g.find(road, destination)
            if not onward:
                raise Failure("on the road, nothing to press:\n" + dump(road))
            before = road_texts(g, road)
            trace(f'press "{name(onward)}" on the road')
            onward.get_action_iface().do_action(actions(onward).index("Press"))
            if destination == home:
                g.windows()  # one round trip: the step has been taken
            else:
                walking(g, road, destination, before)

    def fight(self, road, first):
        g = self.g
        if first:
            self.check(road, "the road, a monster steps out", keep=True)
        rounds = 0
        while in_fight(g, road):
            rounds += 1
            if rounds > 200:
                raise Failure("a fight that does not end:\n" + dump(road))
            hit = hurt(g, road) or g.find(road, "Attack") or g.find(road, "Advance")
            if not hit:
                break
            trace(f'press "{name(hit)}" in the fight')
            hit.get_action_iface().do_action(actions(hit).index("Press"))
            g.windows()  # one round trip: the press has been handled by then
            if rounds == 2 and first:
                self.check(road, "the road, during the fight")
        died = g.find(road, "R.I.P.")
        if died:
            raise Failure("the hero died in the fight (another seed?):\n" + dump(road))
        message = wait_for("the fight's last message",
                           lambda: next((d for d in descendants(road) if role(d) == "push button" and showing(d)
                                         and name(d).startswith("You've Defeated")), None))
        self.check(road, "the road, after the fight", buttons=[name(message)], images=["A skull"], keep=first)
        g.press(road, name(message))  # read, and put away
        wait_for("the message to go", lambda: g.find(road, name(message)) is None)


def run(program, report, tree):
    hero = "Ada"
    with Game(program, developer=tree) as g:
        tour = Tour(g, report, tree)
        tour.new_character(hero)
        haven = tour.town("Safe Haven", TOWNSFOLK["Safe Haven"] if tree else TOWNSFOLK["Safe Haven"][:1])
        tour.shop(haven)
        tour.stats(haven, hero, "Melee: Short Sword")
        back, fights = tour.road(haven, "Eclipse")
        if fights == 0 or name(back) != "Safe Haven":
            raise Failure("the road brought no fight (another seed?)")
        if tree:
            # a saved hero in Eclipse, loaded through the file dialog's text, for the city's services
            g.press(back, "Quit Game")
            tour.dialog("Exit Game?", "Are You Sure You Want to Exit This Game?", ["Yes", "No"], "Yes")
            start = g.window("Character Selection")
            g.press(start, "Load")
            tour.dialog("Load Character", "", ["Open", "Cancel"], None)
            box = g.window("Load Character")
            field = g.control(box, "File name:", roles={"text"})
            field.get_editable_text_iface().set_text_contents(SAVED_IN_ECLIPSE)
            g.press(box, "Open")
            view = g.window("C\u00e6sar")
            g.press(view, "Enter the Realm")
            eclipse = tour.town("Eclipse", TOWNSFOLK["Eclipse"])
            g.press(eclipse, "Quit Game")
            tour.dialog("Exit Game?", "Are You Sure You Want to Exit This Game?", ["Yes", "No"], "Yes")
            g.window("Character Selection")
        print(f"{tour.states} states read, {fights} fight(s) fought")


if __name__ == "__main__":
    tree = "--tree" in sys.argv
    sys.argv = [a for a in sys.argv if a != "--tree"]
    main(lambda program, report: run(program, report, tree))
