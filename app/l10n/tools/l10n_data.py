"""Reads the translation data files: the one loader of the text generators.

DIR/<code>.json holds one language's texts, DIR/product.json the product
values that texts may embed; the format is described in app/l10n/README.md.
English is the reference: it alone declares the keys' placeholders, and every
other language must have exactly its keys and, per key, exactly its
placeholders. Every problem found is collected with the file it is in, so a
generator can report them all at once and stop the build.
"""

import json
import os
import re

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
    # Members of the generated classes themselves: the message set's
    # (C++) and the QML face's.
    "delegate", "supportedLanguageCodes", "supportedLocales", "rightToLeft",
}
# The kinds of argument a placeholder can declare.
ARGUMENT_KINDS = ("int", "text")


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
            elif entry.get("type") in ARGUMENT_KINDS:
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


def read_english(data_dir, errors):
    """Reads product.json and en.json: the product values, the keys in file
    order with their arguments and settings, and the English texts. None when
    en.json cannot be read; other problems are in `errors`."""
    product = read_product(data_dir, errors)
    reference = read_reference(os.path.join(data_dir, f"{REFERENCE}.json"), product, errors)
    if reference is None:
        return None
    keys, english = reference
    return product, keys, english


def read_data(data_dir, languages, errors):
    """Reads English and every other language of `languages`, each checked
    against English: the product values, the keys and the texts of each
    language by code. None when en.json cannot be read."""
    if REFERENCE not in languages:
        errors.add("--languages", f"must include the reference language \"{REFERENCE}\"")
        return None
    english = read_english(data_dir, errors)
    if english is None:
        return None
    product, keys, english_texts = english
    all_texts = {REFERENCE: english_texts}
    for code in languages:
        if code == REFERENCE:
            continue
        path = os.path.join(data_dir, f"{code}.json")
        messages = read_language(path, code, errors)
        if messages is not None:
            check_language(path, messages[0], keys, errors)
            all_texts[code] = messages[0]
    return product, keys, all_texts


def write_if_changed(path, content):
    """Writes `content` unless the file already holds it, so that an unchanged
    output keeps its time stamp and nothing that depends on it rebuilds."""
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
