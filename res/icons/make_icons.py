#!/usr/bin/env python3
"""Draws the program's icons (32x32 and 16x16, 32-bit) into .ico files."""
import struct, sys, os

def pixel(kind, x, y, n):
    cx = cy = (n - 1) / 2.0
    r = n * 0.46
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    colours = {
        'app': (0x1E, 0x6F, 0xC8), 'idle': (0x80, 0x80, 0x80), 'playing': (0x2E, 0xA0, 0x44),
        'connected': (0x1E, 0x6F, 0xC8), 'disconnected': (0xC8, 0x2A, 0x2A),
    }
    if d2 > r * r:
        return (0, 0, 0, 0)
    rr, gg, bb = colours[kind]
    # a white beam: a wedge from the left towards the right edge
    bx = (x - n * 0.22) / (n * 0.6)
    if 0 <= bx <= 1 and abs(y - cy) <= bx * n * 0.25 + n * 0.04:
        return (255, 255, 255, 255)
    return (rr, gg, bb, 255)

def image(kind, n):
    rows = []
    for y in range(n - 1, -1, -1):  # bottom-up
        for x in range(n):
            r, g, b, a = pixel(kind, x, y, n)
            rows.append(struct.pack('BBBB', b, g, r, a))
    xor = b''.join(rows)
    mask_row = ((n + 31) // 32) * 4
    and_mask = b'\0' * (mask_row * n)
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask

def ico(kind):
    sizes = [32, 16]
    imgs = [image(kind, n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, imgs):
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b''.join(imgs)

here = os.path.dirname(os.path.abspath(__file__))
for name in ['app', 'idle', 'playing', 'connected', 'disconnected']:
    with open(os.path.join(here, name + '.ico'), 'wb') as f:
        f.write(ico(name))
