# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the game's windows through AT-SPI as a screen reader does: names, the gauges' values
# and descriptions. Exit 0 when all is heard, 1 on a fault, 77 when AT-SPI gives no answer
# (in CI, CI=true, that is a failure too: a skip would hide the check).
# Run inside session.sh; starts the game from BIN_DIR itself.
# Usage: atspi_tree.py BIN_DIR
import atexit
import os
import subprocess
import sys
import time


def skip(reason):
    if os.environ.get("CI") == "true":
        print("atspi: %s; a failure in CI" % reason)
        sys.exit(1)
    print("atspi: %s; skipped" % reason)
    sys.exit(77)


try:
    import pyatspi
except ImportError:
    skip("no pyatspi")


def find_app(name, seconds, game):
    """The game on the desktop, or why it is not there."""
    end = time.time() + seconds
    why = "no answer"
    while time.time() < end:
        if game.poll() is not None:
            return None, "the game ended with exit code %d" % game.returncode
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            names = []
            for app in desktop:
                if app is not None and app.name == name:
                    return app, None
                names.append(app.name if app is not None else None)
            why = "the desktop lists %r" % names
        except Exception as e:
            why = "%s: %s" % (type(e).__name__, e)
        time.sleep(0.3)
    return None, why


def walk(node, depth=0):
    if node is None or depth > 25:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def main():
    game = subprocess.Popen(["./zelvary"], cwd=sys.argv[1], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    atexit.register(game.kill)
    app, why = find_app("zelvary", 30, game)
    if app is None:
        skip("the game is not on the accessibility bus within 30 s (%s)" % why)
    faults = []
    nodes = []
    end = time.time() + 20
    while time.time() < end:
        nodes = list(walk(app))
        names = {n.name for n in nodes}
        if "Ввод имен игроков" in names and "Осталось вырвать" in names:
            break
        time.sleep(0.5)

    def by(role, name):
        return [n for n in nodes if n.getRole() == role and n.name == name]

    for role, name in [
        (pyatspi.ROLE_PUSH_BUTTON, "Играть !"),
        (pyatspi.ROLE_PUSH_BUTTON, "Выход"),
        (pyatspi.ROLE_PUSH_BUTTON, "ПУСК"),
        (pyatspi.ROLE_MENU_BAR, "Главное меню"),
        (pyatspi.ROLE_STATUS_BAR, "Строка состояния"),
    ]:
        if not by(role, name):
            faults.append("no %s named %r" % (pyatspi.Role(role), name))
    # The field: a canvas of 200 cells, each named in the right button's words and described
    # by its place, so a reader follows the keyboard cursor from cell to cell.
    fields = by(pyatspi.ROLE_CANVAS, "Поле")
    if not fields:
        faults.append("no canvas named 'Поле'")
    else:
        field = fields[0]
        if field.childCount != 200:
            faults.append("the field has %d cells" % field.childCount)
        else:
            first, last = field.getChildAtIndex(0), field.getChildAtIndex(199)
            for cell, place in ((first, "Столбец 1, ряд 1"), (last, "Столбец 20, ряд 10")):
                if cell.getRole() != pyatspi.ROLE_LIST_ITEM or cell.description != place:
                    faults.append("cell %s: %s %r" % (place, cell.getRoleName(), cell.description))
                if not any("\u0400" <= c <= "\u04ff" for c in cell.name):
                    faults.append("cell %s named %r" % (place, cell.name))
    for name, value, maximum, description in [
        ("Энергия ИГРОК 1", 250, 250, "Энергия ИГРОК 1: 250 из 250"),
        ("Энергия ИГРОК 2", 250, 250, "Энергия ИГРОК 2: 250 из 250"),
        ("Осталось вырвать", 1, 5, "Осталось вырвать: 1 из 5"),
    ]:
        found = by(pyatspi.ROLE_PROGRESS_BAR, name)
        if not found:
            faults.append("no gauge %r" % name)
            continue
        v = found[0].queryValue()
        if (int(v.currentValue), int(v.maximumValue)) != (value, maximum):
            faults.append("%r: %s of %s" % (name, v.currentValue, v.maximumValue))
        if found[0].description != description:
            faults.append("%r: description %r" % (name, found[0].description))
    # Every push button and menu has a Russian name.
    for n in nodes:
        if n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM):
            if n.name and not any("\u0400" <= c <= "\u04ff" for c in n.name):
                if n.getState().contains(pyatspi.STATE_SHOWING):
                    faults.append("%s %r" % (n.getRoleName(), n.name))
    for f in faults:
        print("atspi: FAIL:", f)
    print("atspi: %d objects read, %d faults" % (len(nodes), len(faults)))
    game.kill()
    sys.exit(1 if faults else 0)


main()
