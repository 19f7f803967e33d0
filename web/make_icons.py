#!/usr/bin/env python3
"""Draws the game's icon (a ball over a striped ring column on the backdrop's gradient) as
icon-192.png and icon-512.png beside this file. Plain Python: zlib and struct only."""
import math
import os
import struct
import zlib


def colour(x, y, n):
    u, v = x / n, y / n
    # Backdrop: a vertical gradient from warm pink to deep violet.
    top, bottom = (255, 120, 150), (70, 40, 120)
    c = [top[i] + (bottom[i] - top[i]) * v for i in range(3)]
    # Column: rings seen from the side, alternating two colours, narrowing with depth.
    cx = 0.5
    half = 0.30 - 0.06 * v
    if abs(u - cx) < half and v > 0.52:
        band = int((v - 0.52) / 0.07) % 2
        shade = 0.75 + 0.25 * math.cos((u - cx) / half * math.pi / 2)
        ring = (250, 210, 60) if band == 0 else (40, 200, 190)
        c = [ring[i] * shade for i in range(3)]
    # Ball: a lit sphere above the column.
    bx, by, r = 0.5, 0.36, 0.16
    d = math.hypot(u - bx, v - by)
    if d < r:
        nz = math.sqrt(max(0.0, 1 - (d / r) ** 2))
        light = 0.35 + 0.65 * max(0.0, ((bx - u) * -0.4 + (by - v) * 0.6) / r * 0.6 + nz * 0.8)
        c = [min(255, 250 * light), min(255, 90 * light + 20), min(255, 60 * light + 10)]
    return bytes(int(max(0, min(255, k))) for k in c) + b'\xff'


def png(n, path):
    rows = b''.join(b'\x00' + b''.join(colour(x + 0.5, y + 0.5, n) for x in range(n)) for y in range(n))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


here = os.path.dirname(os.path.abspath(__file__))
for size in (192, 512):
    png(size, os.path.join(here, f'icon-{size}.png'))
