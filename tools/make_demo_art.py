#!/usr/bin/env python3
"""Draws the demo game's art into demo/res/ (or the directory given):

- ball.png, star.png: single sprite images (32x32 RGBA);
- sheet.png + sheet.plist: a sprite sheet of four shaded balls and a star (format-2 frames);
- pixel.fnt + pixel.png: a bitmap font, an outlined 5x7 pixel face drawn at 3x.

Pure Python (zlib + struct); the output is deterministic, so re-running it changes nothing.
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # supersampling per axis for the smooth shapes


def png(w, h, rgba):
    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data))
    raw = b''.join(b'\x00' + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, rgb, alpha):
        """Paints (x, y) over what is there (straight alpha, 0..1)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        o = (y * self.w + x) * 4
        da = self.px[o + 3] / 255.0
        oa = alpha + da * (1 - alpha)
        for i in range(3):
            src = rgb[i] / 255.0
            dst = self.px[o + i] / 255.0
            c = (src * alpha + dst * da * (1 - alpha)) / oa if oa > 0 else 0
            self.px[o + i] = max(0, min(255, int(round(c * 255))))
        self.px[o + 3] = max(0, min(255, int(round(oa * 255))))

    def shade(self, ox, oy, size, colour_at):
        """Fills a size x size cell at (ox, oy): colour_at(u, v) gives (rgb, coverage) or None,
        with u, v in 0..1 across the cell; coverage is averaged over SS x SS samples."""
        for py in range(size):
            for px in range(size):
                acc = [0.0, 0.0, 0.0]
                cover = 0.0
                for sy in range(SS):
                    for sx in range(SS):
                        u = (px + (sx + 0.5) / SS) / size
                        v = (py + (sy + 0.5) / SS) / size
                        hit = colour_at(u, v)
                        if hit:
                            rgb, a = hit
                            for i in range(3):
                                acc[i] += rgb[i] * a
                            cover += a
                if cover > 0:
                    rgb = tuple(c / cover for c in acc)
                    self.put(ox + px, oy + py, rgb, cover / (SS * SS))

    def data(self):
        return png(self.w, self.h, self.px)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ball(base):
    """A shaded ball with a dark rim and a highlight towards the upper left."""
    dark = tuple(c * 0.35 for c in base)
    light = mix(base, (255, 255, 255), 0.75)

    def at(u, v):
        x, y = u * 2 - 1, v * 2 - 1
        r = math.hypot(x, y)
        if r > 0.94:
            return None
        if r > 0.84:
            return dark, 1.0
        # light from the upper left: brighter where the surface faces it
        z = math.sqrt(max(0.0, 1 - (r / 0.84) ** 2))
        lit = max(0.0, (-x * 0.5 - y * 0.6 + z * 0.62))
        rgb = mix(dark, base, 0.35 + 0.65 * z)
        rgb = mix(rgb, light, lit ** 6)
        return rgb, 1.0
    return at


def star(fill):
    """A five-pointed star with a darker rim."""
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 0.92 if i % 2 == 0 else 0.40
        pts.append((r * math.cos(a), r * math.sin(a)))
    rim = tuple(c * 0.45 for c in fill)

    def inside(x, y, scale):
        n, hit = len(pts), False
        for i in range(n):
            x0, y0 = pts[i][0] * scale, pts[i][1] * scale
            x1, y1 = pts[(i + 1) % n][0] * scale, pts[(i + 1) % n][1] * scale
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    def at(u, v):
        x, y = u * 2 - 1, v * 2 - 1 + 0.06
        if not inside(x, y, 1.0):
            return None
        if not inside(x, y, 0.78):
            return rim, 1.0
        return mix(fill, (255, 255, 240), 0.45 - y * 0.45), 1.0
    return at


CELL = 32
SHEET_FRAMES = [
    ('ball_red.png', ball((226, 60, 52))),
    ('ball_green.png', ball((70, 190, 80))),
    ('ball_blue.png', ball((60, 120, 230))),
    ('ball_yellow.png', ball((240, 200, 50))),
    ('star.png', star((255, 210, 60))),
]


def sheet_plist(names, w, h, texture):
    items = []
    for i, name in enumerate(names):
        items.append(
            '        <key>%s</key>\n'
            '        <dict>\n'
            '            <key>frame</key><string>{{%d,0},{%d,%d}}</string>\n'
            '            <key>offset</key><string>{0,0}</string>\n'
            '            <key>rotated</key><false/>\n'
            '            <key>sourceSize</key><string>{%d,%d}</string>\n'
            '        </dict>\n' % (name, i * CELL, CELL, CELL, CELL, CELL))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n<dict>\n'
            '    <key>frames</key>\n    <dict>\n%s    </dict>\n'
            '    <key>metadata</key>\n    <dict>\n'
            '        <key>format</key><integer>2</integer>\n'
            '        <key>size</key><string>{%d,%d}</string>\n'
            '        <key>textureFileName</key><string>%s</string>\n'
            '    </dict>\n</dict>\n</plist>\n' % (''.join(items), w, h, texture))


