#!/usr/bin/env python3
"""The generators refuse data that would give a wrong or incomplete set.

Both generators (the message sets, and the QML face with its C++ table) read
en.json through the one loader, so they refuse a broken English file alike."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.environ["L10N_GENERATOR"]
TEXTS_GENERATOR = os.environ["L10N_TEXTS_GENERATOR"]
DATA = os.environ["L10N_DATA"]
LANGUAGES = "ar,de,en,es,fr,it,ja,pt,ru,zh"


class DataTest(unittest.TestCase):
    """A copy of the real data to break, and the generators to run over it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.data = os.path.join(self.dir, "data")
        self.out = os.path.join(self.dir, "out")
        shutil.copytree(DATA, self.data)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def edit(self, code, change):
        path = os.path.join(self.data, f"{code}.json")
        with open(path, encoding="utf-8") as f:
            content = json.load(f)
        change(content)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(content, f, ensure_ascii=False)

    def run_generator(self, languages=LANGUAGES):
        return subprocess.run([sys.executable, GENERATOR, "--data", self.data, "--out", self.out,
                               "--languages", languages], capture_output=True, text=True)

    def assertRefused(self, *fragments):
        result = self.run_generator()
        self.assertEqual(result.returncode, 1, result.stderr)
        for fragment in fragments:
            self.assertIn(fragment, result.stderr)
        self.assertFalse(os.path.exists(self.out), "nothing may be written for bad data")

    def run_texts_generator(self):
        return subprocess.run([sys.executable, TEXTS_GENERATOR, "--data", self.data, "--out", self.out],
                              capture_output=True, text=True)


class Generator(DataTest):
    def test_the_real_data_generates_every_file(self):
        result = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        expected = {"app_localizations.h", "app_localizations.cpp", "product_settings.h"}
        for code in LANGUAGES.split(","):
            expected |= {f"app_localizations_{code}.h", f"app_localizations_{code}.cpp"}
        self.assertEqual(set(os.listdir(self.out)), expected)

    def test_unchanged_output_is_not_rewritten(self):
        self.assertEqual(self.run_generator().returncode, 0)
        path = os.path.join(self.out, "app_localizations_de.cpp")
        os.utime(path, (1, 1))
        self.assertEqual(self.run_generator().returncode, 0)
        self.assertEqual(os.stat(path).st_mtime, 1)

    def test_missing_key(self):
        self.edit("de", lambda d: d.pop("helpItem4"))
        self.assertRefused("de.json", "missing key \"helpItem4\"")

    def test_unknown_key(self):
        self.edit("fr", lambda d: d.update(helpItem7="Encore une aide."))
        self.assertRefused("fr.json", "unknown key \"helpItem7\"")

    def test_key_missing_from_english_is_unknown_everywhere_else(self):
        self.edit("en", lambda d: d.pop("duration"))
        self.assertRefused("ar.json", "unknown key \"duration\"", "zh.json")

    def test_renamed_placeholder(self):
        self.edit("ja", lambda d: d.update(favoritesTitle="サウンドスナップショット（{n}）"))
        self.assertRefused("ja.json", "\"favoritesTitle\": placeholders ['n'] do not match")

    def test_dropped_placeholder(self):
        self.edit("ru", lambda d: d.update(savedSnapshot="Снимок «{name}» сохранён"))
        self.assertRefused("ru.json", "\"savedSnapshot\"")

    def test_repeated_placeholder(self):
        self.edit("it", lambda d: d.update(secondsUnit="{seconds}s ({seconds})"))
        self.assertRefused("it.json", "\"secondsUnit\"")

    def test_placeholder_in_a_plain_text(self):
        self.edit("es", lambda d: d.update(explore="Explorar {name}"))
        self.assertRefused("es.json", "\"explore\"")

    def test_setting_placeholder_must_stay(self):
        self.edit("pt", lambda d: d.update(copyrightBody="Direitos de autor reservados."))
        self.assertRefused("pt.json", "\"copyrightBody\"")

    def test_english_text_must_use_what_it_declares(self):
        self.edit("en", lambda d: d.update(versionLine="Version"))
        self.assertRefused("en.json", "\"versionLine\"")

    def test_malformed_braces(self):
        self.edit("de", lambda d: d.update(secondsUnit="{seconds s"))
        self.assertRefused("de.json", "malformed placeholder")
        self.tearDown(); self.setUp()
        self.edit("de", lambda d: d.update(duration="Dauer}"))
        self.assertRefused("de.json", "unmatched")

    def test_empty_or_non_text_value(self):
        self.edit("ar", lambda d: d.update(close=""))
        self.assertRefused("ar.json", "\"close\" must be a non-empty string")
        self.tearDown(); self.setUp()
        self.edit("ar", lambda d: d.update(close=5))
        self.assertRefused("ar.json", "\"close\" must be a non-empty string")

    def test_names_that_cannot_be_accessors(self):
        for name in ("requires", "emit"):
            self.edit("en", lambda d: d.update({name: "x"}))
            self.assertRefused("en.json", f"\"{name}\" cannot name a message")
            self.tearDown(); self.setUp()

    def test_text_holding_u0000(self):
        self.edit("ru", lambda d: d.update(startRecording="Начать\u0000запись {seconds} с"))
        self.assertRefused("ru.json", "\"startRecording\" holds U+0000")

    def test_wrong_locale_tag(self):
        self.edit("zh", lambda d: d.update({"@@locale": "ja"}))
        self.assertRefused("zh.json", "\"@@locale\" must be \"zh\"")

    def test_declarations_only_in_english(self):
        self.edit("de", lambda d: d.update({"@favoritesTitle": {"placeholders": {"count": {"type": "int"}}}}))
        self.assertRefused("de.json", "belong in en.json")

    def test_bad_declarations(self):
        self.edit("en", lambda d: d.update({"@favoritesTitle": {"placeholders": {"count": {"type": "float"}}}}))
        self.assertRefused("en.json", "\"int\" or \"text\"")
        self.tearDown(); self.setUp()
        self.edit("en", lambda d: d.update({"@copyrightBody": {"placeholders": {"holder": {"setting": "nobody"}}}}))
        self.assertRefused("en.json", "unknown product setting \"nobody\"")
        self.tearDown(); self.setUp()
        self.edit("en", lambda d: d.update({"@nothing": {"placeholders": {}}}))
        self.assertRefused("en.json", "\"@nothing\" describes a key that does not exist")

    def test_duplicate_key(self):
        path = os.path.join(self.data, "fr.json")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace('"cancel": "Annuler",', '"cancel": "Annuler",\n  "cancel": "Annuler",', 1))
        self.assertRefused("fr.json", "duplicate key \"cancel\"")

    def test_missing_or_broken_file(self):
        os.remove(os.path.join(self.data, "it.json"))
        with open(os.path.join(self.data, "ru.json"), "w", encoding="utf-8") as f:
            f.write("{ not json")
        self.assertRefused("it.json: file is missing", "ru.json: not valid UTF-8 JSON")

    def test_every_problem_is_reported_at_once(self):
        self.edit("de", lambda d: d.pop("cancel"))
        self.edit("ja", lambda d: d.pop("close"))
        self.assertRefused("de.json: missing key \"cancel\"", "ja.json: missing key \"close\"")

    def test_literal_braces_and_escapes_reach_the_code(self):
        self.edit("en", lambda d: d.update(explore="Explore {{now}} \\ \"here\""))
        self.assertEqual(self.run_generator().returncode, 0)
        with open(os.path.join(self.out, "app_localizations_en.cpp"), encoding="utf-8") as f:
            self.assertIn('QStringLiteral("Explore {now} \\\\ \\"here\\"")', f.read())

    def test_texts_ending_in_a_backslash_or_holding_a_line_break_keep_the_declarations(self):
        self.edit("en", lambda d: d.update(explore="Explore \\", close="Close\nnow"))
        self.assertEqual(self.run_generator().returncode, 0)
        with open(os.path.join(self.out, "app_localizations.h"), encoding="utf-8") as f:
            lines = f.read().split("\n")
        for accessor in ("explore", "close"):
            declaration = f"    virtual QString {accessor}() const = 0;"
            self.assertIn(declaration, lines)
            comment = lines[lines.index(declaration) - 1]
            self.assertTrue(comment.startswith("    // en: ") and not comment.endswith("\\"), comment)



