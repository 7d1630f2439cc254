#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The translations keep up with the sources.

Usage: check_translations.py SOURCE_DIR LUPDATE LANGUAGE... -- LUPDATE_OPTION... -- FOLDER...

For each language, lupdate brings a copy of translations/zelvary_LANGUAGE.ts up to date with
the sources: a text left untranslated (new or unfinished) or one the sources no longer have
(obsolete, vanished) fails. Then every Russian string literal in the sources must be a source
text of the English file: a text the player sees that is not marked for translation, or that
lupdate does not find where it is marked, fails too.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Russian literals that are not texts: the key a player presses (the Russian layout's letter).
NOT_TEXTS = {("windows/FieldKeys.cpp", "р"), ("windows/FieldKeys.cpp", "Р")}
CYRILLIC = re.compile("[\u0400-\u04ff]")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\", "?": "?"}


def literal_groups(text):
    """The string literals of C++ text, adjacent ones joined, with their line numbers."""
    groups, current, line, i, n = [], None, 1, 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
            continue
        if c == '"':
            j, value = i + 1, []
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    value.append(ESCAPES.get(text[j + 1], "\\" + text[j + 1]))
                    j += 2
                else:
                    value.append(text[j])
                    j += 1
            if current is None:
                current = ["", line]
            current[0] += "".join(value)
            i = j + 1
            continue
        if c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c == "\n":
            line += 1
        if not c.isspace() and current is not None:
            groups.append(tuple(current))
            current = None
        i += 1
    if current is not None:
        groups.append(tuple(current))
    return groups


def check_ts(path, language):
    faults = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type")
            forms = [f.text for f in translation.iter("numerusform")]
            if message.get("numerus") == "yes":
                empty = not forms or not all(forms)
            else:
                empty = not translation.text
            if kind in ("unfinished", "obsolete", "vanished") or empty:
                faults.append(f"{language}: {name}: {source!r} is {kind or 'empty'}")
    return faults


def main():
    args = sys.argv[1:]
    first = args.index("--")
    second = args.index("--", first + 1)
    source_dir, lupdate, languages = args[0], args[1], args[2:first]
    options, folders = args[first + 1 : second], args[second + 1 :]
    faults, english = [], set()
    with tempfile.TemporaryDirectory() as work:
        for language in languages:
            original = os.path.join(source_dir, "translations", f"zelvary_{language}.ts")
            copy = os.path.join(work, os.path.basename(original))
            shutil.copy(original, copy)
            extra = ["-target-language", language] + (["-pluralonly"] if language == "ru" else [])
            subprocess.run([lupdate, *options, *extra, *folders, "-ts", copy], cwd=source_dir,
                           check=True, stdout=subprocess.DEVNULL)
            faults += check_ts(copy, language)
            if language == "en":
                english = {m.findtext("source") for m in ET.parse(copy).getroot().iter("message")}
    for folder in folders:
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for file in sorted(files):
                if not file.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, file)
                relative = os.path.relpath(path, source_dir)
                with open(path, encoding="utf-8") as f:
                    for value, line in literal_groups(f.read()):
                        if (CYRILLIC.search(value) and value not in english
                                and (relative, value) not in NOT_TEXTS):
                            faults.append(f"{relative}:{line}: {value!r} is not translated")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
