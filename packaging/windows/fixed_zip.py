#!/usr/bin/env python3
"""Writes a ZIP anew so that the same files always give the same bytes:

    fixed_zip.py ARCHIVE.zip SOURCE_DATE_EPOCH

CPack's ZIP lists its entries in the order the file system lists the staged
folder, which differs between machines, with each file's time of
installation and the builder's user and group. Here the entries come sorted
by name, each dated SOURCE_DATE_EPOCH (in UTC, the ZIP's times having no
zone), made on Unix with mode 755 for a program and 644 for anything else,
and without extra fields. The contents are the same bytes, compressed again.
"""
import os
import sys
import time
import zipfile


def main():
    archive, epoch = sys.argv[1], int(sys.argv[2])
    # A ZIP's dates start in 1980.
    date = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(archive) as source:
        entries = [(info.filename, info.external_attr >> 16, source.read(info))
                   for info in source.infolist()]
    entries.sort(key=lambda entry: entry[0].encode())
    fresh = archive + ".fixed"
    with zipfile.ZipFile(fresh, "w") as target:
        for name, mode, data in entries:
            info = zipfile.ZipInfo(name, date)
            info.create_system = 3  # Unix: the mode below is read
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10  # and MS-DOS's folder bit
                target.writestr(info, b"")
                continue
            info.external_attr = (0o100755 if mode & 0o111 else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, data, compresslevel=9)
    os.replace(fresh, archive)


if __name__ == "__main__":
    main()
