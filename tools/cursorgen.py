#!/usr/bin/env python3
"""Draws the program's seven mouse cursors and writes them as Windows .cur files.

    tools/cursorgen.py [--daten DIR] [--vorschau DIR]

Every cursor is 32 x 32 pixels, 32 bits per pixel with an AND mask, and carries its hotspot in
the file header. The pictures are built from a few shapes (polygons, discs, thick strokes) that
are sampled at pixel centres; each part gets a one-pixel dark outline and a light fill, drawn in
order so that later parts lie over earlier ones. --vorschau also writes enlarged PNG previews on
a checkerboard, to look at the result.
"""

import argparse
import math
import os
import struct
import zlib

GROESSE = 32

DUNKEL = (24, 24, 24)
WEISS = (255, 255, 255)
HAUT = (255, 236, 214)
KLINGE = (222, 226, 232)
GRIFF = (246, 146, 132)
HOLZ = (204, 180, 132)
BLATT = (160, 222, 120)
KANNE = (150, 214, 160)
WASSER = (150, 200, 255)


# --- shapes: predicates on points in the cursor's own coordinates --------------------------------


def polygon(*punkte):
    def innen(x, y):
        drin = False
        n = len(punkte)
        for i in range(n):
            x1, y1 = punkte[i]
            x2, y2 = punkte[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    drin = not drin
        return drin

    return innen


def scheibe(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def strich(punkte, r):
    """A stroke of half width r along a polyline, with round ends and joints."""

    def abstand2(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        laenge2 = dx * dx + dy * dy
        t = 0.0 if laenge2 == 0 else ((x - ax) * dx + (y - ay) * dy) / laenge2
        t = max(0.0, min(1.0, t))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py

    def innen(x, y):
        return any(abstand2(x, y, a, b) <= r * r for a, b in zip(punkte, punkte[1:]))

    return innen


def vereinigt(*formen):
    return lambda x, y: any(f(x, y) for f in formen)


def ohne(form, loch):
    return lambda x, y: form(x, y) and not loch(x, y)


# --- the pixel grid -------------------------------------------------------------------------------


class Bild:
    """The 32 x 32 pixels of one cursor; None is transparent."""

    def __init__(self, abbildung=None):
        # abbildung maps a pixel centre to the cursor's own coordinates (for rotated pictures)
        self.abbildung = abbildung or (lambda x, y: (x, y))
        self.pixel = [[None] * GROESSE for _ in range(GROESSE)]

    def maske(self, form):
        return {
            (x, y)
            for y in range(GROESSE)
            for x in range(GROESSE)
            if form(*self.abbildung(x + 0.5, y + 0.5))
        }

    def malen(self, pixel, farbe):
        for x, y in pixel:
            self.pixel[y][x] = farbe

    def teil(self, form, fuellung):
        """A part of the picture: its outline ring in the dark colour, then its fill."""
        innen = self.maske(form)
        self.malen(rand(innen), DUNKEL)
        self.malen(innen, fuellung)

    def umriss(self, form):
        self.malen(rand(self.maske(form)), DUNKEL)

    def fuellen(self, form, farbe):
        self.malen(self.maske(form), farbe)

    def linie(self, form):
        self.malen(self.maske(form), DUNKEL)


def rand(innen):
    """The ring of pixels just outside a mask, 4-connected, so the outline stays one pixel thin."""
    ring = set()
    for x, y in innen:
        for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= nx < GROESSE and 0 <= ny < GROESSE and (nx, ny) not in innen:
                ring.add((nx, ny))
    return ring


def gedreht(hx, hy, winkel_grad):
    """Maps pixel centres into coordinates whose origin is the hotspot (hx, hy) and whose x axis
    points along the given screen angle (0 = right, 90 = down)."""
    w = math.radians(winkel_grad)
    c, s = math.cos(w), math.sin(w)

    def abbildung(x, y):
        dx, dy = x - (hx + 0.5), y - (hy + 0.5)
        return dx * c + dy * s, -dx * s + dy * c

    return abbildung


# --- the pictures ---------------------------------------------------------------------------------


def hand():
    """An open hand, palm towards the viewer; the hotspot lies in the palm."""
    b = Bild()
    handflaeche = vereinigt(
        polygon((9, 15), (24, 15), (24.5, 23), (21, 29), (12, 29), (9.5, 25)),
        scheibe(16.5, 22, 7),
    )
    # the palm's outline first and its fill last, so the fingers' outlines part the fingers
    # but do not cross the palm
    b.umriss(handflaeche)
    daumen = strich([(11, 24), (7.5, 20), (5, 15.5)], 2.2)
    finger = [
        strich([(11, 16), (10.5, 6.5)], 2.0),
        strich([(15, 15), (15, 4)], 2.0),
        strich([(19, 15), (19.5, 5.5)], 2.0),
        strich([(23, 17), (24, 9)], 1.9),
    ]
    for f in [daumen] + finger:
        b.teil(f, HAUT)
    b.fuellen(handflaeche, HAUT)
    # the crease of the thumb, so it reads as lying in front of the palm
    b.linie(strich([(10.5, 24.5), (12.5, 20.5)], 0.5))
    return b, (16, 21)


def giesskanne():
    """A watering can with its spout to the upper left, water falling from the rose; the hotspot
    is the lowest drop."""
    b = Bild()
    b.teil(ohne(ellipse(27, 19.5, 3.8, 5.2), ellipse(27, 19.5, 1.6, 3.0)), KANNE)
    bogen = ohne(ellipse(21, 13, 5.5, 6.5), ellipse(21, 13, 3.3, 4.3))
    b.teil(lambda x, y: bogen(x, y) and y < 13, KANNE)
    b.teil(strich([(15, 24), (6.5, 11.5)], 1.3), KANNE)
    b.teil(polygon((5.4, 12.2), (2.1, 10.7), (7.1, 7.2), (7.4, 10.8)), KANNE)
    b.teil(polygon((14, 14), (27, 14), (28, 28), (13, 28)), KANNE)
    b.teil(polygon((15, 12.5), (26, 12.5), (26, 15.5), (15, 15.5)), KANNE)
    for cx, cy in ((2.5, 17), (7, 20.5), (3.5, 25)):
        spitze = polygon((cx, cy - 2.3), (cx + 1.3, cy + 0.4), (cx - 1.3, cy + 0.4))
        tropfen = vereinigt(scheibe(cx, cy + 0.6, 1.4), spitze)
        b.teil(tropfen, WASSER)
    return b, (3, 25)


def schere(bild):
    """Pruning secateurs in the bild's own coordinates: the open jaws around the origin (the
    hotspot), the pivot at x 7 and the handles running out along +x."""
    klinge_oben = polygon((7, -1), (2, -2.5), (-2.5, -5), (-5, -5.5), (-3.5, -3), (1, -0.5), (7, 1))
    klinge_unten = polygon((7, 1), (2, 2.5), (-2, 4.5), (-4, 4.5), (-2.5, 2.5), (1, 0.5), (7, -1))
    griff_oben = strich([(8, -1), (14, -3), (21, -4)], 2.3)
    griff_unten = strich([(8, 1), (14, 3), (21, 4)], 2.3)
    bild.teil(griff_unten, GRIFF)
    bild.teil(klinge_unten, KLINGE)
    bild.teil(griff_oben, GRIFF)
    bild.teil(klinge_oben, KLINGE)
    bild.teil(scheibe(7, 0, 1.6), KLINGE)
    bild.linie(scheibe(7, 0, 0.6))


def zweig(bild, spitze):
    """The piece of branch held in the jaws, across the secateurs' axis. spitze -1 or +1 puts its
    growing tip, with a small leaf, on that side of the jaws; 0 draws a plain piece that reads the
    same both ways."""
    if spitze == 0:
        bild.teil(strich([(0, -30), (0, 30)], 1.6), HOLZ)
        return
    s = spitze
    bild.teil(strich([(0, -30 * s), (0, 8 * s)], 1.6), HOLZ)
    blatt = [(0.5, 7.5), (4, 10.5), (6, 14), (2.5, 12.5), (0, 10)]
    bild.teil(polygon(*[(x, y * s) for x, y in blatt]), BLATT)
    bild.teil(strich([(0, 8 * s), (0, 12 * s)], 0.9), HOLZ)


def schnitt_cursor(hx, hy, griff_winkel, spitze):
    """The secateurs with their handles pointing along griff_winkel (screen degrees, 0 = right,
    90 = down) from the hotspot (hx, hy), the jaws around a branch that runs across that axis."""
    b = Bild(gedreht(hx, hy, griff_winkel))
    zweig(b, spitze)
    schere(b)
    return b, (hx, hy)


CURSOR = {
    "hand.cur": hand,
    "wachs.cur": giesskanne,
    # a branch rising to the upper right: handles to the lower right
    "Cursor1.cur": lambda: schnitt_cursor(8, 8, 45, 0),
    # a horizontal branch: the secateurs stand upright, handles down
    "Cursor2.cur": lambda: schnitt_cursor(16, 6, 90, 0),
    # a branch falling to the lower right: handles to the lower left
    "Cursor3.cur": lambda: schnitt_cursor(23, 8, 135, 0),
    # an upward branch, its tip above the jaws; handles to the right
    "Cursor4.cur": lambda: schnitt_cursor(6, 16, 0, -1),
    # a downward branch, its tip below the jaws
    "Cursor5.cur": lambda: schnitt_cursor(6, 16, 0, 1),
}


# --- file formats ---------------------------------------------------------------------------------


def cur_bytes(bild, hotspot):
    """One 32 x 32 image in a .cur file: ICONDIR (type 2), one entry with the hotspot at header
    bytes 10 and 12, then a BITMAPINFOHEADER of double height, the BGRA rows bottom up and the
    1-bit AND mask (1 = transparent), rows padded to 32 bits."""
    farben = bytearray()
    und = bytearray()
    for y in reversed(range(GROESSE)):
        zeile = 0
        for x in range(GROESSE):
            p = bild.pixel[y][x]
            if p is None:
                farben += b"\0\0\0\0"
                zeile |= 1 << (31 - x)
            else:
                farben += bytes((p[2], p[1], p[0], 255))
        und += struct.pack(">I", zeile)
    kopf_dib = struct.pack(
        "<IiiHHIIiiII", 40, GROESSE, 2 * GROESSE, 1, 32, 0, len(farben) + len(und), 0, 0, 0, 0
    )
    daten = kopf_dib + farben + und
    hx, hy = hotspot
    kopf = struct.pack("<HHH", 0, 2, 1) + struct.pack(
        "<BBBBHHII", GROESSE, GROESSE, 0, 0, hx, hy, len(daten), 6 + 16
    )
    return kopf + daten


def png_bytes(breite, hoehe, rgb_zeilen):
    def block(art, inhalt):
        return struct.pack(">I", len(inhalt)) + art + inhalt + struct.pack(
            ">I", zlib.crc32(art + inhalt) & 0xFFFFFFFF
        )

    roh = b"".join(b"\0" + bytes(z) for z in rgb_zeilen)
    return (
        b"\x89PNG\r\n\x1a\n"
        + block(b"IHDR", struct.pack(">IIBBBBB", breite, hoehe, 8, 2, 0, 0, 0))
        + block(b"IDAT", zlib.compress(roh, 9))
        + block(b"IEND", b"")
    )


def vorschau(bild, hotspot, faktor=8):
    """An enlarged picture on a checkerboard, with the hotspot pixel marked by a red cross."""
    zeilen = []
    for y in range(GROESSE * faktor):
        zeile = bytearray()
        for x in range(GROESSE * faktor):
            px, py = x // faktor, y // faktor
            p = bild.pixel[py][px]
            if p is None:
                p = (200, 200, 200) if (x // 8 + y // 8) % 2 else (150, 150, 150)
            if (px, py) == hotspot and (x % faktor == faktor // 2 or y % faktor == faktor // 2):
                p = (255, 0, 0)
            zeile += bytes(p)
        zeilen.append(zeile)
    return png_bytes(GROESSE * faktor, GROESSE * faktor, zeilen)


def main():
    hier = os.path.dirname(os.path.abspath(__file__))
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--daten", default=os.path.join(hier, "..", "data"))
    args.add_argument("--vorschau", help="also write enlarged PNG previews into this folder")
    a = args.parse_args()
    for name, zeichnen in CURSOR.items():
        bild, hotspot = zeichnen()
        with open(os.path.join(a.daten, name), "wb") as f:
            f.write(cur_bytes(bild, hotspot))
        if a.vorschau:
            os.makedirs(a.vorschau, exist_ok=True)
            with open(os.path.join(a.vorschau, name[:-4] + ".png"), "wb") as f:
                f.write(vorschau(bild, hotspot))


if __name__ == "__main__":
    main()
