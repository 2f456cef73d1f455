"""Drives the running Quillstrip through the accessibility bus (AT-SPI) as a screen reader would.

Lists every control of both windows with its role and name and fails on an unnamed one, presses
buttons and options through their accessibility actions only, reads the message boxes' texts and
reads the progress bar's text. Run by accessibility-check.sh inside a private D-Bus session.
"""

import configparser
import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Debian 12's AT-SPI marks the action calls deprecated and offers no replacement yet.
warnings.filterwarnings("ignore", category=DeprecationWarning)
TIMEOUT_SECONDS = 30
# Parts of other controls that carry no name of their own: scroll bars and their holders.
NAMELESS_ROLES = {"scroll bar"}


class CheckFailed(Exception):
    pass


def step(text):
    print(f"-- {text}", flush=True)


class Bus:
    """Waits on conditions, waking on every accessibility event the program sends."""

    def __init__(self):
        self._listener = Atspi.EventListener.new(lambda event: None)
        for event in ("object:", "window:"):
            self._listener.register(event)
        # Some changes (a window's children) come without an event; look again now and then.
        GLib.timeout_add(100, lambda: True)

    def wait_for(self, what, condition):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        context = GLib.MainContext.default()
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            context.iteration(True)
        raise CheckFailed(f"timed out waiting for {what}")


def children(node):
    try:
        return [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.Error:
        return []  # the object went away while we looked


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def has_state(node, state):
    return node.get_state_set().contains(state)


def is_showing(node):
    return has_state(node, Atspi.StateType.SHOWING)


def role_and_name(node):
    return f"{node.get_role_name()} '{node.get_name()}'"


def find(root, role, name):
    for node in descendants(root):
        if node.get_role_name() == role and node.get_name() == name:
            return node
    return None


def program(bus):
    def running():
        desktop = Atspi.get_desktop(0)
        return next((app for app in children(desktop) if app.get_name() == "quillstrip"), None)

    return bus.wait_for("the program on the accessibility bus", running)


def shown_window(bus, app, what, holds):
    """The program's showing top-level window that holds a control `holds` = (role, name)."""

    def showing():
        for window in children(app):
            if is_showing(window) and find(window, *holds) is not None:
                return window
        return None

    return bus.wait_for(what, showing)


def only_holds_scroll_bars(node):
    return all(
        child.get_role_name() in NAMELESS_ROLES or only_holds_scroll_bars(child)
        for child in children(node)
    )


def list_and_check_names(window):
    print(f"   {role_and_name(window)}")
    unnamed = []
    for node in descendants(window):
        role = node.get_role_name()
        if role in NAMELESS_ROLES:
            continue
        if role == "filler" and not node.get_name() and only_holds_scroll_bars(node):
            continue
        print(f"     {role_and_name(node)}")
        if not node.get_name().strip():
            unnamed.append(role)
    if unnamed:
        raise CheckFailed(f"unnamed controls: {', '.join(unnamed)}")


def do_action(node, action):
    names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    if action not in names:
        raise CheckFailed(f"{role_and_name(node)} offers {names}, not {action}")
    Atspi.Action.do_action(node, names.index(action))


def press(window, role, name, action="Press"):
    node = find(window, role, name)
    if node is None:
        raise CheckFailed(f"no {role} '{name}'")
    do_action(node, action)
    return node


def answer_message(bus, app, text, button="OK"):
    """Waits for a message box showing `text` and presses its `button`."""
    box = shown_window(bus, app, f"a message box saying {text!r}", ("push button", button))
    labels = [n.get_name() for n in descendants(box) if n.get_role_name() == "label"]
    if not any(label.startswith(text) for label in labels):
        raise CheckFailed(f"the message box says {labels}, not {text!r}")
    press(box, "push button", button)
    bus.wait_for("the message box to close", lambda: not is_showing(box))


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def stored_setting(key):
    settings = configparser.ConfigParser()
    settings.optionxform = str
    settings.read(os.path.join(os.environ["XDG_CONFIG_HOME"], "Corvanta", "Corvanta.ini"))
    return settings.get("Quillstrip%20Software", key, fallback=None)


def check_main_window(bus, app):
    step("main window: every control named")
    main = shown_window(bus, app, "the main window", ("push button", "Start Conversion"))
    list_and_check_names(main)

    step("main window: load the sample and convert it by accessibility actions")
    press(main, "push button", "Load Sample/Example Data")
    text1 = find(main, "text", "Text to convert")
    bus.wait_for("the sample text", lambda: text_of(text1).startswith("Pok"))
    press(main, "push button", "Start Conversion")
    answer_message(bus, app, "Done.")
    result = text_of(find(main, "text", "Converted text")).strip()
    if result != "Pokemon becomes Pokemon and Oland becomes Oland":
        raise CheckFailed(f"converted text is {result!r}")
    return main


def check_batch_window(bus, app, main):
    step("batch window: every control named")
    press(main, "push button", "Remove Accents From Multiple Text Files")
    batch = shown_window(bus, app, "the batch window", ("push button", "Start Removing"))
    list_and_check_names(batch)
    for role, name in (("push button", "Choose output folder"), ("text", "Output folder")):
        if find(batch, role, name) is None:
            raise CheckFailed(f"no {role} '{name}' in the batch window")
    frames = [n.get_name() for n in descendants(batch) if n.get_role_name() == "panel"]
    if frames.count("Save Option") != 1:
        raise CheckFailed(f"frames are named {frames}")

    step("batch window: the second option through its action")
    folder = find(batch, "text", "Output folder")
    option2 = press(batch, "radio button", "Save results in folder of original file", "Toggle")
    bus.wait_for("the option selected", lambda: has_state(option2, Atspi.StateType.CHECKED))
    bus.wait_for("the folder box disabled", lambda: not has_state(folder, Atspi.StateType.ENABLED))
    bus.wait_for("the choice stored", lambda: stored_setting("Option2") == "True")

    step("batch window: the progress bar's text, and the sample files converted by actions")
    progress = find(batch, "progress bar", "Progress")
    if progress.get_description() != "Progress Bar":
        raise CheckFailed(f"the progress bar reads {progress.get_description()!r}")
    press(batch, "push button", "Load Sample/Example Files")
    answer_message(bus, app, "Would you like this software to open", "No")
    press(batch, "push button", "Start Removing")
    answer_message(bus, app, "Done.")


def main():
    bus = Bus()
    app = program(bus)
    main_window = check_main_window(bus, app)
    check_batch_window(bus, app, main_window)
    print("accessibility check passed")


if __name__ == "__main__":
    try:
        main()
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
