"""A zip written the same way every time: entries sorted by name, one fixed date, fixed
permissions, deflated. The same inputs give the same bytes, so a package can be checked and
cached. Shared by the learning-system packages (make cmi5-package)."""

import zipfile

# The earliest date a zip entry can carry: nothing of the build's clock gets in.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def write_zip(path, entries):
    """Writes `entries`, a list of (name in the zip, bytes), to `path`."""
    names = [name for name, _ in entries]
    if len(names) != len(set(names)):
        raise ValueError("a name is given twice")
    with zipfile.ZipFile(path, "w") as out:
        for name, data in sorted(entries, key=lambda e: e[0]):
            info = zipfile.ZipInfo(name, date_time=FIXED_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3  # unix, so the permissions above are read as such
            out.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
