#!/usr/bin/env python3
"""Draws the ten 20 x 20 speed-bar bitmaps and writes them as XPM files.

Each button is a raised 16-colour button face with a small picture; the XPM
files are compiled into vgraph. Run from this folder after changing a picture.
"""

PALETTE = {
    '.': '#C0C0C0', 'k': '#000000', 'w': '#FFFFFF', 'g': '#808080',
    'r': '#FF0000', 'R': '#800000', 'b': '#0000FF', 'B': '#000080',
    'y': '#FFFF00', 'Y': '#808000', 'c': '#00FFFF', 'C': '#008080',
    'e': '#00FF00', 'E': '#008000', 'm': '#FF00FF', 'M': '#800080',
}
SIZE = 20


class Bitmap:
    def __init__(self):
        self.p = [['.'] * SIZE for _ in range(SIZE)]
        # Raised button edge: white top-left, grey and black bottom-right.
        for i in range(SIZE):
            self.p[0][i] = 'w'
            self.p[i][0] = 'w'
            self.p[SIZE - 1][i] = 'k'
            self.p[i][SIZE - 1] = 'k'
            if 0 < i < SIZE - 1:
                self.p[SIZE - 2][i] = 'g'
                self.p[i][SIZE - 2] = 'g'

    def dot(self, x, y, c):
        if 1 <= x <= SIZE - 3 and 1 <= y <= SIZE - 3:
            self.p[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def box(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ring(self, cx, cy, r, c, inside=None):
        for y in range(cy - r - 1, cy + r + 2):
            for x in range(cx - r - 1, cx + r + 2):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if inside and d < r - 0.5:
                    self.dot(x, y, inside)
                elif r - 0.5 <= d < r + 0.6:
                    self.dot(x, y, c)

    def page(self, x0, y0, x1, y1, fold=3):
        self.fill(x0, y0, x1, y1, 'w')
        self.box(x0, y0, x1, y1, 'k')
        for i in range(fold):
            for j in range(fold - i):
                self.dot(x1 - j, y0 + i, '.')
        self.line(x1 - fold, y0, x1 - fold, y0 + fold, 'k')
        self.line(x1 - fold, y0 + fold, x1, y0 + fold, 'k')
        self.line(x1 - fold, y0, x1, y0 + fold, 'k')

    def xpm(self, name):
        lines = ['/* XPM */', 'static const char* const %s[] = {' % name,
                 '"%d %d %d 1",' % (SIZE, SIZE, len(PALETTE))]
        lines += ['"%s c %s",' % (k, v) for k, v in PALETTE.items()]
        rows = ['"%s"' % ''.join(r) for r in self.p]
        lines.append(',\n'.join(rows))
        lines.append('};')
        return '\n'.join(lines) + '\n'


def pef_trace(b, points, c='r'):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        b.line(x0, y0, x1, y1, c)


def new_record():
    b = Bitmap()
    b.page(4, 2, 14, 16)
    pef_trace(b, [(6, 12), (8, 8), (10, 11), (12, 7)])
    # A yellow spark: something new.
    b.line(14, 12, 17, 15, 'y')
    b.line(14, 15, 17, 12, 'y')
    b.dot(15, 13, 'r')
    b.dot(16, 14, 'r')
    return b


def open_record():
    b = Bitmap()
    b.fill(2, 7, 14, 15, 'Y')
    b.box(2, 6, 14, 15, 'k')
    b.fill(3, 5, 7, 6, 'Y')
    b.box(2, 5, 7, 6, 'k')
    # The open flap in front.
    for i, y in enumerate(range(9, 16)):
        b.line(5 - i // 3, y, 16 - i // 3, y, 'y')
    b.line(5, 9, 16, 9, 'k')
    b.line(16, 9, 14, 15, 'k')
    b.line(5, 9, 3, 15, 'k')
    b.line(3, 15, 14, 15, 'k')
    # Arrow out of the folder.
    b.line(12, 2, 16, 2, 'B')
    b.line(16, 2, 16, 6, 'B')
    b.line(15, 3, 16, 3, 'B')
    b.dot(15, 5, 'B')
    b.dot(17, 5, 'B')
    return b


def save_record():
    b = Bitmap()
    b.fill(3, 2, 16, 16, 'B')
    b.box(3, 2, 16, 16, 'k')
    b.fill(6, 3, 13, 8, 'w')          # label
    b.line(7, 5, 12, 5, 'g')
    b.line(7, 7, 12, 7, 'g')
    b.fill(6, 11, 13, 16, '.')        # shutter
    b.box(6, 11, 13, 16, 'k')
    b.fill(10, 12, 11, 15, 'B')
    b.dot(16, 2, '.')
    return b


def convert_from():
    b = Bitmap()
    # A peak-flow meter: a grey tube with a scale and mouthpiece.
    b.fill(2, 5, 6, 15, 'g')
    b.box(2, 5, 6, 15, 'k')
    b.fill(3, 3, 5, 4, 'w')
    b.box(3, 2, 5, 4, 'k')
    for y in (7, 9, 11, 13):
        b.line(3, y, 4, y, 'w')
    b.dot(5, 10, 'r')
    # Arrow towards the record.
    b.line(7, 10, 10, 10, 'E')
    b.line(9, 8, 11, 10, 'E')
    b.line(9, 12, 11, 10, 'E')
    b.page(11, 4, 17, 15, fold=2)
    pef_trace(b, [(12, 12), (13, 9), (14, 11), (16, 8)])
    return b


def adjusted_pef():
    b = Bitmap()
    b.line(3, 3, 3, 16, 'k')
    b.line(3, 16, 16, 16, 'k')
    for x in (6, 9, 12, 15):
        b.dot(x, 15, 'k')
    # Measured readings (red) and the corrected ones (blue) above them.
    pef_trace(b, [(4, 13), (7, 11), (10, 12), (13, 9), (16, 10)], 'r')
    pef_trace(b, [(4, 10), (7, 7), (10, 8), (13, 4), (16, 5)], 'b')
    for x, y0, y1 in ((7, 10, 8), (13, 8, 5)):
        b.line(x, y0, x, y1, 'E')
    return b


def analyse():
    b = Bitmap()
    b.line(3, 2, 3, 16, 'k')
    b.line(3, 16, 16, 16, 'k')
    b.fill(5, 9, 7, 15, 'b')
    b.box(5, 9, 7, 15, 'k')
    b.fill(9, 5, 11, 15, 'r')
    b.box(9, 5, 11, 15, 'k')
    b.fill(13, 11, 15, 15, 'E')
    b.box(13, 11, 15, 15, 'k')
    b.line(4, 6, 8, 3, 'M')
    b.line(8, 3, 12, 2, 'M')
    return b


def print_preview():
    b = Bitmap()
    b.page(2, 1, 12, 15)
    for y in (5, 7, 9, 11):
        b.line(4, y, 9, y, 'g')
    b.ring(12, 11, 3, 'k', inside='c')
    b.dot(11, 10, 'w')
    b.line(14, 14, 17, 17, 'k')
    b.line(15, 14, 17, 16, 'R')
    return b


def copy_plot():
    b = Bitmap()
    b.page(2, 2, 10, 12, fold=2)
    pef_trace(b, [(3, 10), (5, 6), (7, 9), (9, 5)])
    b.page(8, 6, 16, 16, fold=2)
    pef_trace(b, [(9, 14), (11, 10), (13, 13), (15, 9)])
    return b


def print_record():
    b = Bitmap()
    b.fill(5, 2, 13, 8, 'w')          # paper
    b.box(5, 2, 13, 8, 'k')
    pef_trace(b, [(6, 7), (8, 4), (10, 6), (12, 3)])
    b.fill(2, 8, 16, 14, '.')         # body
    b.box(2, 8, 16, 14, 'k')
    b.line(3, 9, 15, 9, 'w')
    b.line(3, 13, 15, 13, 'g')
    b.dot(14, 11, 'e')
    b.fill(4, 14, 14, 16, 'g')
    b.box(4, 14, 14, 16, 'k')
    return b


def quick_find():
    b = Bitmap()
    # A folder behind a large magnifying glass.
    b.fill(1, 5, 11, 14, 'Y')
    b.box(1, 5, 11, 14, 'k')
    b.fill(2, 4, 5, 4, 'Y')
    b.line(1, 4, 5, 4, 'k')
    b.ring(11, 8, 4, 'k', inside='c')
    b.dot(10, 6, 'w')
    b.dot(9, 7, 'w')
    b.line(14, 12, 17, 16, 'R')
    b.line(13, 12, 16, 16, 'R')
    b.line(14, 11, 17, 15, 'k')
    return b


BITMAPS = {
    99: new_record, 102: open_record, 103: save_record, 702: convert_from,
    504: adjusted_pef, 402: analyse, 107: print_preview, 150: copy_plot,
    105: print_record, 109: quick_find,
}

if __name__ == '__main__':
    for number, draw in BITMAPS.items():
        with open('button%d.xpm' % number, 'w') as out:
            out.write(draw().xpm('button%d_xpm' % number))
