#!/usr/bin/env python3
"""Generates the QML face of the translated texts from the English data file.

    generate_texts.py --data DIR --out DIR

Reads DIR/en.json (and DIR/product.json) through l10n_data.py, the loader
the message sets are generated with, and writes OUT/Texts.qml, the singleton
whose properties and functions name the message keys, and
OUT/text_source_table.inc, the C++ table through which TextSource reaches the
accessor of each key. Any problem with the data is reported on stderr and
the exit status is 1. Files are rewritten only when their content changes.
"""

import argparse
import os
import sys

from l10n_data import Errors, read_english, write_if_changed

BANNER = "// Generated from app/l10n/data/en.json by app/l10n/tools/generate_texts.py."
ARGUMENT_CONVERSIONS = {"int": "toLongLong()", "text": "toString()"}


def qml_file(keys):
    lines = [
        BANNER,
        "pragma Singleton",
        "import QtQuick",
        "import Murmel",
        "",
        "// The interface texts in the program's current language, by key; the",
        "// language is TextSource's. Every binding that reads a text, or calls one",
        "// of the functions for texts with arguments, follows a switch at once.",
        "QtObject {",
        "    // Whether the language is written right to left; popups and the root",
        "    // view mirror their layout by it.",
        "    readonly property bool rightToLeft: TextSource.rightToLeft",
        "    readonly property var _plain: TextSource.plainTexts",
        "",
    ]
    for key, entry in keys.items():
        if not entry["arguments"]:
            lines.append(f"    readonly property string {key}: _plain.{key}")
    lines.append("")
    for key, entry in keys.items():
        names = ", ".join(n for n, _ in entry["arguments"])
        if names:
            lines.append(f"    function {key}({names}) {{")
            lines.append(f"        return _compose(\"{key}\", [{names}])")
            lines.append("    }")
    lines += [
        "",
        "    // Reading `_plain` ties a binding that calls one of the functions above",
        "    // to the language, as reading a property does.",
        "    function _compose(key, args) {",
        "        return _plain ? TextSource.compose(key, args) : \"\"",
        "    }",
        "}",
    ]
    return "\n".join(lines) + "\n"


def cxx_table(keys):
    lines = [BANNER, "// clang-format off", "const PlainEntry plainEntries[] = {"]
    for key, entry in keys.items():
        if not entry["arguments"]:
            lines.append(f"    {{\"{key}\", &AppLocalizations::{key}}},")
    lines.append("};")
    lines.append("const ComposedEntry composedEntries[] = {")
    for key, entry in keys.items():
        args = entry["arguments"]
        if args:
            call = ", ".join(f"a.value({i}).{ARGUMENT_CONVERSIONS[t]}" for i, (_, t) in enumerate(args))
            lines.append(f"    {{\"{key}\", {len(args)}, [](const AppLocalizations& t, const QVariantList& a) "
                         f"{{ return t.{key}({call}); }}}},")
    lines.append("};")
    lines.append("// clang-format on")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Generates the QML face of the translated texts.")
    parser.add_argument("--data", required=True, help="folder with en.json and product.json")
    parser.add_argument("--out", required=True, help="folder that receives Texts.qml and the table")
    args = parser.parse_args()
    errors = Errors()
    english = read_english(args.data, errors)
    for message in errors.messages:
        print(f"l10n: {message}", file=sys.stderr)
    if errors.messages:
        return 1
    _, keys, _ = english
    os.makedirs(args.out, exist_ok=True)
    write_if_changed(os.path.join(args.out, "Texts.qml"), qml_file(keys))
    write_if_changed(os.path.join(args.out, "text_source_table.inc"), cxx_table(keys))
    return 0


if __name__ == "__main__":
    sys.exit(main())
