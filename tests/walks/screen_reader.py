#!/usr/bin/python3
"""What a screen reader sees of a running program, and what it can do there.

Reads and presses the program's controls through the accessibility bus
(AT-SPI), as a screen reader does. Runs inside the walk's desktop
(session.sh); needs Debian's python3-pyatspi, so it runs under /usr/bin/python3.

    screen_reader.py [--app NAME] [--timeout S] COMMAND [ARGS]

    wait ROLE NAME          waits until a shown ROLE called NAME is there
    gone ROLE NAME          waits until no shown ROLE called NAME is left
    press ROLE NAME [S]     presses it; fails when the press took longer than
                            S seconds to answer (prints how long it took)
    enabled ROLE NAME       exit 0 when it reads as enabled, 1 when disabled
    text ROLE NAME          prints its text
    set-text ROLE NAME TEXT replaces its text
    alert                   prints the message box shown: "title | line / line"
    answer BUTTON           presses BUTTON of the message box shown and waits
                            until the box has gone
    read                    every object the program exposes, one line each
                            (role, name, description, text), for grep
    items                   every menu item: "role 'name' enabled|disabled"
    dump                    the tree of the active window (all shown windows
                            when none is active), and any message box text

NAME "-" matches any name. An object that is not shown (a closed menu's
items) is found by `press`, `enabled` and `items` as well. Exit status: 0
done, 1 not found / not true, 2 the press was too slow or failed.
"""
import signal
import sys
import time

import pyatspi

APP = "Tessarin"
TIMEOUT = 15.0


def desktop_apps():
    desk = pyatspi.Registry.getDesktop(0)
    for i in range(desk.childCount):
        try:
            a = desk.getChildAtIndex(i)
        except Exception:
            continue
        if a is not None:
            yield a


def app(timeout):
    end = time.monotonic() + timeout
    while True:
        for a in desktop_apps():
            try:
                if a.name == APP:
                    return a
            except Exception:
                continue
        if time.monotonic() > end:
            return None
        time.sleep(0.2)


def walk(node, depth=0):
    yield node, depth
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1)


def has(node, state):
    try:
        return node.getState().contains(state)
    except Exception:
        return False


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return "?"


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def matches(node, want_role, want_name, shown_only):
    if role(node) != want_role:
        return False
    if want_name != "-" and name(node) != want_name:
        return False
    return has(node, pyatspi.STATE_SHOWING) or not shown_only


def find(want_role, want_name, timeout, shown_only=True):
    """The best match: in the active window before others, shown before
    hidden (a closed menu's items), enabled before disabled - a screen
    reader's user works in the window in front."""
    end = time.monotonic() + timeout
    while True:
        root = app(max(0.0, end - time.monotonic()))
        if root is not None:
            best, best_score = None, -1
            tops = windows(root)
            tops.sort(key=lambda w: not has(w, pyatspi.STATE_ACTIVE))
            for window in tops:
                active = has(window, pyatspi.STATE_ACTIVE)
                for node, _ in walk(window):
                    if matches(node, want_role, want_name, shown_only):
                        score = 4 * active + 2 * has(node, pyatspi.STATE_SHOWING) + has(node, pyatspi.STATE_ENABLED)
                        if score == 7:
                            return node
                        if score > best_score:
                            best, best_score = node, score
            if best is not None:
                return best
        if time.monotonic() > end:
            return None
        time.sleep(0.2)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return None


def lines_of(root):
    """Every object below root: role, name, description and text."""
    out = []
    for node, depth in walk(root):
        line = "  " * depth + f"{role(node)} {name(node)!r}"
        try:
            if node.description:
                line += f" description={node.description!r}"
        except Exception:
            pass
        text = text_of(node)
        if text and text != name(node):
            line += f" text={text!r}"
        if role(node) in ("push button", "menu item", "check box", "radio button") and not has(node, pyatspi.STATE_ENABLED):
            line += " (disabled)"
        out.append(line)
    return out


def shown_alert(root):
    """The message box shown: a window of its own, so only the program's
    windows are looked at, not everything inside them."""
    for window in windows(root):
        if role(window) == "alert" and has(window, pyatspi.STATE_SHOWING):
            return window
    return None