class TextsGenerator(DataTest):
    def test_the_face_names_every_key_in_the_order_of_english(self):
        result = self.run_texts_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.data, "en.json"), encoding="utf-8") as f:
            english = json.load(f)
        def takes_arguments(key):
            declared = english.get("@" + key, {}).get("placeholders", {})
            return any("type" in p for p in declared.values())
        keys = [k for k in english if not k.startswith("@")]
        plain = [k for k in keys if not takes_arguments(k)]
        composed = [k for k in keys if takes_arguments(k)]
        with open(os.path.join(self.out, "Texts.qml"), encoding="utf-8") as f:
            qml = f.read()
        with open(os.path.join(self.out, "text_source_table.inc"), encoding="utf-8") as f:
            table = f.read()
        properties = [line.split()[3].rstrip(":") for line in qml.split("\n")
                      if line.startswith("    readonly property string ")]
        functions = [line.split()[1].split("(")[0] for line in qml.split("\n")
                     if line.startswith("    function ") and not line.startswith("    function _")]
        self.assertIn("copyrightBody", plain, "a product setting is no argument")
        self.assertEqual(properties, plain)
        self.assertEqual(functions, composed)
        for key in plain + composed:
            self.assertIn(f"{{\"{key}\",", table)

    def test_a_broken_english_file_stops_both_generators_alike(self):
        breakages = [
            lambda d: d.update({"@favoritesTitle": {"placeholders": {"count": {"type": "float"}}}}),
            lambda d: d.update(versionLine="Version"),
            lambda d: d.update({"@nothing": {"placeholders": {}}}),
            lambda d: d.update({"requires": "x"}),
        ]
        for breakage in breakages:
            self.edit("en", breakage)
            texts = self.run_texts_generator()
            sets = self.run_generator()
            self.assertEqual(texts.returncode, 1, texts.stderr)
            self.assertEqual(sets.returncode, 1, sets.stderr)
            self.assertTrue(texts.stderr.strip())
            for line in texts.stderr.strip().split("\n"):
                self.assertIn(line, sets.stderr)
            self.assertFalse(os.path.exists(self.out), "nothing may be written for bad data")
            self.tearDown(); self.setUp()

    def test_a_duplicate_english_key_stops_the_face_too(self):
        path = os.path.join(self.data, "en.json")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace('"cancel": "Cancel",', '"cancel": "Cancel",\n  "cancel": "Cancel",', 1))
        result = self.run_texts_generator()
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("en.json: duplicate key \"cancel\"", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
