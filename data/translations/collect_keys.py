#!/usr/bin/env python3
"""Writes keys.txt: every text the navigator passes through its lookup.

The keys are the double-quoted texts with Chinese characters found in the documents and
sources given on the command line (trimmed, as the lookup trims them; C escapes "\\\\" read
as one backslash), minus the texts in not_keys.txt (font names, replacement words), plus
the console's own texts in extra_keys.txt. Order: first appearance, extras last.

    python3 collect_keys.py DOC_OR_SOURCE... > keys.txt
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
CJK = re.compile(r"[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")
SOURCE_QUOTED = re.compile(r'"((?:[^"\\\n]|\\.)*)"')  # C strings: escapes count
DOC_QUOTED = re.compile(r'"([^"\n]*)"')


def read_list(name):
    path = HERE / name
    return [line.rstrip("\n") for line in path.read_text(encoding="utf-8").splitlines() if line.strip()]


def main(paths):
    excluded = set(read_list("not_keys.txt"))
    keys = []
    for path in paths:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        is_source = path.endswith((".cpp", ".h"))
        for raw in (SOURCE_QUOTED if is_source else DOC_QUOTED).findall(text):
            value = raw.replace("\\\\", "\\") if is_source else raw
            key = value.strip(" \t")
            if CJK.search(key) and key not in excluded and key not in keys:
                keys.append(key)
    for key in read_list("extra_keys.txt"):
        if key not in keys:
            keys.append(key)
    sys.stdout.write("".join(k + "\n" for k in keys))


if __name__ == "__main__":
    main(sys.argv[1:])
