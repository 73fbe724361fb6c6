#!/usr/bin/env python3
"""Fills the Russian and Romanian translation files from the tables below.

Run after `lupdate` has added new source texts:
  lupdate -no-obsolete -locations none src -ts data/translations/veltan_ru.ts data/translations/veltan_ro.ts
  scripts/translations.py
"""
import html
import re
import sys
from pathlib import Path

# English source text -> (Russian, Romanian), one table per topic in scripts/texts/*.py; a text
# may appear in several tables only with the same translations.
TEXTS = {}
for table in sorted((Path(__file__).resolve().parent / "texts").glob("*.py")):
    namespace = {}
    exec(compile(table.read_text(encoding="utf-8"), str(table), "exec"), namespace)
    for source, value in namespace["TEXTS"].items():
        if source in TEXTS and TEXTS[source] != value:
            sys.exit(f"{table.name}: {source!r} is translated differently elsewhere")
        TEXTS[source] = value


def fill(path: Path, column: int) -> list:
    text = path.read_text(encoding="utf-8")
    missing = []

    def replace(match):
        source = html.unescape(match.group(1))
        if source not in TEXTS:
            missing.append(source)
            return match.group(0)
        value = TEXTS[source][column]
        if isinstance(value, list):  # plural forms of a "%n" text
            forms = "".join(f"\n            <numerusform>{html.escape(v, quote=False)}</numerusform>"
                            for v in value)
            return (f"<source>{match.group(1)}</source>\n        <translation>{forms}"
                    "\n        </translation>")
        translated = html.escape(value, quote=False)
        return f"<source>{match.group(1)}</source>\n        <translation>{translated}</translation>"

    text = re.sub(r"<source>(.*?)</source>\s*<translation[^>]*>.*?</translation>", replace, text,
                  flags=re.S)
    # The classes live in namespace veltan: their tr() context carries it. Qt's own contexts
    # (the standard buttons' "QPlatformTheme") stay as they are.
    text = re.sub(r"<name>(?!veltan::|QPlatformTheme)(\w+)</name>", r"<name>veltan::\1</name>",
                  text)
    path.write_text(text, encoding="utf-8")
    return missing


root = Path(__file__).resolve().parent.parent / "data" / "translations"
missing = fill(root / "veltan_ru.ts", 0) + fill(root / "veltan_ro.ts", 1)
if missing:
    print("untranslated:", *sorted(set(missing)), sep="\n  ")
    sys.exit(1)
