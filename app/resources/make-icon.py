#!/usr/bin/env python3
"""Draws the program's icon: a written page under a padlock, 32 x 32 pixels in
the 16 colours of the classic icon palette (index 0 is the transparent
background). Writes a 4-bit indexed PNG with the standard library only, so the
result is the same byte for byte wherever it runs.

    app/resources/make-icon.py app/resources/tarvilon.png
    app/resources/make-icon.py --ico tarvilon.ico   # the Windows icon, at build time
    app/resources/make-icon.py --png 256 tarvilon-256.png   # a larger rendering
"""
import struct
import sys
import zlib

SIZE = 32

# The 16 colours: the classic palette, with its black slot given up for the
# transparent background (outlines use dark grey instead).
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (128, 0, 0),      # 1 dark red
    (0, 128, 0),      # 2 dark green
    (128, 128, 0),    # 3 olive
    (0, 0, 128),      # 4 navy
    (128, 0, 128),    # 5 purple
    (0, 128, 128),    # 6 teal
    (192, 192, 192),  # 7 silver
    (64, 64, 64),     # 8 outline grey
    (255, 0, 0),      # 9 red
    (0, 255, 0),      # 10 green
    (255, 255, 0),    # 11 yellow
    (0, 0, 255),      # 12 blue
    (255, 0, 255),    # 13 magenta
    (128, 128, 128),  # 14 grey
    (255, 255, 255),  # 15 white
]
TRANSPARENT, OLIVE, NAVY, SILVER, OUTLINE, YELLOW, BLUE, GREY, WHITE = 0, 3, 4, 7, 8, 11, 12, 14, 15


def draw():
    px = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = c

    # The page with its top right corner folded over.
    rect(3, 1, 21, 29, OUTLINE)
    rect(4, 2, 20, 28, WHITE)
    for i in range(6):
        for x in range(16 + i, 22):
            px[1 + i][x] = TRANSPARENT  # the corner cut away
        px[1 + i][16 + i] = OUTLINE     # the diagonal edge
        px[1 + i][16] = OUTLINE         # the fold's left edge
        for x in range(17, 16 + i):
            px[1 + i][x] = SILVER       # the back of the folded corner
    rect(16, 6, 21, 6, OUTLINE)
    # Lines of text, in words.
    for row, (x0, x1) in enumerate([(6, 14), (6, 12), (6, 18), (6, 15), (6, 17), (6, 11), (6, 14)]):
        y = 8 + row * 3
        for x in range(x0, x1 + 1):
            if (x - x0) % 4 != 3:
                px[y][x] = NAVY if row % 2 == 0 else BLUE

    # The padlock: a silver shackle (the page shows through it) over a yellow
    # body with a keyhole.
    rect(17, 9, 26, 9, OUTLINE)
    rect(16, 10, 27, 10, OUTLINE)
    rect(17, 10, 26, 11, SILVER)
    rect(16, 11, 16, 17, OUTLINE)
    rect(27, 11, 27, 17, OUTLINE)
    rect(17, 11, 18, 17, SILVER)
    rect(25, 11, 26, 17, SILVER)
    rect(19, 12, 24, 12, OUTLINE)
    rect(19, 12, 19, 17, OUTLINE)
    rect(24, 12, 24, 17, OUTLINE)
    rect(17, 10, 26, 11, SILVER)
    rect(14, 18, 29, 30, OUTLINE)
    rect(15, 19, 28, 29, YELLOW)
    rect(15, 28, 28, 29, OLIVE)
    rect(27, 19, 28, 29, OLIVE)
    rect(20, 21, 22, 23, OUTLINE)  # keyhole
    rect(21, 24, 21, 26, OUTLINE)
    return px


def enlarged(pixels, size):
    """The picture at size x size pixels, each of its pixels a block of the
    enlargement (nearest neighbour): at 64, 128 and 256 every block is square
    and of one size; at 48 the blocks are alternately one and two pixels
    wide, so no colour is mixed and the outlines stay sharp."""
    return [[pixels[y * SIZE // size][x * SIZE // size] for x in range(size)] for y in range(size)]


def png(pixels):
    """A 4-bit indexed PNG over the palette, index 0 transparent."""
    size = len(pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for x in range(0, size, 2):
            raw.append((row[x] << 4) | row[x + 1])
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
            + chunk(b"tRNS", b"\x00")  # index 0 transparent, all others opaque
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def bitmap(pixels):
    """One image of an icon file: a device-independent bitmap, 4 bits a pixel
    over the same palette (bottom row first), and the mask that makes index 0
    transparent. Each row of either is padded to four bytes."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    colours = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray((row[x] << 4) | row[x + 1] for x in range(0, size, 2))
        colours += line + bytes(-len(line) % 4)
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if row[x] == TRANSPARENT else 0)
        line = bits.to_bytes(size // 8, "big")
        mask += line + bytes(-len(line) % 4)
    return header + palette + bytes(colours) + bytes(mask)


# The sizes of the Windows icon: the window's own 32, Explorer's 48 ("medium
# icons") and 256 ("extra large", kept as PNG inside the icon file, as Windows
# wants the 256 one).
ICON_SIZES = (32, 48, 256)
# The sizes of the hicolor theme's renderings beside the 32 x 32 tarvilon.png.
THEME_SIZES = (48, 64, 128, 256)


def ico(pixels):
    """The same picture as a Windows icon file, one image for each of
    ICON_SIZES."""
    images = []
    for size in ICON_SIZES:
        picture = enlarged(pixels, size)
        images.append((size, png(picture) if size == 256 else bitmap(picture)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        # Width and height 0 stand for 256.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return directory + b"".join(image for _, image in images)


if __name__ == "__main__":
    if sys.argv[1] == "--ico":
        with open(sys.argv[2], "wb") as out:
            out.write(ico(draw()))
    elif sys.argv[1] == "--png":
        size = int(sys.argv[2])
        with open(sys.argv[3], "wb") as out:
            out.write(png(enlarged(draw(), size)))
    else:
        with open(sys.argv[1], "wb") as out:
            out.write(png(draw()))
