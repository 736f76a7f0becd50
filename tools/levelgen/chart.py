"""A small PNG chart writer on the standard library (zlib), so the difficulty chart
needs no plotting package: filled rectangles, one-pixel lines and a 3 x 5 pixel font
for digits and a few capitals."""

import struct
import zlib

FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001001001", "8": "111101111101111",
    "9": "111101111001111", "%": "101001010100101", " ": "000000000000000",
    "-": "000000111000000", "G": "111100101101111", "R": "110101110101101",
    "E": "111100110100111", "D": "110101101101110", "Y": "101101010010010",
    "A": "010101111101101", "N": "101111111111101", "O": "111101101101111",
    "L": "100100100100111", "V": "101101101101010", "I": "111010010010111",
    "S": "111100111001111", "B": "110101110101110", "T": "111010010010010",
    "W": "101101101111101", "P": "111101111100100", "C": "111100100100111",
    "U": "101101101101111", "H": "101101111101101", "M": "101111111101101",
    "K": "101101110101101", "F": "111100110100100", "/": "001001010100100",
    ":": "000010000010000", ".": "000000000000010", ",": "000000000010100",
    "(": "010100100100010", ")": "010001001001010",
}


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(background) * (width * height))

    def rect(self, x0, y0, x1, y1, colour):
        x0, x1 = max(0, min(x0, x1)), min(self.w, max(x0, x1))
        y0, y1 = max(0, min(y0, y1)), min(self.h, max(y0, y1))
        row = bytes(colour) * (x1 - x0)
        for y in range(y0, y1):
            i = (y * self.w + x0) * 3
            self.px[i:i + len(row)] = row

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            x = round(x0 + (x1 - x0) * s / steps)
            y = round(y0 + (y1 - y0) * s / steps)
            self.rect(x, y, x + 2, y + 2, colour)

    def text(self, x, y, s, colour=(0, 0, 0), scale=2):
        for ch in s.upper():
            bits = FONT.get(ch, FONT[" "])
            for i, bit in enumerate(bits):
                if bit == "1":
                    cx, cy = x + (i % 3) * scale, y + (i // 3) * scale
                    self.rect(cx, cy, cx + scale, cy + scale, colour)
            x += 4 * scale

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))
