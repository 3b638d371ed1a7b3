#!/usr/bin/env python3
"""Makes the SCORM 1.2 package of the web page: a ZIP archive with
imsmanifest.xml at its root (src/platform/web/imsmanifest.xml.in, given the
page's title and the project's version), the page and the project's
LICENSE. The archive is the same byte for byte for the same files: entries
sorted by name, every date SOURCE_DATE_EPOCH's (or 1980-01-01), fixed
permissions.

Usage: make_scorm_package.py PAGE ARCHIVE"""

import html
import os
import re
import sys
import time
import zipfile
from xml.sax.saxutils import escape

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def main(page, archive):
    with open(page, "rb") as f:
        page_bytes = f.read()
    found = re.search(rb"<title>(.*?)</title>", page_bytes, re.S)
    if not found:
        sys.exit(f"{page}: no <title>")
    title = html.unescape(found.group(1).decode("utf-8")).strip()
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as f:
        version = re.search(r"project\(bandgap VERSION (\S+)", f.read()).group(1)

    with open(os.path.join(SOURCE, "src/platform/web/imsmanifest.xml.in"),
              encoding="utf-8") as f:
        manifest = f.read()
    fields = {"TITLE": escape(title), "VERSION": escape(version)}
    manifest = re.sub(r"@([A-Z_]+)@", lambda m: fields[m.group(1)], manifest)

    with open(os.path.join(SOURCE, "LICENSE"), "rb") as f:
        license_bytes = f.read()
    files = {
        "imsmanifest.xml": manifest.encode("utf-8"),
        "bandgap.html": page_bytes,
        "LICENSE": license_bytes,
    }

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    date = time.gmtime(max(epoch, 315532800))[:6]
    temporary = archive + ".new"
    with zipfile.ZipFile(temporary, "w") as zip_file:
        for name in sorted(files):
            info = zipfile.ZipInfo(name, date_time=date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            zip_file.writestr(info, files[name], compresslevel=9)
    os.replace(temporary, archive)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
