#!/usr/bin/env python3
"""Draws the skin bitmaps (24-bit BMP) and writes the resource script that holds them.

usage: make_skin.py <output folder>
Colour keys: yellow (255,255,0) is cut away from the window, the caption orange
(236,138,1) is the area by which a window is dragged.
"""
import os, re, struct, sys

CUT = (255, 255, 0)
CAPTION = (236, 138, 1)

# 3x5 capitals and digits, rows top to bottom, '#' set.
FONT = {
    'A': ['###', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'],
    'C': ['###', '#..', '#..', '#..', '###'], 'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'G': ['###', '#..', '#.#', '#.#', '###'], 'I': ['###', '.#.', '.#.', '.#.', '###'],
    'K': ['#.#', '#.#', '##.', '#.#', '#.#'], 'L': ['#..', '#..', '#..', '#..', '###'],
    'M': ['#.#', '###', '###', '#.#', '#.#'], 'N': ['##.', '#.#', '#.#', '#.#', '#.#'],
    'O': ['###', '#.#', '#.#', '#.#', '###'], 'P': ['###', '#.#', '###', '#..', '#..'],
    'Q': ['###', '#.#', '#.#', '###', '..#'], 'R': ['##.', '#.#', '##.', '#.#', '#.#'],
    'S': ['###', '#..', '###', '..#', '###'], 'T': ['###', '.#.', '.#.', '.#.', '.#.'],
    'U': ['#.#', '#.#', '#.#', '#.#', '###'], 'V': ['#.#', '#.#', '#.#', '#.#', '.#.'],
    'W': ['#.#', '#.#', '###', '###', '#.#'], 'X': ['#.#', '#.#', '.#.', '#.#', '#.#'],
    'Y': ['#.#', '#.#', '.#.', '.#.', '.#.'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'],
    '1': ['.#.', '##.', '.#.', '.#.', '###'], '2': ['##.', '..#', '.#.', '#..', '###'],
    '3': ['##.', '..#', '.#.', '..#', '##.'], '4': ['#.#', '#.#', '###', '..#', '..#'],
    ' ': ['...', '...', '...', '...', '...'], '/': ['..#', '..#', '.#.', '#..', '#..'],
}


class Image:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def rounded(self, x0, y0, x1, y1, r, c, top=None, bottom=None):
        """Filled rounded rectangle; with top/bottom colours a vertical gradient."""
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            col = c if top is None else tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
            for x in range(x0, x1):
                dx = max(x0 + r - x - 0.5, x - (x1 - r) + 0.5, 0)
                dy = max(y0 + r - y - 0.5, y - (y1 - r) + 0.5, 0)
                if dx * dx + dy * dy <= r * r:
                    self.set(x, y, col)

    def text(self, s, cx, cy, c, scale=1):
        w = (len(s) * 4 - 1) * scale
        x = cx - w // 2
        y = cy - (5 * scale) // 2
        for ch in s:
            g = FONT[ch]
            for gy, row in enumerate(g):
                for gx, v in enumerate(row):
                    if v == '#':
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            x += 4 * scale

    def save(self, path):
        stride = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            row = bytearray()
            for r, g, b in self.px[y]:
                row += bytes((b, g, r))
            row += b'\0' * (stride - len(row))
            data += row
        head = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(head + info + data)


PANEL = (38, 44, 56)
LOOKS = {  # face top, face bottom, text, text offset
    'normal': ((70, 130, 200), (40, 90, 160), (255, 255, 255), 0),
    'hover': ((100, 165, 235), (60, 120, 200), (255, 255, 255), 0),
    'pressed': ((30, 70, 130), (50, 100, 170), (230, 230, 230), 1),
    'disabled': ((120, 124, 130), (95, 98, 104), (170, 172, 176), 0),
}


def button(label, look, accent=None):
    top, bottom, fg, off = LOOKS[look]
    if accent and look != 'disabled':
        k = {'normal': 1.0, 'hover': 1.2, 'pressed': 0.7}[look]
        top = tuple(min(255, int(v * k)) for v in accent)
        bottom = tuple(min(255, int(v * k * 0.7)) for v in accent)
    img = Image(48, 32, PANEL)
    img.rounded(1, 1, 47, 31, 6, None, top, bottom)
    lines = label.split('|')
    y = 16 - (len(lines) - 1) * 4
    for i, line in enumerate(lines):
        img.text(line, 24 + off, y + i * 8 + off, fg)
    return img


def background(h, easy):
    w = 112
    img = Image(w, h, CUT)
    img.rounded(0, 0, w, h, 9, CAPTION)
    # the button column and the title
    img.rounded(54, 23, w - 4, h - 4, 5, PANEL)
    img.text('ORBICAST', 27, 13, (255, 255, 255))
    # minimise and close boxes
    img.rounded(56, 6, 76, 20, 3, (200, 110, 0))
    img.rect(61, 15, 71, 17, (255, 255, 255))
    img.rounded(83, 6, 103, 20, 3, (190, 40, 30))
    for i in range(7):
        img.set(90 + i, 9 + i, (255, 255, 255)); img.set(91 + i, 9 + i, (255, 255, 255))
        img.set(96 - i, 9 + i, (255, 255, 255)); img.set(97 - i, 9 + i, (255, 255, 255))
    # the logo plate beside the buttons
    y0 = 91 if easy else 219
    img.rounded(7, y0, 51, y0 + 28, 4, (255, 255, 255))
    img.text('OC', 29, y0 + 14, CAPTION, 2)
    return img


def dialog(w, h, body, close_x):
    """A skinned dialog: caption frame, body plate and a close box at close_x, 5."""
    img = Image(w, h, CUT)
    img.rounded(0, 0, w, h, 10, CAPTION)
    img.rounded(6, 26, w - 6, h - 6, 6, body)
    img.rounded(close_x, 5, close_x + 17, 21, 3, (190, 40, 30))
    for i in range(9):
        img.set(close_x + 4 + i, 9 + i, (255, 255, 255)); img.set(close_x + 12 - i, 9 + i, (255, 255, 255))
    return img


def mode_picture(label, look):
    """A 32 x 32 button of the screen-mode bar."""
    top, bottom, fg, off = LOOKS[look]
    img = Image(32, 32, PANEL)
    img.rounded(1, 1, 31, 31, 5, None, top, bottom)
    img.text(label, 16 + off, 16 + off, fg)
    return img


def quadrant_state(bits):
    """The state icon: the occupied quadrants (bit 0 top left .. bit 3 bottom right) filled."""
    img = Image(32, 32, PANEL)
    for q in range(4):
        x, y = 3 + (q % 2) * 14, 3 + (q // 2) * 14
        img.rect(x, y, x + 12, y + 12, (46, 160, 68) if bits & (1 << q) else (95, 98, 104))
    return img


def panel_pictures(pics):
    """Screen-mode bar, moderator slots and the projector picker."""
    bar = Image(196, 34, PANEL)
    bar.rect(0, 0, 196, 1, (170, 170, 170))
    pics[269] = bar
    looks = ('normal', 'pressed', 'hover', 'disabled')
    for rid, look in zip(range(265, 269), ('pressed', 'disabled', 'normal', 'hover')):
        pics[rid] = mode_picture('1', look)
    # groups of four from 205: each group's first three are the quadrant pictures
    state_of_group = {205: 0, 209: 1, 213: 2, 217: 4, 221: 8, 225: 3, 229: 5, 233: 9, 237: 6, 241: 10,
                      245: 12, 249: 7, 253: 11, 257: 13, 270: 14, 261: 15}
    for first, bits in state_of_group.items():
        for i in range(4):
            pics[first + i] = quadrant_state(bits)
    for q, first in enumerate((209, 213, 217, 221)):
        for rid, look in zip((first, first + 1, first + 2, first + 3), ('pressed', 'disabled', 'normal', 'hover')):
            pics[rid] = mode_picture('Q%d' % (q + 1), look)
    for rid, look in zip((261, 262, 263, 264), ('pressed', 'disabled', 'normal', 'hover')):
        pics[rid] = mode_picture('4', look)
    for rid, size, on in ((297, (200, 150), False), (298, (200, 150), True), (299, (100, 75), False),
                          (300, (100, 75), True)):
        img = Image(size[0], size[1], (90, 94, 100))
        img.rect(2, 2, size[0] - 2, size[1] - 2, (46, 160, 68) if on else (225, 226, 228))
        pics[rid] = img
    pics[301] = dialog(240, 130, (204, 204, 204), 208)


def wizard_page_ids():
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'wizard', 'WizardSkin.h')
    with open(header) as f:
        return [int(m.group(1)) for m in re.finditer(r'^#define SKIN_PAGE\w* (\d+)', f.read(), re.M)]


def main(out):
    os.makedirs(out, exist_ok=True)
    pics = {}
    pics[103] = background(320, False)
    pics[102] = background(160, True)
    sets = [
        ((104, 105, 106, 107), 'START', (46, 160, 68)),
        ((108, 109, 110, 111), 'STOP', (200, 60, 50)),
        ((112, 113, 114, 115), 'PAUSE', None),
        ((116, 117, 118, 119), 'MODE|FULL', None),
        ((124, 125, 126, 127), 'MODE|Q1', None),
        ((156, 157, 158, 159), 'MODE|Q2', None),
        ((168, 169, 170, 171), 'MODE|Q3', None),
        ((176, 177, 178, 179), 'MODE|Q4', None),
        ((293, 294, 291, 292), 'MODE|MULTI', None),
        ((180, 181, 182, 183), 'OPTION', None),
        ((184, 185, 186, 187), 'CONNECT', None),
        ((188, 189, 190, 191), 'INFO', None),
        ((289, 290, 287, 288), 'MODERATOR', None),
        ((285, 286, 283, 284), 'DISCON|NECT', None),
        ((279, 280, 277, 278), 'WEB', None),
    ]
    for ids, label, accent in sets:
        for rid, look in zip(ids, ('normal', 'hover', 'pressed', 'disabled')):
            pics[rid] = button(label, look, accent)
    for rid, (label, colour) in zip((198, 199, 200, 201), (('IDLE', (120, 124, 130)), ('LIVE', (46, 160, 68)),
                                                          ('READY', (40, 110, 200)), ('LOST', (200, 50, 40)))):
        img = Image(44, 28, CAPTION)
        img.rounded(0, 0, 44, 28, 6, (30, 34, 42))
        img.rounded(4, 9, 14, 19, 5, colour)
        img.text(label, 29, 14, (255, 255, 255))
        pics[rid] = img
    for rid, down in ((196, False), (197, True)):
        img = Image(16, 16, CAPTION)
        img.rounded(0, 0, 16, 16, 4, (255, 255, 255))
        for i in range(4):  # a small arrow: up on the Advanced screen, down on the Easy one
            y = 6 + i if down else 9 - i
            img.rect(8 - i - 1, y, 8 + i + 1, y + 1, (200, 110, 0))
        pics[rid] = img
    pics[202] = dialog(396, 200, (245, 246, 248), 371)
    pics[282] = dialog(440, 230, (204, 204, 204), 418)  # options panel: controls drawn on 0xCCCCCC
    panel = Image(310, 240, (204, 204, 204))  # start page panels: a plain plate, no cut, no caption
    panel.rect(0, 0, 310, 1, (170, 170, 170))
    pics[295] = panel
    panel_pictures(pics)
    pics[348] = dialog(360, 250, (245, 246, 248), 329)  # wireless network scan dialog
    # wizard pages: 510 x 345 with the close box at 484, 5
    for rid in wizard_page_ids():
        pics[rid] = dialog(510, 345, (245, 246, 248), 483)
    # profile editor and details view, My Connection picker: close box at 454, 5
    pics[349] = dialog(480, 515, (245, 246, 248), 453)
    pics[296] = dialog(480, 330, (245, 246, 248), 453)

    lines = ['// Skin bitmaps, drawn by make_skin.py.']
    for rid in sorted(pics):
        name = 'skin_%d.bmp' % rid
        pics[rid].save(os.path.join(out, name))
        lines.append('%d BITMAP "%s"' % (rid, name))
    with open(os.path.join(out, 'OC_Resdll.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
