#!/usr/bin/env python3
"""Generates the QML face of the translated texts from the English data file.

    generate_texts.py EN.json OUT_DIR

Writes OUT_DIR/Texts.qml, the singleton whose properties and functions name
the message keys, and OUT_DIR/text_catalog_table.inc, the C++ table that
TextCatalog uses to reach the accessor of each key. Files are rewritten only
when their content changes.
"""

import json
import os
import sys

ARGUMENT_CONVERSIONS = {"int": "toLongLong()", "text": "toString()"}


def read_keys(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    keys = {}
    for key, value in data.items():
        if key.startswith("@"):
            continue
        placeholders = data.get("@" + key, {}).get("placeholders", {})
        keys[key] = [(name, details["type"]) for name, details in placeholders.items()
                     if "type" in details]
    return keys


def qml_file(keys):
    lines = [
        "// Generated from app/l10n/data/en.json by app/module/tools/generate_texts.py.",
        "pragma Singleton",
        "import QtQuick",
        "import Murmel",
        "",
        "// The interface texts in the active language. Set `language` to a language",
        "// code (\"de\"); every binding that reads a text, or calls one of the",
        "// functions for texts with arguments, follows a switch at once.",
        "QtObject {",
        "    // The active language code; an unsupported one shows English.",
        "    property string language: \"en\"",
        "    // Whether the language is written right to left; popups and the root",
        "    // view mirror their layout by it.",
        "    readonly property bool rightToLeft: TextCatalog.isRightToLeft(language)",
        "    readonly property var _plain: TextCatalog.plainTexts(language)",
        "",
    ]
    for key, args in keys.items():
        if not args:
            lines.append(f"    readonly property string {key}: _plain.{key}")
    lines.append("")
    for key, args in keys.items():
        if args:
            names = ", ".join(n for n, _ in args)
            lines.append(f"    function {key}({names}) {{")
            lines.append(f"        return TextCatalog.compose(language, \"{key}\", [{names}])")
            lines.append("    }")
    lines.append("}")
    return "\n".join(lines) + "\n"


def cxx_table(keys):
    lines = ["// Generated from app/l10n/data/en.json by app/module/tools/generate_texts.py.",
             "// clang-format off"]
    lines.append("const PlainEntry plainEntries[] = {")
    for key, args in keys.items():
        if not args:
            lines.append(f"    {{\"{key}\", &AppLocalizations::{key}}},")
    lines.append("};")
    lines.append("const ComposedEntry composedEntries[] = {")
    for key, args in keys.items():
        if args:
            call = ", ".join(f"a.value({i}).{ARGUMENT_CONVERSIONS[t]}" for i, (_, t) in enumerate(args))
            lines.append(f"    {{\"{key}\", {len(args)}, [](const AppLocalizations& t, const QVariantList& a) "
                         f"{{ return t.{key}({call}); }}}},")
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    source, out_dir = sys.argv[1], sys.argv[2]
    keys = read_keys(source)
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "Texts.qml"), qml_file(keys))
    write_if_changed(os.path.join(out_dir, "text_catalog_table.inc"), cxx_table(keys))


if __name__ == "__main__":
    main()
