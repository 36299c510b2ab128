"""Writes a portable zip: the given files in one folder (or at the top, for FOLDER "."), in
the order given, each entry with the same time (SOURCE_DATE_EPOCH, else 1980-01-01) and the
same attributes, so that the same files always give the same bytes.

    portablezip.py OUT.zip FOLDER SOURCE=NAME...
"""

import os
import sys
import time
import zipfile


def main(out, folder, *files):
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH") or 315532800), 315532800)
    stamp = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for pair in files:
            source, name = pair.rsplit("=", 1)
            path = name if folder == "." else f"{folder}/{name}"
            entry = zipfile.ZipInfo(path, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS: no Unix owner or mode in the archive
            entry.external_attr = 0x20  # the archive attribute, as Windows sets it
            with open(source, "rb") as data:
                archive.writestr(entry, data.read(), compresslevel=9)
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main(*sys.argv[1:])
