"""Writes a zip the same, byte for byte, from the same files: entries in name order, each
with one fixed time and plain permissions, deflated. Learning-system packages are made with it
(scorm_package.py, cmi5-package.py), so a package can be checked against the build that made it.
"""

import os
import tempfile
import zipfile

# The earliest time a zip can hold; any fixed one would do.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def write_zip(out_path, entries):
    """entries: {name in the zip: bytes}. Written beside out_path, then moved over it, so a
    failed run leaves no half package."""
    folder = os.path.dirname(os.path.abspath(out_path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".package-", suffix=".zip", dir=folder)
    try:
        with os.fdopen(fd, "wb") as raw, zipfile.ZipFile(raw, "w") as zf:
            for name in sorted(entries):
                info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
                info.compress_type = zipfile.ZIP_DEFLATED
                info.create_system = 3  # Unix, so the permissions below are read
                info.external_attr = 0o644 << 16
                zf.writestr(info, entries[name], compresslevel=9)
        os.chmod(tmp, 0o644)  # mkstemp's file is the owner's alone
        os.replace(tmp, out_path)
    except BaseException:
        os.unlink(tmp)
        raise


def page_files(www):
    """The page folder's files, as zip names (forward slashes), in order."""
    names = []
    for folder, dirs, files in os.walk(www):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(folder, f)
            names.append(os.path.relpath(path, www).replace(os.sep, "/"))
    return sorted(names)
