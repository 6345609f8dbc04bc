"""The browser build as a SCORM 1.2 package: every file of the build's page folder and an
imsmanifest.xml naming them, one organization with one item, whose resource is the page (a
SCO). `check` reads a package back as a learning system would and says what is wrong with it.

Usage: scorm_package.py WWW_FOLDER OUT.zip      writes the package
       scorm_package.py --check PACKAGE.zip     exit 1 and a line per problem when it is wrong

The package holds no schema files (.xsd): they are IMS's and ADL's documents, not ours to
copy, and learning systems read a manifest without them.
"""

import os
import sys
import xml.etree.ElementTree as ET
import zipfile
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from package_zip import page_files, write_zip  # noqa: E402

MANIFEST = "imsmanifest.xml"
LAUNCH = "index.html"
TITLE = "Grinder Safety"
CP = "http://www.imsproject.org/xsd/imscp_rootv1p1p2"
ADLCP = "http://www.adlnet.org/xsd/adlcp_rootv1p2"


def manifest(files):
    lines = "".join("      <file href=%s/>\n" % quoteattr(f) for f in files)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<manifest identifier="grinder-safety" version="1.0"\n'
        '    xmlns="%s"\n'
        '    xmlns:adlcp="%s">\n'
        "  <metadata>\n"
        "    <schema>ADL SCORM</schema>\n"
        "    <schemaversion>1.2</schemaversion>\n"
        "  </metadata>\n"
        '  <organizations default="grinder-safety-course">\n'
        '    <organization identifier="grinder-safety-course">\n'
        "      <title>%s</title>\n"
        '      <item identifier="grinder-safety-training" identifierref="grinder-safety-page"'
        ' isvisible="true">\n'
        "        <title>%s</title>\n"
        "      </item>\n"
        "    </organization>\n"
        "  </organizations>\n"
        "  <resources>\n"
        '    <resource identifier="grinder-safety-page" type="webcontent"'
        ' adlcp:scormtype="sco" href=%s>\n'
        "%s"
        "    </resource>\n"
        "  </resources>\n"
        "</manifest>\n" % (CP, ADLCP, escape(TITLE), escape(TITLE), quoteattr(LAUNCH), lines)
    ).encode("utf-8")


def build(www, out_path):
    files = page_files(www)
    if LAUNCH not in files:
        raise SystemExit("scorm package: %s has no %s; build the page first (make web)"
                         % (www, LAUNCH))
    if MANIFEST in files:
        raise SystemExit("scorm package: %s already holds an %s" % (www, MANIFEST))
    entries = {MANIFEST: manifest(files)}
    for f in files:
        with open(os.path.join(www, f), "rb") as fh:
            entries[f] = fh.read()
    write_zip(out_path, entries)


def check(zip_path):
    """The package's problems, as lines; none when a learning system can take it."""
    try:
        with zipfile.ZipFile(zip_path) as zf:
            names = set(zf.namelist())
            if MANIFEST not in names:
                return ["no %s at the top of the package" % MANIFEST]
            text = zf.read(MANIFEST)
    except (OSError, zipfile.BadZipFile) as e:
        return ["not a readable zip: %s" % e]
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        return ["%s is not well-formed XML: %s" % (MANIFEST, e)]
    problems = []
    q = lambda tag: "{%s}%s" % (CP, tag)  # noqa: E731
    if root.tag != q("manifest"):
        problems.append("the root is %s, not an IMS content package manifest" % root.tag)
    if root.findtext("%s/%s" % (q("metadata"), q("schemaversion"))) != "1.2":
        problems.append("the schema version is not 1.2")
    orgs = root.findall("%s/%s" % (q("organizations"), q("organization")))
    resources = root.findall("%s/%s" % (q("resources"), q("resource")))
    if len(orgs) != 1:
        problems.append("%d organizations, not one" % len(orgs))
    scos = [r for r in resources if r.get("{%s}scormtype" % ADLCP) == "sco"]
    if len(resources) != 1 or len(scos) != 1:
        problems.append("%d resources, %d of them SCOs; one SCO is wanted"
                        % (len(resources), len(scos)))
    if orgs:
        items = orgs[0].findall(q("item"))
        refs = [i.get("identifierref") for i in items]
        ids = [r.get("identifier") for r in resources]
        if len(items) != 1 or refs[0] not in ids:
            problems.append("the organization's item does not name the resource")
        default = root.find(q("organizations")).get("default")
        if default != orgs[0].get("identifier"):
            problems.append("the default organization %r is not the one there" % default)
    listed = set()
    for r in resources:
        href = r.get("href")
        if href not in names:
            problems.append("the launch page %r is not in the package" % href)
        for f in r.findall(q("file")):
            listed.add(f.get("href"))
    for name in sorted(names - listed - {MANIFEST}):
        problems.append("%s is in the package but not in the manifest" % name)
    for name in sorted(listed - names):
        problems.append("the manifest lists %s, which is not in the package" % name)
    return problems


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        problems = check(argv[2])
        for p in problems:
            print("scorm package: %s: %s" % (argv[2], p))
        return 1 if problems else 0
    if len(argv) == 3:
        build(argv[1], argv[2])
        print("scorm package: wrote %s" % argv[2])
        return 0
    print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
