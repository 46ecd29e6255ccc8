#!/usr/bin/python3
"""The desktop program as a screen reader (Orca) sees it over AT-SPI.

Opens the main window, every editor and the main dialogs the way a user of a screen reader
does (menu actions), dumps each tree and fails on an interactive control without a name or
with a shortcut in its name. Then edits a channel cell with F2 and F4 and expects the edit
box and the drop-down list on the bus with the focus, and toggles a check box through its
accessibility action and expects the change to reach the data (Undo becomes available).

Usage: check.py PID   (run inside run.sh's X server and D-Bus session)
"""
import subprocess
import sys
import time

import pyatspi

# Roles a user operates or moves through; each must tell its name.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_TOOL_BAR, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU,
}
MENU_ROLES = {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
              pyatspi.ROLE_MENU}

PID = int(sys.argv[2] if sys.argv[1].startswith("--") else sys.argv[1])
failures = []


def log(text):
    print(text, flush=True)


def wait_for(what, find, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    failures.append(f"timed out waiting for {what}")
    raise SystemExit(report())


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == PID:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    out = []
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            out.append(child)
    return out


def walk(node, depth=0, in_menu=False):
    """(node, depth, in a menu) for the node and everything below it."""
    yield node, depth, in_menu
    role = node.getRole()
    # A table's cells are its own business (they carry their texts); its headers too.
    if role in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE):
        return
    for child in children(node):
        yield from walk(child, depth + 1, in_menu or role in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU))


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def describe(node):
    try:
        return f"[{node.getRoleName()}] {node.name!r}"
    except Exception:
        return "[gone]"


def dump_and_check(root, title):
    """Prints the tree under root; every interactive control that a user can reach must be
    named, and no name may carry a shortcut."""
    log(f"--- {title}")
    unnamed = 0
    for node, depth, in_menu in walk(root):
        st = states(node)
        if st is None:
            continue
        role = node.getRole()
        showing = st.contains(pyatspi.STATE_SHOWING)
        # Menu entries count while their menu is closed: a screen reader walks them.
        reachable = showing or (in_menu and role in MENU_ROLES)
        if reachable:
            log("  " * depth + describe(node))
        if not reachable or role not in NAMED_ROLES:
            continue
        if role == pyatspi.ROLE_TEXT and not (st.contains(pyatspi.STATE_FOCUSABLE) or
                                              st.contains(pyatspi.STATE_EDITABLE)):
            continue  # text shown, not operated
        name = (node.name or "").strip()
        if not name:
            unnamed += 1
            failures.append(f"{title}: unnamed {node.getRoleName()} (parent {describe(node.parent)})")
        elif "\t" in name:
            failures.append(f"{title}: {describe(node)} has the shortcut in its name")
    log(f"--- {title}: {unnamed} unnamed")
    return unnamed


def find(root, role, name=None, showing=False):
    for node, _, _ in walk(root):
        try:
            if node.getRole() != role or (name is not None and node.name != name):
                continue
            if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return node
        except Exception:
            continue
    return None


def top_windows(app):
    return [w for w in children(app)
            if states(w) is not None and states(w).contains(pyatspi.STATE_SHOWING)]


def named(name, item):
    """An entry's name is its label, or its label and what it acts on ("Undo Key Assignment")."""
    return name == item or name.startswith(item + " ")


def menu_item(app, menu, item):
    bar = wait_for("the menu bar", lambda: find(main_window(app), pyatspi.ROLE_MENU_BAR))
    for top in children(bar):
        if top.name == menu:
            for node, _, _ in walk(top):
                if node.getRole() in MENU_ROLES and named(node.name.split("\t")[0], item) and node is not top:
                    return node
    failures.append(f"no menu entry {menu} > {item}")
    raise SystemExit(report())


def editor_frame(main, title):
    """An editor's window inside the main window."""
    return find(main, pyatspi.ROLE_INTERNAL_FRAME, title) or find(main, pyatspi.ROLE_FRAME, title)


def main_window(app):
    for w in children(app):
        if w.getRole() == pyatspi.ROLE_FRAME and w.name.startswith("QRT-506M"):
            return w
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "Press", "activate", "toggle", "Toggle"):
            return action.doAction(i)
    return action.doAction(0)


