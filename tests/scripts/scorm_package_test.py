"""The SCORM package writer and its check: a package made from a page folder lists every
file and passes; the same folder gives the same bytes; packages broken the ways a learning
system would refuse are each caught. With GS_WWW set (the browser build's page folder), the
real page is packaged and checked too.

Run: python3 tests/scripts/scorm_package_test.py (ctest does, in the web build)
"""

import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
import scorm_package  # noqa: E402
from package_zip import write_zip  # noqa: E402


def make_page(folder):
    files = {
        "index.html": b"<!doctype html><title>page</title>",
        "grinder-safety.js": b"var Module;",
        "grinder-safety.wasm": b"\0asm\1\0\0\0",
        "grinder-safety.data": os.urandom(4096),
        # A name that needs escaping in XML, in a folder.
        "extra/a & b's.txt": b"x",
    }
    for name, data in files.items():
        path = os.path.join(folder, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return sorted(files)


def entries_of(zip_path):
    with zipfile.ZipFile(zip_path) as zf:
        return {n: zf.read(n) for n in zf.namelist()}


class ScormPackage(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.www = os.path.join(self.tmp.name, "www")
        self.files = make_page(self.www)
        self.zip = os.path.join(self.tmp.name, "out", "package.zip")
        scorm_package.build(self.www, self.zip)

    def tearDown(self):
        self.tmp.cleanup()

    def test_every_file_is_in_the_package_and_listed(self):
        self.assertEqual(scorm_package.check(self.zip), [])
        with zipfile.ZipFile(self.zip) as zf:
            self.assertEqual(sorted(zf.namelist()), sorted(self.files + ["imsmanifest.xml"]))
            text = zf.read("imsmanifest.xml").decode("utf-8")
        self.assertIn('adlcp:scormtype="sco" href="index.html"', text)
        self.assertIn('<file href="extra/a &amp; b\'s.txt"/>', text)

    def test_the_same_folder_gives_the_same_bytes(self):
        again = os.path.join(self.tmp.name, "again.zip")
        os.utime(os.path.join(self.www, "index.html"), (1, 1))  # file times do not count
        scorm_package.build(self.www, again)
        with open(self.zip, "rb") as a, open(again, "rb") as b:
            self.assertEqual(a.read(), b.read())
        with zipfile.ZipFile(self.zip) as zf:
            self.assertEqual(zf.namelist(), sorted(zf.namelist()))

    def test_broken_packages_are_caught(self):
        good = entries_of(self.zip)
        manifest = good["imsmanifest.xml"].decode("utf-8")
        cases = [
            ("a file not listed", dict(good, **{"stray.js": b""}), "stray.js is in the package"),
            ("a listed file missing",
             {k: v for k, v in good.items() if k != "grinder-safety.wasm"},
             "lists grinder-safety.wasm"),
            ("no manifest", {k: v for k, v in good.items() if k != "imsmanifest.xml"},
             "no imsmanifest.xml"),
            ("not well-formed", dict(good, **{"imsmanifest.xml": manifest[:-20].encode()}),
             "not well-formed"),
            ("no SCO", dict(good, **{"imsmanifest.xml": manifest.replace(
                'adlcp:scormtype="sco"', 'adlcp:scormtype="asset"').encode()}), "one SCO"),
            ("another version", dict(good, **{"imsmanifest.xml": manifest.replace(
                "<schemaversion>1.2", "<schemaversion>1.3").encode()}), "not 1.2"),
            ("no launch page", {k: v for k, v in good.items() if k != "index.html"},
             "launch page 'index.html'"),
        ]
        for name, entries, want in cases:
            with self.subTest(name):
                path = os.path.join(self.tmp.name, "broken.zip")
                write_zip(path, entries)
                problems = scorm_package.check(path)
                self.assertTrue(any(want in p for p in problems), problems)

    def test_a_folder_without_the_page_makes_no_package(self):
        os.unlink(os.path.join(self.www, "index.html"))
        out = os.path.join(self.tmp.name, "none.zip")
        with self.assertRaises(SystemExit):
            scorm_package.build(self.www, out)
        self.assertFalse(os.path.exists(out))

    @unittest.skipUnless(os.environ.get("GS_WWW"), "GS_WWW names no page folder")
    def test_the_browser_builds_page(self):
        out = os.path.join(self.tmp.name, "real.zip")
        scorm_package.build(os.environ["GS_WWW"], out)
        self.assertEqual(scorm_package.check(out), [])
        names = zipfile.ZipFile(out).namelist()
        for name in ("index.html", "grinder-safety.js", "grinder-safety.wasm",
                     "grinder-safety.data"):
            self.assertIn(name, names)


if __name__ == "__main__":
    unittest.main()
