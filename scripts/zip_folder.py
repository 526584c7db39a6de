#!/usr/bin/env python3
"""Zips a folder so that the same files always give the same zip.

Usage: python3 scripts/zip_folder.py OUTPUT.zip FOLDER

The zip holds FOLDER under its own name (FOLDER/... inside), members in
byte order of their paths, every date SOURCE_DATE_EPOCH (the release's
commit time; now when it is not set), no owners, and only two modes:
0755 for folders and executables, 0644 for every other file.
"""
import os
import stat
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: zip_folder.py OUTPUT.zip FOLDER")
    output, folder = sys.argv[1], os.path.normpath(sys.argv[2])
    if not os.path.isdir(folder):
        sys.exit(f"zip_folder.py: {folder} is not a folder")
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    try:
        when = int(epoch) if epoch else int(time.time())
    except ValueError:
        sys.exit(f"zip_folder.py: SOURCE_DATE_EPOCH is not a number of seconds: {epoch}")
    # A zip's dates begin in 1980.
    date = max(time.gmtime(when)[:6], (1980, 1, 1, 0, 0, 0))

    top = os.path.basename(folder)
    members = [(top + "/", None)]
    for parent, folders, files in os.walk(folder):
        inside = os.path.relpath(parent, folder)
        prefix = top + "/" if inside == "." else f"{top}/{inside}/"
        members += [(prefix + name + "/", None) for name in folders]
        members += [(prefix + name, os.path.join(parent, name)) for name in files]
    members.sort(key=lambda member: member[0].encode())

    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in members:
            info = zipfile.ZipInfo(name, date)
            info.create_system = 3  # Unix, so that the modes below are read
            if path is None:
                info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
                archive.writestr(info, b"")
                continue
            executable = os.stat(path).st_mode & 0o111
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()
