#!/usr/bin/env python3
"""Generates the C++ message sets from the translation data files.

    generate_l10n.py --data DIR --out DIR --languages ar,de,en,...

DIR/<code>.json holds one language's texts, DIR/product.json the product
values that texts may embed; the format is described in app/l10n/README.md.
English is the reference: every other language must have exactly its keys
and, per key, exactly its placeholders. Any problem is reported on stderr
and the exit status is 1, so a bad data file stops the build. Output files
are rewritten only when their content changes, to keep rebuilds small.
"""

import argparse
import json
import os
import re
import sys

REFERENCE = "en"
IDENTIFIER = re.compile(r"[a-z][A-Za-z0-9]*\Z")
CXX_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char",
    "class", "const", "constexpr", "continue", "default", "delete", "do", "double", "else",
    "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "nullptr",
    "operator", "or", "private", "protected", "public", "register", "return", "short",
    "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw", "true",
    "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "while", "xor", "bitand", "bitor", "compl", "concept", "consteval", "constinit",
    "decltype", "requires",
    # Qt's keyword macros.
    "emit", "signals", "slots", "foreach", "forever",
    "delegate", "supportedLanguageCodes", "supportedLocales",
}
ARGUMENT_TYPES = {"int": "qint64", "text": "const QString&"}


class DataError(Exception):
    pass


class Errors:
    def __init__(self):
        self.messages = []

    def add(self, where, message):
        self.messages.append(f"{where}: {message}")


