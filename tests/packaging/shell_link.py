"""Reads a Windows shortcut (.lnk) as the Shell Link format
([MS-SHLLINK]) lays it out, without Windows: the target's path and the
strings the shortcut keeps, of which the working folder is one.

    python3 shell_link.py FILE.lnk    # prints what it read, one field a line
"""
import struct
import sys

HEADER_SIZE = 0x4C
HAS_ID_LIST, HAS_LINK_INFO = 0x01, 0x02
# The optional strings, in the order they follow one another.
STRINGS = ((0x04, "name"), (0x08, "relative_path"), (0x10, "working_dir"),
           (0x20, "arguments"), (0x40, "icon_location"))
IS_UNICODE = 0x80
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


def _c_string(data, offset, unicode):
    if unicode:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    end = data.index(b"\0", offset)
    return data[offset:end].decode("mbcs" if sys.platform == "win32" else "cp1252")


def read(path):
    """The shortcut's fields: "target" and those of STRINGS it has."""
    with open(path, "rb") as f:
        data = f.read()
    header_size, flags = struct.unpack_from("<I16xI", data, 0)
    if header_size != HEADER_SIZE:
        raise ValueError(f"{path}: not a shell link (header of {header_size} bytes)")
    fields = {}
    offset = HEADER_SIZE
    if flags & HAS_ID_LIST:
        (size,) = struct.unpack_from("<H", data, offset)
        offset += 2 + size
    if flags & HAS_LINK_INFO:
        size, info_header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", data, offset)
        if info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
            # The Unicode forms, where the header is long enough to have them.
            if info_header >= 0x24:
                base_w, suffix_w = struct.unpack_from("<2I", data, offset + 28)
                fields["target"] = (_c_string(data, offset + base_w, True) +
                                    _c_string(data, offset + suffix_w, True))
            else:
                fields["target"] = (_c_string(data, offset + base, False) +
                                    _c_string(data, offset + suffix, False))
        offset += size
    unicode = bool(flags & IS_UNICODE)
    for bit, name in STRINGS:
        if not flags & bit:
            continue
        (count,) = struct.unpack_from("<H", data, offset)
        offset += 2
        width = 2 if unicode else 1
        raw = data[offset:offset + count * width]
        offset += count * width
        # Wine counts a closing NUL that Windows leaves out.
        fields[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
    return fields


if __name__ == "__main__":
    for key, value in read(sys.argv[1]).items():
        print(f"{key}: {value}")