def alert_text(root):
    node = shown_alert(root)
    if node is None:
        return None
    texts = [name(n) or (text_of(n) or "") for n, _ in walk(node) if role(n) == "label"]
    return name(node) + " | " + " / ".join(t for t in texts if t)


def windows(root):
    try:
        return [root.getChildAtIndex(i) for i in range(root.childCount)]
    except Exception:
        return []


def main(argv):
    global APP, TIMEOUT
    while argv and argv[0].startswith("--"):
        if argv[0] == "--app":
            APP = argv[1]
        elif argv[0] == "--timeout":
            TIMEOUT = float(argv[1])
        else:
            sys.exit(f"unknown option {argv[0]}")
        argv = argv[2:]
    if not argv:
        sys.exit(__doc__)
    command, args = argv[0], argv[1:]

    if command in ("wait", "gone"):
        want_role, want_name = args
        end = time.monotonic() + TIMEOUT
        while True:
            found = find(want_role, want_name, 0)
            if (found is not None) == (command == "wait"):
                return 0
            if time.monotonic() > end:
                return 1
            time.sleep(0.2)

    if command in ("press", "enabled", "text", "set-text"):
        # Presses reach a closed menu's items too.
        node = find(args[0], args[1], TIMEOUT, shown_only=command in ("text", "set-text"))
        if node is None:
            print(f"{APP}: no {args[0]} {args[1]!r}", file=sys.stderr)
            return 1
        if command == "enabled":
            return 0 if has(node, pyatspi.STATE_ENABLED) else 1
        if command == "text":
            print(text_of(node) or "")
            return 0
        if command == "set-text":
            node.queryEditableText().setTextContents(args[2])
            return 0
        started = time.monotonic()
        try:
            node.queryAction().doAction(0)
        except Exception as error:
            print(f"press {args[1]!r}: no answer after {time.monotonic() - started:.1f} s ({error})", file=sys.stderr)
            return 2
        took = time.monotonic() - started
        print(f"press {args[1]!r} answered in {took:.3f} s")
        if len(args) > 2 and took > float(args[2]):
            print(f"press {args[1]!r}: slower than {args[2]} s", file=sys.stderr)
            return 2
        return 0

    root = app(TIMEOUT)
    if root is None:
        print(f"no program {APP!r} on the accessibility bus", file=sys.stderr)
        return 1
    if command == "answer":
        end = time.monotonic() + TIMEOUT
        box = None
        while box is None and time.monotonic() < end:
            box = shown_alert(root)
            if box is None:
                time.sleep(0.2)
        if box is None:
            print("no message box to answer", file=sys.stderr)
            return 1
        button = next((n for n, _ in walk(box) if role(n) == "push button" and name(n) == args[0]), None)
        if button is None:
            print(f"the message box has no button {args[0]!r}", file=sys.stderr)
            return 1
        button.queryAction().doAction(0)
        # Gone, or another box in its place (the next question).
        while getattr(shown_alert(root), "path", None) == box.path:
            if time.monotonic() > end:
                print(f"the message box stayed after {args[0]!r}", file=sys.stderr)
                return 1
            time.sleep(0.1)
        return 0
    if command == "alert":
        end = time.monotonic() + TIMEOUT
        while True:
            text = alert_text(root)
            if text is not None:
                print(text)
                return 0
            if time.monotonic() > end:
                return 1
            time.sleep(0.2)
    if command == "read":
        print("\n".join(lines_of(root)))
        return 0
    if command == "items":
        for node, _ in walk(root):
            if role(node) in ("menu item", "menu") and name(node):
                state = "enabled" if has(node, pyatspi.STATE_ENABLED) else "disabled"
                print(role(node), repr(name(node)), state)
        return 0
    if command == "dump":
        shown = [w for w in windows(root) if has(w, pyatspi.STATE_SHOWING)]
        active = [w for w in shown if has(w, pyatspi.STATE_ACTIVE)]
        for w in active or shown:
            print("\n".join(lines_of(w)))
        text = alert_text(root)
        if text is not None:
            print("message box:", text)
        return 0
    sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main(sys.argv[1:]))