# 5x7 pixel glyphs, rows top to bottom, '#' set.
GLYPHS = {
    ' ': ['.....'] * 7,
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'D': ['###..', '#..#.', '#...#', '#...#', '#...#', '#..#.', '###..'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'G': ['.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.####'],
    'H': ['#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'I': ['.###.', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'J': ['..###', '...#.', '...#.', '...#.', '...#.', '#..#.', '.##..'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'N': ['#...#', '#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'Q': ['.###.', '#...#', '#...#', '#...#', '#.#.#', '#..#.', '.##.#'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
    'U': ['#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'V': ['#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '#.#.#', '.#.#.'],
    'X': ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    'Z': ['#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'],
    ':': ['.....', '..#..', '..#..', '.....', '..#..', '..#..', '.....'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
    ',': ['.....', '.....', '.....', '.....', '.##..', '..#..', '.#...'],
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    '+': ['.....', '..#..', '..#..', '#####', '..#..', '..#..', '.....'],
    '/': ['....#', '....#', '...#.', '..#..', '.#...', '#....', '#....'],
    '!': ['..#..', '..#..', '..#..', '..#..', '..#..', '.....', '..#..'],
    '?': ['.###.', '#...#', '....#', '...#.', '..#..', '.....', '..#..'],
    '(': ['...#.', '..#..', '.#...', '.#...', '.#...', '..#..', '...#.'],
    ')': ['.#...', '..#..', '...#.', '...#.', '...#.', '..#..', '.#...'],
}

SCALE = 3                 # screen pixels per glyph pixel
BORDER = 2                # outline width around every glyph
GW, GH = 5 * SCALE + 2 * BORDER, 7 * SCALE + 2 * BORDER
PAGE_W, PAGE_H = 256, 128
FILL_TOP, FILL_BOTTOM, OUTLINE = (255, 250, 210), (255, 160, 40), (40, 20, 10)


def draw_glyph(canvas, ox, oy, rows):
    on = set()
    for gy, row in enumerate(rows):
        for gx, c in enumerate(row):
            if c == '#':
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        on.add((BORDER + gx * SCALE + sx, BORDER + gy * SCALE + sy))
    for y in range(GH):
        for x in range(GW):
            if (x, y) in on:
                t = (y - BORDER) / float(7 * SCALE - 1)
                canvas.put(ox + x, oy + y, mix(FILL_TOP, FILL_BOTTOM, t), 1.0)
            elif any((x + dx, y + dy) in on for dx in range(-BORDER, BORDER + 1)
                     for dy in range(-BORDER, BORDER + 1)):
                canvas.put(ox + x, oy + y, OUTLINE, 1.0)


def font(page_name):
    canvas = Canvas(PAGE_W, PAGE_H)
    per_row = PAGE_W // (GW + 1)
    chars = []
    for i, ch in enumerate(sorted(GLYPHS)):
        x, y = (i % per_row) * (GW + 1), (i // per_row) * (GH + 1)
        assert y + GH <= PAGE_H, 'font page too small'
        if ch != ' ':
            draw_glyph(canvas, x, y, GLYPHS[ch])
        w, h = (GW, GH) if ch != ' ' else (0, 0)
        chars.append('char id=%-5d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=0     yoffset=0     '
                     'xadvance=%-5d page=0  chnl=0' % (ord(ch), x, y, w, h, GW - BORDER))
    fnt = ('info face="LanternPixel" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 '
           'smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n'
           'common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n'
           'page id=0 file="%s"\n'
           'chars count=%d\n%s\n' % (GH, GH + SCALE, GH - BORDER, PAGE_W, PAGE_H, page_name,
                                     len(chars), '\n'.join(chars)))
    return fnt, canvas.data()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'demo', 'res')
    os.makedirs(out, exist_ok=True)

    def write(name, data):
        mode = 'w' if isinstance(data, str) else 'wb'
        with open(os.path.join(out, name), mode) as f:
            f.write(data)

    for name, shape in (('ball.png', ball((235, 235, 235))), ('star.png', star((255, 210, 60)))):
        c = Canvas(CELL, CELL)
        c.shade(0, 0, CELL, shape)
        write(name, c.data())

    sheet = Canvas(128 * 2, CELL)  # 256 x 32: five frames, room to spare
    for i, (_, shape) in enumerate(SHEET_FRAMES):
        sheet.shade(i * CELL, 0, CELL, shape)
    write('sheet.png', sheet.data())
    write('sheet.plist', sheet_plist([n for n, _ in SHEET_FRAMES], sheet.w, sheet.h, 'sheet.png'))

    fnt, page = font('pixel.png')
    write('pixel.fnt', fnt)
    write('pixel.png', page)


if __name__ == '__main__':
    main()
