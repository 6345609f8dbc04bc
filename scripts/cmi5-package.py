#!/usr/bin/env python3
"""The browser build as a cmi5 assignable unit: a zip with cmi5.xml (the course structure:
one course, one AU that opens index.html in a window of its own and counts as done once
passed) and the page's files at its root, for a trainer to upload to a learning system.
No mastery score: the game passes on a safe loadout, not on a score.

Usage: cmi5-package.py WWW_FOLDER OUT.zip [BASE]
BASE is the address the ids sit under (the game's xapi.base; default its reserved one)."""

import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_zip import page_files, write_zip  # noqa: E402

DEFAULT_BASE = "https://grinder-safety.example/xapi"
TITLE = "Grinder Safety"
DESCRIPTION = ("Safety training for the angle grinder: choose the protective gear, the disc, "
               "the speed and the grip, then grind. Passed on the first safe loadout.")


def course_structure(base):
    def lang(text):
        return '<langstring lang="en-US">%s</langstring>' % escape(text)
    return """<?xml version="1.0" encoding="UTF-8"?>
<courseStructure xmlns="https://w3id.org/xapi/profiles/cmi5/v1/CourseStructure.xsd">
  <course id=%s>
    <title>%s</title>
    <description>%s</description>
  </course>
  <au id=%s moveOn="Passed" launchMethod="OwnWindow">
    <title>%s</title>
    <description>%s</description>
    <url>index.html</url>
  </au>
</courseStructure>
""" % (quoteattr(base + "/courses/grinder-safety"), lang(TITLE), lang(DESCRIPTION),
       quoteattr(base + "/aus/grinder-safety"), lang(TITLE), lang(DESCRIPTION))


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    www, out = argv[1], argv[2]
    base = (argv[3] if len(argv) == 4 and argv[3] else DEFAULT_BASE).rstrip("/")
    if not (base.startswith("https://") or base.startswith("http://")) or any(
            c in base for c in "?#\"'<>& \t\n"):
        sys.stderr.write("cmi5-package: the base %r is not a plain http(s) address\n" % base)
        return 2
    entries = {"cmi5.xml": course_structure(base).encode("utf-8")}
    names = page_files(www) if os.path.isdir(www) else []
    if "index.html" not in names:
        sys.stderr.write("cmi5-package: %s has no index.html (make web first)\n" % www)
        return 1
    if "cmi5.xml" in names:
        sys.stderr.write("cmi5-package: %s already holds a cmi5.xml\n" % www)
        return 1
    for name in names:
        with open(os.path.join(www, name), "rb") as f:
            entries[name] = f.read()
    write_zip(out, entries)
    print("cmi5-package: wrote %s" % out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
