#!/usr/bin/env python3
"""Draws the editor's pictures as small PNG files (run again after a change).

Tree and track images are 16x20, toolbar images 16x16; everything not drawn
is transparent.
"""
import struct
import zlib
import os


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def png(self, path):
        raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.px)
        def chunk(t, d):
            return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


DARK = (40, 40, 48, 255)
RAIL = (90, 90, 100, 255)
SLEEPER = (150, 100, 50, 255)
BLUE = (30, 90, 200, 255)
LIGHT_BLUE = (120, 170, 240, 255)
RED = (200, 40, 30, 255)
GREEN = (30, 150, 50, 255)
YELLOW = (240, 200, 60, 255)
WALL = (225, 215, 190, 255)
ROOF = (170, 50, 40, 255)
WINDOW = (80, 140, 210, 255)


def rails(c, y0, colour, sleepers=SLEEPER, x0=1, x1=14):
    for x in range(x0 + 1, x1, 3):
        c.rect(x, y0 - 1, x, y0 + 4, sleepers)
    c.line(x0, y0, x1, y0, colour)
    c.line(x0, y0 + 3, x1, y0 + 3, colour)


def station():
    c = Canvas(16, 20)
    for i in range(7):
        c.line(7 - i, 3 + i, 8 + i, 3 + i, ROOF)
    c.rect(2, 10, 13, 16, WALL)
    c.frame(2, 10, 13, 16, DARK)
    c.rect(4, 12, 5, 13, WINDOW)
    c.rect(10, 12, 11, 13, WINDOW)
    c.rect(7, 12, 8, 16, SLEEPER)
    c.line(0, 18, 15, 18, RAIL)
    return c


def park_system(selected):
    c = Canvas(16, 20)
    c.rect(0, 3, 15, 17, (255, 245, 200, 255) if selected else (235, 235, 235, 255))
    c.frame(0, 3, 15, 17, BLUE if selected else DARK)
    for y in (5, 10):
        rails(c, y, BLUE if selected else RAIL, x0=2, x1=13)
    return c


def park(selected):
    c = Canvas(16, 20)
    colour = BLUE if selected else RAIL
    rails(c, 4, colour)
    rails(c, 12, colour)
    c.line(2, 7, 13, 12, colour)
    return c


def track(colour, cross=False):
    c = Canvas(16, 20)
    rails(c, 8, colour)
    if cross:
        c.line(3, 4, 12, 15, RED)
        c.line(4, 4, 13, 15, RED)
        c.line(12, 4, 3, 15, RED)
        c.line(13, 4, 4, 15, RED)
    return c


def add():
    c = Canvas(16, 16)
    c.rect(6, 2, 9, 13, GREEN)
    c.rect(2, 6, 13, 9, GREEN)
    return c


def edit():
    c = Canvas(16, 16)
    for i in range(10):
        c.rect(3 + i, 11 - i, 4 + i, 12 - i, YELLOW)
    c.line(2, 13, 3, 12, DARK)
    c.line(13, 1, 14, 2, RED)
    c.line(2, 14, 13, 14, RAIL)
    return c


def delete():
    c = Canvas(16, 16)
    for d in (0, 1):
        c.line(2 + d, 2, 13 + d - 1, 13, RED)
        c.line(13 - d, 2, 2 - d + 1, 13, RED)
    return c


def arrow(up):
    c = Canvas(16, 16)
    for i in range(6):
        y = 2 + i if up else 13 - i
        c.line(7 - i, y, 8 + i, y, BLUE)
    c.rect(6, 8 if up else 2, 9, 13 if up else 7, BLUE)
    return c


def calculate():
    c = Canvas(16, 16)
    c.line(0, 13, 15, 13, RAIL)
    c.line(0, 14, 15, 14, RAIL)
    for i in range(6):
        c.line(4 + i, 12 - i, 11, 12 - i, RED)  # the brake shoe under a wheel
    c.frame(1, 1, 6, 6, DARK)
    c.rect(2, 2, 5, 5, LIGHT_BLUE)
    return c


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    pictures = {
        "station": station(), "parksystem": park_system(False), "parksystem_open": park_system(True),
        "park": park(False), "park_open": park(True), "track": track(RAIL), "track_main": track(BLUE),
        "track_inactive": track(RAIL, cross=True), "add": add(), "edit": edit(), "delete": delete(),
        "up": arrow(True), "down": arrow(False), "calculate": calculate(),
    }
    for name, canvas in pictures.items():
        canvas.png(os.path.join(here, name + ".png"))
