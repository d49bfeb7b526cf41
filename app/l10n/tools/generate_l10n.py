#!/usr/bin/env python3
"""Generates the C++ message sets from the translation data files.

    generate_l10n.py --data DIR --out DIR --languages ar,de,en,...

The data files are read and checked by l10n_data.py (the format is
described in app/l10n/README.md). Any problem is reported on stderr and the
exit status is 1, so a bad data file stops the build. Output files are
rewritten only when their content changes, to keep rebuilds small.
"""

import argparse
import os
import re
import sys

from l10n_data import REFERENCE, Errors, read_data, write_if_changed

ARGUMENT_TYPES = {"int": "qint64", "text": "const QString&"}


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
    rows = "\n".join(f'    {{u"{c}", make<{class_name(c)}>}},' for c in languages)
    return f"""{BANNER}
#include "app/l10n/generated/app_localizations.h"

#include "app/l10n/locale_code.h"
{includes}

namespace {{

template <class Set>
std::unique_ptr<AppLocalizations> make()
{{
    return std::make_unique<Set>();
}}

// The supported languages in lookup order, each with the maker of its set.
struct Language {{
    QStringView code;
    std::unique_ptr<AppLocalizations> (*make)();
}};

const Language languages[] = {{
{rows}
}};

}} // namespace

const AppLocalizationsDelegate& AppLocalizations::delegate()
{{
    static const AppLocalizationsDelegate instance;
    return instance;
}}

const QStringList& AppLocalizations::supportedLanguageCodes()
{{
    static const QStringList codes = [] {{
        QStringList list;
        for (const Language& language : languages)
            list.append(language.code.toString());
        return list;
    }}();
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
    for (const Language& language : languages) {{
        if (language.code == languageCode)
            return language.make();
    }}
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


def generate(data_dir, out_dir, languages):
    errors = Errors()
    data = read_data(data_dir, languages, errors)
    if errors.messages:
        return errors.messages
    product, keys, all_texts = data
    english = all_texts[REFERENCE]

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
