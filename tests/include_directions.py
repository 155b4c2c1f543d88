#!/usr/bin/env python3
"""Fails on an #include that runs the wrong way between the program's folders.

The core (data/, model/, documents/) knows no screens and no program; records do not
reach into the data layer; the screens' framework knows no screen; only the program
itself includes the program (app/). Tests and benchmarks may include what they test.

Usage: include_directions.py SOURCE_DIR
"""
import os
import re
import sys

# (the including folder, the included folder, why not); a folder is a path prefix.
# A rule with an empty "except" list holds for every file in the including folder.
RULES = [
    {"from": ("data/", "model/", "documents/"), "to": ("ui/", "app/"),
     "why": "the core links no widgets and knows no screen"},
    {"from": ("model/",), "to": ("data/",),
     "why": "records and list models do not reach into the data layer"},
    {"from": ("ui/framework/",), "to": ("ui/",), "except_to": ("ui/framework/",),
     "why": "the framework every screen is built from includes no screen folder"},
    {"from": ("data/", "model/", "documents/", "ui/", "tools/"), "to": ("app/",),
     "why": "only the program's start and main window include the program"},
]


SCANNED = ("data/", "model/", "documents/", "ui/", "app/", "tools/")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def broken_rule(source, included):
    """The rule an include from source to included breaks, or None."""
    for rule in RULES:
        if not source.startswith(rule["from"]) or not included.startswith(rule["to"]):
            continue
        if included.startswith(rule.get("except_to", ())):
            continue
        return rule
    return None


# The rules on cases that must and must not pass, so that a slip in the table shows.
CASES = [
    ("data/HotelBackup.cpp", "ui/framework/InfoDialogFrm.h", True),
    ("documents/PDFUtils.cpp", "app/MainFrm.h", True),
    ("model/GuestDSClasses.cpp", "data/FrameManagerClasses.h", True),
    ("ui/framework/ListSectionFrm.cpp", "ui/guests/GuestEditFrm.h", True),
    ("ui/settings/OptionFrm.cpp", "app/MainFrm.h", True),
    ("tools/CliCheck.cpp", "app/MainFrm.h", True),
    ("data/FrameManagerClasses.cpp", "model/GuestDSClasses.h", False),
    ("ui/framework/ListSectionFrm.cpp", "ui/framework/GridUtils.h", False),
    ("ui/guests/GuestEditFrm.cpp", "ui/settings/LookupUtils.h", False),
    ("app/MainFrm.cpp", "app/RibbonBar.h", False),
    ("app/MainFrm.cpp", "ui/chart/RoomSearchCenterSectionFrm.h", False),
    ("tools/CliCheck.cpp", "data/DatabaseCheck.h", False),
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    failures = []
    for source, included, broken in CASES:
        if (broken_rule(source, included) is not None) != broken:
            failures.append(f"rule table: {source} -> {included} should {'fail' if broken else 'pass'}")

    for top in SCANNED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                source = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    rule = broken_rule(source, included)
                    if rule is None:
                        continue
                    failures.append(f"{source} includes {included}: {rule['why']}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