def load_json(path):
    def no_duplicates(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                raise DataError(f"duplicate key \"{key}\"")
            seen[key] = value
        return seen

    try:
        with open(path, encoding="utf-8") as f:
            value = json.load(f, object_pairs_hook=no_duplicates)
    except FileNotFoundError:
        raise DataError("file is missing")
    except (json.JSONDecodeError, UnicodeDecodeError) as e:
        raise DataError(f"not valid UTF-8 JSON: {e}")
    if not isinstance(value, dict):
        raise DataError("the top level must be a JSON object")
    return value


def split_pieces(text):
    """Splits a text into literal strings and ("arg", name) placeholders.

    "{name}" is a placeholder, "{{" and "}}" stand for literal braces; any
    other brace is an error."""
    pieces, literal, i = [], [], 0
    while i < len(text):
        c = text[i]
        if text.startswith("{{", i) or text.startswith("}}", i):
            literal.append(c)
            i += 2
        elif c == "{":
            end = text.find("}", i)
            name = text[i + 1:end] if end >= 0 else ""
            if not IDENTIFIER.match(name):
                raise DataError(f"malformed placeholder at offset {i} (use {{{{ and }}}} for literal braces)")
            if literal:
                pieces.append("".join(literal))
                literal = []
            pieces.append(("arg", name))
            i = end + 1
        elif c == "}":
            raise DataError(f"unmatched \"}}\" at offset {i}")
        else:
            literal.append(c)
            i += 1
    if literal:
        pieces.append("".join(literal))
    return pieces


def placeholder_names(pieces):
    return sorted(p[1] for p in pieces if isinstance(p, tuple))


def read_product(data_dir, errors):
    where = os.path.join(data_dir, "product.json")
    try:
        product = load_json(where)
    except DataError as e:
        errors.add(where, str(e))
        return {}
    for name, value in product.items():
        if not IDENTIFIER.match(name):
            errors.add(where, f"\"{name}\" is not a lower camel case name")
        if not isinstance(value, str) or not value:
            errors.add(where, f"\"{name}\" must be a non-empty string")
    return product


def read_reference(path, product, errors):
    """Reads English: the keys, their order and their placeholder declarations."""
    messages = read_language(path, REFERENCE, errors, allow_metadata=True)
    if messages is None:
        return None
    texts, metadata = messages
    keys = {}
    for key, pieces in texts.items():
        declared = metadata.pop(key, {}).get("placeholders", {})
        if not isinstance(declared, dict):
            errors.add(path, f"\"@{key}\": \"placeholders\" must be an object")
            continue
        arguments, settings = [], {}
        for name, entry in declared.items():
            if not IDENTIFIER.match(name) or name in CXX_KEYWORDS:
                errors.add(path, f"\"@{key}\": \"{name}\" cannot name an argument")
            elif not isinstance(entry, dict):
                errors.add(path, f"\"@{key}\": placeholder \"{name}\" must be an object")
            elif "setting" in entry:
                if entry["setting"] not in product:
                    errors.add(path, f"\"@{key}\": placeholder \"{name}\" names the unknown product setting \"{entry['setting']}\"")
                else:
                    settings[name] = product[entry["setting"]]
            elif entry.get("type") in ARGUMENT_TYPES:
                arguments.append((name, entry["type"]))
            else:
                errors.add(path, f"\"@{key}\": placeholder \"{name}\" needs \"type\" \"int\" or \"text\", or a \"setting\"")
        used = placeholder_names(pieces)
        if used != sorted(declared):
            errors.add(path, f"\"{key}\": the text uses {used or 'no placeholders'} but declares {sorted(declared) or 'none'}; each declared placeholder must appear exactly once")
        keys[key] = {"arguments": arguments, "settings": settings}
    for key in metadata:
        errors.add(path, f"\"@{key}\" describes a key that does not exist")
    return keys, texts


def read_language(path, code, errors, allow_metadata=False):
    try:
        raw = load_json(path)
    except DataError as e:
        errors.add(path, str(e))
        return None
    if raw.get("@@locale") != code:
        errors.add(path, f"\"@@locale\" must be \"{code}\"")
    texts, metadata = {}, {}
    for key, value in raw.items():
        if key == "@@locale":
            continue
        if key.startswith("@"):
            if not allow_metadata:
                errors.add(path, f"\"{key}\": placeholder declarations belong in {REFERENCE}.json only")
            elif not isinstance(value, dict):
                errors.add(path, f"\"{key}\" must be an object")
            else:
                metadata[key[1:]] = value
            continue
        if not IDENTIFIER.match(key) or key in CXX_KEYWORDS:
            errors.add(path, f"\"{key}\" cannot name a message")
            continue
        if not isinstance(value, str) or not value:
            errors.add(path, f"\"{key}\" must be a non-empty string")
            continue
        if "\0" in value:
            # The pieces of composed texts are zero-terminated literals.
            errors.add(path, f"\"{key}\" holds U+0000")
            continue
        try:
            texts[key] = split_pieces(value)
        except DataError as e:
            errors.add(path, f"\"{key}\": {e}")
    return texts, metadata


def check_language(path, texts, keys, errors):
    for key in keys:
        if key not in texts:
            errors.add(path, f"missing key \"{key}\"")
    for key, pieces in texts.items():
        if key not in keys:
            errors.add(path, f"unknown key \"{key}\" (not in {REFERENCE}.json)")
            continue
        expected = sorted([a for a, _ in keys[key]["arguments"]] + list(keys[key]["settings"]))
        used = placeholder_names(pieces)
        if used != expected:
            errors.add(path, f"\"{key}\": placeholders {used or 'none'} do not match {REFERENCE}.json's {expected or 'none'}")


def cxx_string(text):
    out = []
    for c in text:
        if c in "\\\"":
            out.append("\\" + c)
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append(f"\\{ord(c):03o}")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def class_name(code):
    return "AppLocalizations" + code[:1].upper() + code[1:]


def signature(key, entry):
    params = ", ".join(f"{ARGUMENT_TYPES[t]} {n}" for n, t in entry["arguments"])
    return f"QString {key}({params}) const"


def resolve(pieces, entry):
    """Replaces the setting placeholders by their values and merges literals."""
    merged = []
    for p in pieces:
        if isinstance(p, tuple) and p[1] in entry["settings"]:
            p = entry["settings"][p[1]]
        if isinstance(p, str) and merged and isinstance(merged[-1], str):
            merged[-1] += p
        else:
            merged.append(p)
    return merged


def body(pieces, entry):
    pieces = resolve(pieces, entry)
    if not entry["arguments"]:
        return f"return QStringLiteral({cxx_string(pieces[0])});"
    types = dict(entry["arguments"])
    parts = []
    for p in pieces:
        if isinstance(p, str):
            parts.append("u" + cxx_string(p))
        elif types[p[1]] == "int":
            parts.append(f"QString::number({p[1]})")
        else:
            parts.append(p[1])
    return "return l10nDetail::composeText({" + ", ".join(parts) + "});"


BANNER = "// Generated from app/l10n/data by app/l10n/tools/generate_l10n.py. Edit the data, not this file.\n"


def english_comment(pieces):
    # Quoted and escaped like a literal: a trailing backslash or a line break
    # in a text would otherwise swallow the declaration after the comment.
    return cxx_string("".join(p if isinstance(p, str) else "{" + p[1] + "}" for p in pieces))


def base_header(keys, english, languages):
    lines = [BANNER, "#pragma once\n",
             "#include <QList>", "#include <QLocale>", "#include <QString>", "#include <QStringList>",
             "#include <QStringView>", "", "#include <memory>", "",
             '#include "app/l10n/unsupported_locale_error.h"', "",
             "class AppLocalizationsDelegate;", "",
             "// The texts of the interface in one language. Sets are stateless and",
             "// immutable; every accessor that takes arguments builds a new text.",
             "class AppLocalizations {",
             "public:",
             "    virtual ~AppLocalizations() = default;", "",
             "    // The loader the localization scope asks for the active locale's set.",
             "    static const AppLocalizationsDelegate& delegate();",
             f"    // The {len(languages)} language codes with a set, in lookup order.",
             "    static const QStringList& supportedLanguageCodes();",
             "    // One locale per supported language code, in the same order.",
             "    static QList<QLocale> supportedLocales();", ""]
    for key, entry in keys.items():
        lines.append(f"    // en: {english_comment(english[key])}")
        lines.append(f"    virtual {signature(key, entry)} = 0;")
    lines += ["};", "",
              "// What the localization scope asks for the message set of the active locale.",
              "class AppLocalizationsDelegate {",
              "public:",
              "    // True exactly when the locale's language code has a set; country,",
              "    // script and variant play no part.",
              "    bool isSupported(const QLocale& locale) const noexcept;",
              "    // The set for the locale; throws UnsupportedLocaleError when isSupported is false.",
              "    std::unique_ptr<AppLocalizations> load(const QLocale& locale) const;",
              "    // The texts never change while the program runs.",
              "    bool shouldReload(const AppLocalizationsDelegate&) const noexcept { return false; }",
              "};", "",
              "// A new set for the locale's language code, compared exactly with the",
              "// supported codes. Throws UnsupportedLocaleError for any other language.",
              "std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale);",
              "// The same for a locale given as its language code and optional country code.",
              "std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView languageCode, QStringView countryCode = {});",
              ""]
    return "\n".join(lines)


def base_source(languages):
    includes = "\n".join(f'#include "app/l10n/generated/app_localizations_{c}.h"' for c in languages)
    codes = ", ".join(f'QStringLiteral("{c}")' for c in languages)
    branches = "\n".join(
        f'    if (languageCode == u"{c}")\n        return std::make_unique<{class_name(c)}>();' for c in languages)
    return f"""{BANNER}
#include "app/l10n/generated/app_localizations.h"

#include "app/l10n/locale_code.h"
{includes}

const AppLocalizationsDelegate& AppLocalizations::delegate()
{{
    static const AppLocalizationsDelegate instance;
    return instance;
}}

const QStringList& AppLocalizations::supportedLanguageCodes()
{{
    static const QStringList codes{{{codes}}};
    return codes;
}}

QList<QLocale> AppLocalizations::supportedLocales()
{{
    QList<QLocale> locales;
    for (const QString& code : supportedLanguageCodes())
        locales.append(QLocale(code));
    return locales;
}}

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) const noexcept
{{
    return AppLocalizations::supportedLanguageCodes().contains(l10nDetail::languageCode(locale));
}}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const QLocale& locale) const
{{
    return lookupAppLocalizations(locale);
}}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale)
{{
    return lookupAppLocalizations(l10nDetail::languageCode(locale), l10nDetail::countryCode(locale));
}}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView languageCode, QStringView countryCode)
{{
{branches}
    throw UnsupportedLocaleError(l10nDetail::localeText(languageCode, countryCode));
}}
"""


def language_header(code, keys):
    name = class_name(code)
    decls = "\n".join(f"    {signature(k, s)} override;" for k, s in keys.items())
    return f"""{BANNER}
#pragma once

#include "app/l10n/generated/app_localizations.h"

// The texts in the language with the code "{code}".
class {name} final : public AppLocalizations {{
public:
{decls}
}};
"""


def language_source(code, keys, texts):
    name = class_name(code)
    defs = []
    for key, entry in keys.items():
        defs.append(f"{signature(key, entry).replace(key + '(', name + '::' + key + '(', 1)}\n{{\n    {body(texts[key], entry)}\n}}\n")
    return f"""{BANNER}
#include "app/l10n/generated/app_localizations_{code}.h"

#include "app/l10n/compose_text.h"

""" + "\n".join(defs)


def product_header(product):
    funcs = "\n".join(f"inline QString {n}() {{ return QStringLiteral({cxx_string(v)}); }}" for n, v in product.items())
    return f"""{BANNER}
#pragma once

#include <QString>

// Product values that the information dialogs show beside the texts.
namespace ProductSettings {{
{funcs}
}}
"""


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def generate(data_dir, out_dir, languages):
    errors = Errors()
    if REFERENCE not in languages:
        errors.add("--languages", f"must include the reference language \"{REFERENCE}\"")
        return errors.messages
    product = read_product(data_dir, errors)
    reference_path = os.path.join(data_dir, f"{REFERENCE}.json")
    reference = read_reference(reference_path, product, errors)
    if reference is None:
        return errors.messages
    keys, english = reference
    all_texts = {REFERENCE: english}
    for code in languages:
        if code == REFERENCE:
            continue
        path = os.path.join(data_dir, f"{code}.json")
        messages = read_language(path, code, errors)
        if messages is not None:
            check_language(path, messages[0], keys, errors)
            all_texts[code] = messages[0]
    if errors.messages:
        return errors.messages

    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, "app_localizations.h"), base_header(keys, english, languages))
    write_if_changed(os.path.join(out_dir, "app_localizations.cpp"), base_source(languages))
    write_if_changed(os.path.join(out_dir, "product_settings.h"), product_header(product))
    for code in languages:
        write_if_changed(os.path.join(out_dir, f"app_localizations_{code}.h"), language_header(code, keys))
        write_if_changed(os.path.join(out_dir, f"app_localizations_{code}.cpp"), language_source(code, keys, all_texts[code]))
    return []


def main():
    parser = argparse.ArgumentParser(description="Generates the C++ message sets from the translation data.")
    parser.add_argument("--data", required=True, help="folder with <code>.json and product.json")
    parser.add_argument("--out", required=True, help="folder that receives the generated sources")
    parser.add_argument("--languages", required=True, help="comma-separated language codes, in lookup order")
    parser.add_argument("--stamp", help="file touched after a successful run")
    args = parser.parse_args()
    languages = [c for c in args.languages.split(",") if c]
    bad = [c for c in languages if not re.fullmatch(r"[a-z]{2,3}", c)]
    if bad or len(set(languages)) != len(languages):
        print(f"l10n: --languages: expected distinct lower-case language codes, got {args.languages}", file=sys.stderr)
        return 1
    problems = generate(args.data, args.out, languages)
    for p in problems:
        print(f"l10n: {p}", file=sys.stderr)
    if problems:
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("")
    return 0


if __name__ == "__main__":
    sys.exit(main())
