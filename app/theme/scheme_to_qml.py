#!/usr/bin/env python3
"""Turns the checked-in colour roles into the QML base type of the theme.

    scheme_to_qml.py SCHEME.json OUT.qml

Every role becomes a colour property that animates to a new value over the
theme's transition time. QML reads a member named "on" + capital as a signal
handler, so the content roles onPrimary, onSurface, ... are named
contentOnPrimary, contentOnSurface, ... in QML. The output is rewritten only
when it changes.
"""

import json
import re
import sys

ROLE = re.compile(r"[a-z][A-Za-z]*\Z")
ARGB = re.compile(r"#[0-9A-Fa-f]{8}\Z")
TRANSITION_MS = 200


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        scheme = json.load(f)
    roles = scheme.get("roles")
    if not isinstance(roles, dict) or not roles:
        sys.exit(f"{source}: no colour roles")
    lines = [
        f"// Generated from app/theme/dark_scheme.json by app/theme/scheme_to_qml.py"
        f" (seed {scheme.get('seed')}).",
        "// Edit the generator's input, not this file.",
        "import QtQuick",
        "",
        "QtObject {",
        f"    readonly property int transitionDuration: {TRANSITION_MS}",
    ]
    for name, value in roles.items():
        if not ROLE.match(name) or not isinstance(value, str) or not ARGB.match(value):
            sys.exit(f"{source}: bad role {name!r}: {value!r}")
        if name.startswith("on") and name[2:3].isupper():
            name = "contentOn" + name[2:]
        lines.append(f'    property color {name}: "{value}"')
        lines.append(f"    Behavior on {name} {{ ColorAnimation {{ duration: {TRANSITION_MS} }} }}")
    lines.append("}")
    content = "\n".join(lines) + "\n"
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(target, "w", encoding="utf-8") as f:
        f.write(content)


if __name__ == "__main__":
    main()
