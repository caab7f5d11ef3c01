#!/usr/bin/python3
"""Records real sessions for the test suite: the game in its real window under Xvfb, with
--record, played through its controls' own actions over AT-SPI (the way tests/a11y plays it) and
Qt's own dialogs answered in them. Each recording becomes a scenario of tests/scenarios, played
again by the suite with --script: the recording itself, then the end state it must reach, which is
read here from the real window too and compared with what the script mode reaches.

    dbus-run-session -- python3 tests/sessions/record_sessions.py build/duskwander tests/scenarios

Run it again when the game's controls change; the scenarios it writes are session_*.script with
their .out (and .saved where the session saves).
"""
import os
import shutil
import subprocess
import tempfile
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
from duskplay import Failure, Game, descendants, name, role, showing, wait_for  # noqa: E402
from atspi_tour import JOURNEY, TOWNSFOLK, Tour  # noqa: E402

END_STATE = ["screens", "get pname pclass plvl pexp pgold php pmaxhp predpot pmeleename special1 tier intown"]


def answer_file(g, title, button, path):
    box = g.window(title)
    field = g.control(box, "File name:", roles={"text"})
    field.get_editable_text_iface().set_text_contents(path)
    g.press(box, button)
    g.gone(title)


def exit_no(g, window):
    g.press(window, "Quit Game")
    box = g.window("Exit Game?")
    g.press(box, "No")
    g.gone("Exit Game?")


def label_text(g, window, start):
    return next((name(d) for d in descendants(window) if role(d) == "label" and showing(d)
                 and name(d).startswith(start)), None)


def new_warrior_to_a_won_fight(g, tour):
    """A new Warrior, the library's story, the shop with the merchant, the road to a won fight and
    back, the Exit Game box answered No on the road, and a save and a load in the character view."""
    hero = "Brak"
    tour.new_character(hero)
    haven = tour.town("Safe Haven", TOWNSFOLK["Safe Haven"][:1] + TOWNSFOLK["Safe Haven"][-1:])
    tour.shop(haven)
    g.press(haven, JOURNEY["Safe Haven"])
    road = wait_for("the road", lambda: next((w for w in g.windows() if g.find(w, "Onward")), None))
    exit_no(g, road)
    g.press(road, "Turn Around")  # and back to town, a step at each press of the town's button
    while not any(name(w) == "Safe Haven" for w in g.windows()):
        if g.find(road, "Safe Haven"):
            g.press(road, "Safe Haven")
        g.windows()  # one round trip: the step has been taken
    back, fights = tour.road(tour.town("Safe Haven", []), "Eclipse")
    if fights == 0:
        raise Failure("the road brought no fight (another seed?)")
    g.press(back, "View Stats")
    view = g.window(hero)
    g.press(view, "Save")
    answer_file(g, "Save Character", "Save", os.path.join(g.work, "saved.rpg"))
    g.press(view, "Load")
    answer_file(g, "Load Character", "Open", os.path.join(g.work, "saved.rpg"))
    view = g.window(hero)
    g.press(view, "Enter the Realm")
    return g.window("Safe Haven")


def loaded_rogue_to_her_death(g, tour):
    """Cæsar the Rogue loaded from the start screen (a save of the scenarios' fixtures, which the
    suite puts beside the script), Eclipse's townsfolk, the merchant asked for a potion, and the
    road toward Safe Haven, where a Griffon kills her: R.I.P. and back to the start screen."""
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios", "fixtures", "cesar.rpg"),
                g.work)
    start = g.window("Character Selection")
    g.press(start, "Load")
    answer_file(g, "Load Character", "Open", os.path.join(g.work, "cesar.rpg"))
    view = g.window("C\u00e6sar")
    g.press(view, "Enter the Realm")
    eclipse = tour.town("Eclipse", TOWNSFOLK["Eclipse"])
    g.press(eclipse, "Equipment Shop")
    shop = g.window("Equipment Shop")
    g.press(shop, "Red Potion")
    merchant = g.window("Merchant")
    g.press(merchant, "Cancel")  # the Rogue carries as many as she may
    g.gone("Merchant")
    g.press(shop, "Exit Shop")
    g.gone("Equipment Shop")
    road_out = tour.town("Eclipse", [])
    try:
        tour.road(road_out, "Safe Haven")
    except Failure as f:
        if "died" not in str(f):
            raise
    else:
        raise Failure("the Rogue lived (another seed?): the session is of her death")
    road = next(w for w in g.windows() if g.find(w, "R.I.P."))
    g.press(road, "R.I.P.")  # and back to the start screen
    return g.window("Character Selection")


SESSIONS = {"session_new_warrior_to_a_won_fight": new_warrior_to_a_won_fight,
            "session_loaded_rogue_to_her_death": loaded_rogue_to_her_death}


def record(program, out, scenario, play):
    recording = os.path.join(out, scenario + ".script")
    with Game(program, args=["--record", "recording.script"]) as g:
        tour = Tour(g, None, False)
        last = play(g, tour)
        seen = {"title": name(last), "exp": label_text(g, last, "exp:")}
        g.proc.terminate()  # TERM closes the game as Quit does, the recording written whole
        g.proc.wait(20)
        if g.proc.returncode not in (-15, 143):
            raise Failure(f"the game ended with status {g.proc.returncode} on TERM")
        with open(os.path.join(g.work, "recording.script")) as f:
            lines = f.read()
        saved = os.path.join(g.work, "saved.rpg")
        if os.path.exists(saved):
            shutil.copy(saved, os.path.join(out, scenario + ".saved"))
    lines += "# the end state the session reached in the window\n" + "\n".join(END_STATE) + "\n"
    with open(recording, "w") as f:
        f.write(lines)
    # what the script mode makes of it, in a folder of its own as the suite plays it
    work = os.path.join(tempfile.mkdtemp(prefix="dusk-session-"), "work")
    shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios", "fixtures"), work)
    result = subprocess.run([program, "--script", os.path.abspath(recording)], cwd=work, capture_output=True, text=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if result.returncode != 0:
        raise Failure(f"--script {recording}: status {result.returncode}\n{result.stderr}")
    top = result.stdout.splitlines()[0] if result.stdout else ""
    if seen["exp"] and f"pexp={seen['exp'].split(':')[1].strip()}" not in result.stdout.splitlines():
        raise Failure(f'the window showed "{seen["exp"]}", the script mode:\n{result.stdout}')
    if f'"{seen["title"]}"' not in top:
        raise Failure(f'the window ended at "{seen["title"]}", the script mode at: {top}')
    with open(os.path.join(out, scenario + ".out"), "w") as f:
        f.write(result.stdout)
    shutil.rmtree(os.path.dirname(work))
    print(f"{scenario}: {lines.count(chr(10))} lines; ended in {seen['title']} ({seen['exp']})")


def main():
    if len(sys.argv) != 3:
        print(f"usage: {sys.argv[0]} DUSKWANDER SCENARIO_FOLDER", file=sys.stderr)
        return 2
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for scenario, play in SESSIONS.items():
        try:
            record(program, out, scenario, play)
        except Failure as f:
            print(f"{scenario} FAILED: {f}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
