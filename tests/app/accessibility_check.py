"""What a screen reader reads of the running program through AT-SPI: the
main window by its caption, every control in it by a name, the count box by
its label (a labelled-by relation), and no bevel.

Run by accessibility_under_x11_test.sh with the program already started.
Retries while the program registers, for up to two minutes (a busy machine,
a sanitizer build), and stops as soon as every check passes; prints PASS or
FAIL for each check and exits 1 on any failure.
"""
import sys
import time

import pyatspi

APPLICATION = "tarvilon"
CAPTION = "тарвилон"
LABEL = "количество шифруемых символов"
CONTROLS = [  # role, name, in the order of creation (the bevel left out)
    ("label", LABEL),
    ("push button", "шифровать"),
    ("text", LABEL),
    ("push button", "дешифровать"),
]
# Roles are compared by their number: AT-SPI's names for them change between
# versions ("push button" became "button").
ROLES = {"label": pyatspi.ROLE_LABEL, "push button": pyatspi.ROLE_PUSH_BUTTON, "text": pyatspi.ROLE_TEXT}


def role_name(accessible):
    """The role under the name CONTROLS uses for it, whatever AT-SPI calls it."""
    role = accessible.getRole()
    return next((name for name, number in ROLES.items() if number == role), accessible.getRoleName())
PATIENCE_SECONDS = 120


def children(accessible):
    return [child for child in accessible if child is not None]


def targets(accessible, relation_type):
    found = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            found += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return found


def unnamed(accessible, path=""):
    """Every object below `accessible` without a name, as a path of roles."""
    missing = []
    for child in children(accessible):
        where = f"{path}/{child.getRoleName()}"
        if not child.name:
            missing.append(where)
        missing += unnamed(child, where)
    return missing


def checks():
    """(description, passed) pairs, or None while the window is not there yet."""
    desktop = pyatspi.Registry.getDesktop(0)
    applications = [a for a in children(desktop) if a.name == APPLICATION]
    if not applications:
        return None
    windows = children(applications[0])
    if not windows or not children(windows[0]):
        return None
    window = windows[0]
    controls = children(window)
    seen = [(role_name(c), c.name) for c in controls]
    results = [
        (f"one window, named {CAPTION!r}", [w.name for w in windows] == [CAPTION]),
        (f"its controls {CONTROLS}, seen {seen}", seen == CONTROLS),
        ("every object has a name", not unnamed(applications[0])),
    ]
    label = next((c for c in controls if c.getRole() == pyatspi.ROLE_LABEL), None)
    box = next((c for c in controls if c.getRole() == pyatspi.ROLE_TEXT), None)
    results += [
        ("the count box is labelled by the label",
         box is not None and label is not None
         and [t.name for t in targets(box, pyatspi.RELATION_LABELLED_BY)] == [LABEL]
         and targets(box, pyatspi.RELATION_LABELLED_BY)[0].getRole() == pyatspi.ROLE_LABEL),
        ("the label labels the count box",
         label is not None
         and [t.getRole() for t in targets(label, pyatspi.RELATION_LABEL_FOR)] == [pyatspi.ROLE_TEXT]),
    ]
    return results


def main():
    deadline = time.monotonic() + PATIENCE_SECONDS
    results = None
    while True:
        try:
            results = checks()
        except Exception as error:  # the program is still registering its objects
            results = [(f"reading the tree: {error}", False)]
        if results and all(passed for _, passed in results):
            break
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if results is None:
        results = [(f"the application {APPLICATION!r} registered within {PATIENCE_SECONDS} s", False)]
    for description, passed in results:
        print(("PASS: " if passed else "FAIL: ") + description)
    return 0 if all(passed for _, passed in results) else 1


if __name__ == "__main__":
    sys.exit(main())