def focused(app):
    """The control with the focus. A table cell keeps its focused state while an editor
    over it has the focus, so any other focused control comes first."""
    found = []
    for w in top_windows(app):
        for node, _, _ in walk_all(w):
            st = states(node)
            if st is not None and st.contains(pyatspi.STATE_FOCUSED) and node.getRole() not in (
                    pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_FILLER,
                    pyatspi.ROLE_PANEL):
                found.append(node)
    others = [n for n in found if n.getRole() not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TABLE)]
    return (others or found or [None])[0]


def walk_all(node):
    yield node, 0, False
    for child in children(node):
        try:
            if child.getRole() == pyatspi.ROLE_TABLE_CELL and not child.getState().contains(
                    pyatspi.STATE_SHOWING):
                continue
        except Exception:
            continue
        yield from walk_all(child)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)
    time.sleep(0.6)


def focus_program_window():
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(PID), "--name", "QRT-506M",
                    "windowfocus", "--sync"], check=False, timeout=20)
    time.sleep(0.5)


def open_dialog(app, menu, item, title, how):
    """A modal dialog: its menu action returns only when the dialog closes, so another
    process sends it while this one reads the dialog."""
    before = {w.name for w in top_windows(app)}
    sender = subprocess.Popen([sys.executable, __file__, how[0], str(PID), *how[1:]])
    dialog = wait_for(f"the dialog of {menu} > {item}", lambda: next(
        (w for w in top_windows(app) if w.name not in before and w.getRole() in
         (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_ALERT)), None))
    time.sleep(0.5)
    dump_and_check(dialog, title)
    close_dialog(app, dialog)
    try:
        sender.wait(timeout=20)
    except subprocess.TimeoutExpired:
        sender.kill()
        failures.append(f"{title}: the dialog did not close")


def close_dialog(app, dialog):
    for name in ("Cancel", "Close", "OK"):
        button = find(dialog, pyatspi.ROLE_PUSH_BUTTON, name, showing=True)
        if button is not None:
            press(button)
            break
    else:
        key("Escape")
    wait_for("the dialog to close", lambda: None if any(
        w.name == dialog.name and w.getRole() == dialog.getRole() for w in top_windows(app)) else True)


def activate_only():
    """--activate PID MENU ITEM: sends one menu action; --press PID EDITOR BUTTON presses a
    button of an editor. Either may block in the modal dialog it opens."""
    app = wait_for("the program", application)
    if sys.argv[1] == "--activate":
        target = menu_item(app, sys.argv[3], sys.argv[4])
    else:
        target = find(editor_frame(main_window(app), sys.argv[3]), pyatspi.ROLE_PUSH_BUTTON, sys.argv[4])
    try:
        press(target)
    except Exception:
        pass  # the reply may time out while the dialog is open
    return 0


def report():
    if failures:
        log(f"\n{len(failures)} problem(s):")
        for f in failures:
            log("  " + f)
        return 1
    log("\naccessibility: every control is named and the cell editors are on the bus")
    return 0


