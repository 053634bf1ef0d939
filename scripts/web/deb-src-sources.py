#!/usr/bin/env python3
"""Writes, on standard output, a deb822 sources file with a `deb-src` entry
for every enabled `deb` entry of the machine's apt sources.

Reads the one-line files (sources.list, sources.list.d/*.list) and the deb822
files (sources.list.d/*.sources) under the apt etc directory given as the first
argument (default /etc/apt).  Only reads; the machine's files are not changed.
"""
import glob
import os
import sys

# One-line options and the deb822 fields they stand for.
OPTION_FIELDS = {
    "arch": "Architectures", "lang": "Languages", "target": "Targets",
    "pdiffs": "PDiffs", "by-hash": "By-Hash", "allow-insecure": "Allow-Insecure",
    "allow-weak": "Allow-Weak", "allow-downgrade-to-insecure": "Allow-Downgrade-To-Insecure",
    "trusted": "Trusted", "signed-by": "Signed-By", "check-valid-until": "Check-Valid-Until",
    "valid-until-min": "Valid-Until-Min", "valid-until-max": "Valid-Until-Max",
    "check-date": "Check-Date", "date-max-future": "Date-Max-Future",
    "inrelease-path": "InRelease-Path", "snapshot": "Snapshot",
}
# Fields that only concern binary packages.
DROP_FIELDS = {"types", "architectures", "enabled"}


def one_line(path):
    entries = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] != "deb":
                continue
            words = words[1:]
            fields = {}
            if words and words[0].startswith("["):
                opts = []
                while words:
                    w = words.pop(0)
                    opts.append(w)
                    if w.endswith("]"):
                        break
                for opt in " ".join(opts).strip("[] ").split():
                    if "=" not in opt:
                        continue
                    key, value = opt.split("=", 1)
                    key = key.rstrip("+-")
                    field = OPTION_FIELDS.get(key)
                    if field and field.lower() not in DROP_FIELDS:
                        fields[field] = value.replace(",", " ")
            if len(words) < 2:
                continue
            uri, suite, comps = words[0], words[1], words[2:]
            entry = [("URIs", uri), ("Suites", suite)]
            if comps:
                entry.append(("Components", " ".join(comps)))
            entry += sorted(fields.items())
            entries.append(entry)
    return entries


def deb822(path):
    entries = []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for stanza in text.split("\n\n"):
        fields = []  # (name, value lines), continuation lines kept as they are
        for raw in stanza.splitlines():
            if raw.startswith("#") or not raw.strip():
                continue
            if raw[0] in " \t" and fields:
                fields[-1][1].append(raw)
                continue
            if ":" not in raw:
                continue
            name, value = raw.split(":", 1)
            fields.append((name.strip(), [value.strip()]))
        info = {name.lower(): lines for name, lines in fields}
        if not info:
            continue
        if "deb" not in " ".join(info.get("types", [""])).split():
            continue
        if " ".join(info.get("enabled", ["yes"])).strip().lower() == "no":
            continue
        entry = []
        for name, lines in fields:
            if name.lower() in DROP_FIELDS:
                continue
            entry.append((name, "\n".join(lines)))
        entries.append(entry)
    return entries


def main():
    etc = sys.argv[1] if len(sys.argv) > 1 else "/etc/apt"
    entries = []
    main_list = os.path.join(etc, "sources.list")
    if os.path.isfile(main_list):
        entries += one_line(main_list)
    for path in sorted(glob.glob(os.path.join(etc, "sources.list.d", "*"))):
        if path.endswith(".list"):
            entries += one_line(path)
        elif path.endswith(".sources"):
            entries += deb822(path)
    if not entries:
        sys.exit("no enabled deb entries found under " + etc)
    out = []
    for entry in entries:
        out.append("Types: deb-src\n" + "".join(f"{n}: {v}\n" for n, v in entry))
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
