#!/usr/bin/env python3
"""Writes keys.txt: every text the navigator passes through its lookup.

The keys are the double-quoted texts with Chinese characters found in the documents and
sources given on the command line (trimmed, as the lookup trims them; C escapes "\\\\" read
as one backslash), minus the texts in not_keys.txt (font names, replacement words), plus
the console's own texts in extra_keys.txt. A seed database (.json) given on the command line
adds the texts the navigator looks up from its data: names of the fixed tree records (ids
below 10000), every remark, and the object type names. Order: first appearance, extras last.

    python3 collect_keys.py DOC_OR_SOURCE... > keys.txt
"""
import json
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


def seed_keys(seed):
    """Texts of the seed database that are shown through the lookup."""
    # Records without a fixed id are numbered from 10000 on when seeded: their names are data
    # and shown as they are, in every language.
    for record in seed.get("tree", []):
        if record.get("id", 10000) < 10000 and record.get("name"):
            yield record["name"].strip(" \t")
        if record.get("remark"):
            yield record["remark"].strip(" \t")
    for record in seed.get("schemeObjects", []):
        if record.get("remark"):
            yield record["remark"].strip(" \t")
    for _, name in seed.get("types", []):
        yield name.strip(" \t")


def main(paths):
    excluded = set(read_list("not_keys.txt"))
    keys = []
    for path in paths:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        if path.endswith(".json"):
            for key in seed_keys(json.loads(text)):
                if CJK.search(key) and key not in excluded and key not in keys:
                    keys.append(key)
            continue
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