def main():
    app = wait_for("the program on the accessibility bus", application, timeout=40)
    main = wait_for("the main window", lambda: main_window(app), timeout=40)
    wait_for("the channel editor", lambda: editor_frame(main, "Channel Information"))

    # The start-up picture takes the first command for itself: wait until it went.
    wait_for("the start-up picture to go", lambda: True if len(top_windows(app)) == 1 else None, timeout=30)
    press(menu_item(app, "View", "Tree View"))
    time.sleep(0.5)
    dump_and_check(main, "main window")

    for editor in ("Optional Features", "Key Assignment", "Scan Information", "QT/DQT Table",
                   "Test Frequency", "Embedded Message"):
        press(menu_item(app, "Edit", editor))
        frame = wait_for(editor, lambda: editor_frame(main, editor))
        time.sleep(0.3)
        dump_and_check(frame, editor)
        if editor == "Optional Features" and find(frame, pyatspi.ROLE_COMBO_BOX, "Mic Sense") is None:
            failures.append("Optional Features: the option row Mic Sense is no combo box named by its label")

    for menu, item, title in (("Model", "Model Information...", "model information"),
                              ("Setup", "Communication Port...", "communication port"),
                              ("Setup", "Language File Setup...", "language file setup"),
                              ("Program", "Read Data from Radio...", "read"),
                              ("Program", "Write Data to Radio...", "write"),
                              ("Program", "Programming Station...", "programming station"),
                              ("Program", "Test Mode...", "test mode"),
                              ("Program", "Srgurn Data...", "srgurn data"),
                              ("Help", "About QRT-506M...", "about")):
        open_dialog(app, menu, item, title, ["--activate", menu, item])
    open_dialog(app, "Optional Features", "Data Password...", "data password",
                ["--press", "Optional Features", "Data Password..."])

    before = {w.name for w in top_windows(app)}
    press(menu_item(app, "Help", "Help Topics"))
    help_window = wait_for("the help window", lambda: next(
        (w for w in top_windows(app) if w.name not in before), None))
    if help_window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG):
        failures.append(f"the help window is a {help_window.getRoleName()}, not a window")
    dump_and_check(help_window, "help window")

    check_toggle_action(app, main)
    check_cell_editors(app, main)
    return report()


def check_toggle_action(app, main):
    """A check box ticked by its accessibility action changes the data: Undo comes on."""
    press(menu_item(app, "Edit", "Key Assignment"))
    time.sleep(0.5)
    editor = wait_for("the key assignment editor", lambda: editor_frame(main, "Key Assignment"))
    box = find(editor, pyatspi.ROLE_CHECK_BOX, showing=True)
    if box is None:
        failures.append("key assignment: no check box")
        return
    undo = menu_item(app, "Edit", "Undo")
    was_on = undo.getState().contains(pyatspi.STATE_ENABLED)
    checked = box.getState().contains(pyatspi.STATE_CHECKED)
    press(box)
    time.sleep(0.5)
    if box.getState().contains(pyatspi.STATE_CHECKED) == checked:
        failures.append(f"key assignment: the toggle action left {describe(box)} as it was")
    elif was_on or not menu_item(app, "Edit", "Undo").getState().contains(pyatspi.STATE_ENABLED):
        failures.append(f"key assignment: toggling {describe(box)} did not change the data (Undo stays off)")
    else:
        log(f"toggle action on {describe(box)}: the data changed")


def check_cell_editors(app, main):
    """F2 on a channel cell: the edit box is on the bus with the focus; F4 on a tone cell:
    the drop-down list is, with its entries."""
    press(menu_item(app, "Edit", "Channel Information"))
    frame = wait_for("the channel editor", lambda: editor_frame(main, "Channel Information"))
    grid = wait_for("the channel grid", lambda: find(frame, pyatspi.ROLE_TABLE, showing=True))
    grid.queryComponent().grabFocus()
    focus_program_window()
    cell = focused(app)
    log(f"focus before F2: {describe(cell)}")
    key("F2")
    editor = focused(app)
    log(f"focus after F2: {describe(editor)}")
    if editor is None or editor.getRole() not in (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY):
        failures.append(f"F2 on a channel cell: the focus is on {describe(editor)}, not on an edit box")
    elif not editor.name:
        failures.append("F2 on a channel cell: the edit box has no name")
    key("Escape", "Right", "F4")
    listed = focused(app)
    log(f"focus after F4: {describe(listed)}")
    if listed is None or listed.getRole() not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_LIST,
                                                  pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU_ITEM):
        failures.append(f"F4 on a tone cell: the focus is on {describe(listed)}, not on the list")
    elif not listed.name:
        failures.append(f"F4 on a tone cell: the opened list {describe(listed)} has no name")
    combo = find(main, pyatspi.ROLE_COMBO_BOX, "QT/DQT", showing=True)
    if combo is None:
        failures.append("F4 on a tone cell: no drop-down list named after its column on the bus")
    key("Escape", "Escape")


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] in ("--activate", "--press"):
        sys.exit(activate_only())
    try:
        sys.exit(main())
    except SystemExit:
        raise
    except Exception as error:  # a broken tree is a failure, not a crash of the check
        failures.append(f"check stopped: {error!r}")
        sys.exit(report())
