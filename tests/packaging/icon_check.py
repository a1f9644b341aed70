#!/usr/bin/env python3
"""Checks renderings of the program's icon against the picture itself.

    icon_check.py PICTURE.png RENDERING... (PNG files or one .ico)

PICTURE is the 32 x 32, 16-colour PNG the window shows. Each PNG rendering
must be as large as the folder it lies in says (".../48x48/..."), or any size
when its folder names none; an .ico must hold exactly the sizes 32, 48 and
256. Every image must be the picture enlarged by repeating its pixels, the
same colour for every pixel of a block, transparent where the picture is.
Reads the 4-bit indexed PNGs the icon maker writes and the icon file's
bitmaps and PNGs, with the standard library only.
"""
import re
import struct
import sys
import zlib

ICON_SIZES = [32, 48, 256]


def png_pixels(data):
    """(palette, rows of indices) of a 4-bit indexed, non-interlaced PNG
    whose rows use no filter, as the icon maker writes it."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, chunks = 8, {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (depth, colour_type) == (4, 3), f"not 4-bit indexed: depth {depth}, colour type {colour_type}"
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + width // 2
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "a filtered row"
        rows.append([(line[1 + x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(width)])
    palette = [tuple(chunks[b"PLTE"][i:i + 3]) for i in range(0, len(chunks[b"PLTE"]), 3)]
    transparent = set(i for i, alpha in enumerate(chunks.get(b"tRNS", b"")) if alpha == 0)
    return [[None if i in transparent else palette[i] for i in row] for row in rows]


def bitmap_pixels(data, size):
    """The colours of a 4-bit icon bitmap, None where its mask is set."""
    header_size, width, height, _, bits = struct.unpack("<IiiHH", data[:16])
    assert (width, height, bits) == (size, 2 * size, 4), f"a {width} x {height // 2} bitmap of {bits} bits"
    palette = [tuple(reversed(data[header_size + 4 * i:header_size + 4 * i + 3])) for i in range(16)]
    colours_at = header_size + 64
    colour_stride = (size // 2 + 3) // 4 * 4
    mask_at = colours_at + colour_stride * size
    mask_stride = (size // 8 + 3) // 4 * 4
    rows = []
    for y in reversed(range(size)):  # bottom row first
        colours = data[colours_at + y * colour_stride:]
        mask = data[mask_at + y * mask_stride:]
        rows.append([None if mask[x // 8] >> (7 - x % 8) & 1 else
                     palette[colours[x // 2] >> (4 if x % 2 == 0 else 0) & 15] for x in range(size)])
    return rows


def icon_images(data):
    """{size: pixels} of an icon file."""
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = {}
    for i in range(count):
        width, height, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        size = width or 256
        assert (height or 256) == size, f"image {i} is not square"
        image = data[offset:offset + length]
        images[size] = png_pixels(image) if image.startswith(b"\x89PNG") else bitmap_pixels(image, size)
    return images


def check(name, picture, pixels, size):
    assert len(pixels) == size and all(len(row) == size for row in pixels), f"{name}: not {size} x {size}"
    for y in range(size):
        for x in range(size):
            expected = picture[y * 32 // size][x * 32 // size]
            assert pixels[y][x] == expected, f"{name}: pixel ({x}, {y}) is {pixels[y][x]}, not {expected}"


def main():
    picture = png_pixels(open(sys.argv[1], "rb").read())
    assert len(picture) == 32, "the picture is not 32 x 32"
    for name in sys.argv[2:]:
        data = open(name, "rb").read()
        if name.endswith(".ico"):
            images = icon_images(data)
            assert sorted(images) == ICON_SIZES, f"{name} holds the sizes {sorted(images)}, not {ICON_SIZES}"
            for size, pixels in images.items():
                check(f"{name} at {size}", picture, pixels, size)
        else:
            pixels = png_pixels(data)
            folder = re.search(r"/(\d+)x\1/", name)
            check(name, picture, pixels, int(folder.group(1)) if folder else len(pixels))
        print(f"{name}: the picture, exact")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        sys.exit(f"icon_check: {failure}")
