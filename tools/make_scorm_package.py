#!/usr/bin/env python3
"""Makes the SCORM 1.2 package of the web page for a course in LANGUAGE
(ru, the default, or en): a ZIP archive with imsmanifest.xml at its root
(src/platform/web/imsmanifest.xml.in, given the page's title in that
language, the language and the project's version), the page, made to speak
that language unless the student chooses another, and the project's
LICENSE. The archive is the same byte for byte for the same files: entries
sorted by name, every date SOURCE_DATE_EPOCH's (or 1980-01-01), fixed
permissions.

Usage: make_scorm_package.py PAGE ARCHIVE [LANGUAGE]"""

import json
import os
import re
import sys
import time
import zipfile
from xml.sax.saxutils import escape

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# The page's own language, as its <html> element gives it.
PAGE_LANGUAGE = b'<html lang="ru" data-language="ru">'


def main(page, archive, language="ru"):
    with open(page, "rb") as f:
        page_bytes = f.read()
    with open(os.path.join(SOURCE, "src/platform/web/page_words.json"),
              encoding="utf-8") as f:
        words = json.load(f)
    if language not in words:
        sys.exit(f"no language {language!r}; there are {', '.join(words)}")
    title = words[language]["title"]
    if PAGE_LANGUAGE not in page_bytes:
        sys.exit(f"{page}: no {PAGE_LANGUAGE.decode()}")
    own = f'<html lang="{language}" data-language="{language}">'
    page_bytes = page_bytes.replace(PAGE_LANGUAGE, own.encode(), 1)
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as f:
        version = re.search(r"project\(bandgap VERSION (\S+)", f.read()).group(1)

    with open(os.path.join(SOURCE, "src/platform/web/imsmanifest.xml.in"),
              encoding="utf-8") as f:
        manifest = f.read()
    fields = {
        "IDENTIFIER": "bandgap_scorm12" + ("" if language == "ru" else "_" + language),
        "LANGUAGE": language,
        "TITLE": escape(title),
        "VERSION": escape(version),
    }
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
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(*sys.argv[1:])
