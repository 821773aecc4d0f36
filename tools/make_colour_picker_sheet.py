#!/usr/bin/env python3
"""Draws the colour picker's sprite sheet into extensions/ (or the directory given):
CCControlColourPickerSpriteSheet.png + CCControlColourPickerSpriteSheet.plist (format-2 frames).

Frames and their geometry, in the picker's terms:
- menuColourPanelBackground.png (216 x 196): the panel; its lower-left corner is the panel corner.
- huePickerBackground.png (180 x 180): the hue ring, drawn between radii 60 and 80 around the
  image centre, hue 0 on the left growing counter-clockwise (180 on the right). Placed at the
  panel corner + (8, 8), its centre lands on (-10, 0) of the panel, where the picker's touch
  band (59 < d < 80) is measured from.
- colourPickerBackground.png (140 x 140): a white square over the active area (35..105 on both
  axes), tinted with the hue at run time.
- colourPickerOverlay.png: white, transparent at the square's left edge, opaque at its right.
- colourPickerShadow.png: black, transparent at the square's top edge, opaque at its bottom.
- colourPicker.png (16 x 16): the round marker.

Pure Python; the output is deterministic, so re-running it changes nothing.
"""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_art import Canvas  # noqa: E402

SHEET_W, SHEET_H = 512, 512
PANEL = (216, 196)
RING = 180
SQUARE = 140
BOX_OFFSET, BOX_SIDE = 35, 70
MARKER = 16
NAME = 'CCControlColourPickerSpriteSheet'


def panel(c, ox, oy):
    w, h = PANEL
    radius = 12
    for y in range(h):
        for x in range(w):
            # distance outside the rounded rectangle's core
            dx = max(radius - x - 0.5, 0, x + 0.5 - (w - radius))
            dy = max(radius - y - 0.5, 0, y + 0.5 - (h - radius))
            d = math.hypot(dx, dy)
            if d > radius:
                continue
            cover = min(1.0, radius - d)
            edge = d > radius - 2
            c.put(ox + x, oy + y, (150, 150, 160) if edge else (58, 60, 68), cover)


def hue_ring(c, ox, oy):
    centre = RING / 2.0
    for y in range(RING):
        for x in range(RING):
            dx = x + 0.5 - centre
            dy = centre - (y + 0.5)  # image rows go down, node space goes up
            r = math.hypot(dx, dy)
            if r < 59.5 or r > 80.5:
                continue
            cover = min(1.0, r - 59.5, 80.5 - r)
            hue = (math.degrees(math.atan2(dy, dx)) + 180.0) % 360.0
            rgb = tuple(int(round(v * 255)) for v in colorsys.hsv_to_rgb(hue / 360.0, 1, 1))
            c.put(ox + x, oy + y, rgb, cover)


def square(c, ox, oy, paint):
    """paint(u, v) gives (rgb, alpha) for u, v in 0..1 across the active square (v = 0 on top)."""
    for y in range(BOX_SIDE):
        for x in range(BOX_SIDE):
            rgb, a = paint((x + 0.5) / BOX_SIDE, (y + 0.5) / BOX_SIDE)
            c.put(ox + BOX_OFFSET + x, oy + BOX_OFFSET + y, rgb, a)


def marker(c, ox, oy):
    centre = MARKER / 2.0
    for y in range(MARKER):
        for x in range(MARKER):
            r = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
            if r > 7.5:
                continue
            cover = min(1.0, 7.5 - r)
            if r > 5.5:
                c.put(ox + x, oy + y, (30, 30, 30), cover)
            elif r > 3.5:
                c.put(ox + x, oy + y, (255, 255, 255), 1.0)


# (name, x, y, w, h, painter) with the origin at the sheet's top-left corner.
FRAMES = [
    ('menuColourPanelBackground.png', 0, 0, PANEL[0], PANEL[1], panel),
    ('huePickerBackground.png', 220, 0, RING, RING, hue_ring),
    ('colourPickerBackground.png', 0, 200, SQUARE, SQUARE,
     lambda c, x, y: square(c, x, y, lambda u, v: ((255, 255, 255), 1.0))),
    ('colourPickerOverlay.png', 144, 200, SQUARE, SQUARE,
     lambda c, x, y: square(c, x, y, lambda u, v: ((255, 255, 255), u))),
    ('colourPickerShadow.png', 288, 200, SQUARE, SQUARE,
     lambda c, x, y: square(c, x, y, lambda u, v: ((0, 0, 0), v))),
    ('colourPicker.png', 432, 200, MARKER, MARKER, marker),
]


def plist():
    items = ''.join(
        '        <key>%s</key>\n'
        '        <dict>\n'
        '            <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n'
        '            <key>offset</key><string>{0,0}</string>\n'
        '            <key>rotated</key><false/>\n'
        '            <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n'
        '            <key>sourceSize</key><string>{%d,%d}</string>\n'
        '        </dict>\n' % (name, x, y, w, h, w, h, w, h) for name, x, y, w, h, _ in FRAMES)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n<dict>\n'
            '    <key>frames</key>\n    <dict>\n%s    </dict>\n'
            '    <key>metadata</key>\n    <dict>\n'
            '        <key>format</key><integer>2</integer>\n'
            '        <key>size</key><string>{%d,%d}</string>\n'
            '        <key>textureFileName</key><string>%s.png</string>\n'
            '    </dict>\n</dict>\n</plist>\n' % (items, SHEET_W, SHEET_H, NAME))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'extensions')
    os.makedirs(out, exist_ok=True)
    sheet = Canvas(SHEET_W, SHEET_H)
    for _, x, y, _, _, paint in FRAMES:
        paint(sheet, x, y)
    with open(os.path.join(out, NAME + '.png'), 'wb') as f:
        f.write(sheet.data())
    with open(os.path.join(out, NAME + '.plist'), 'w') as f:
        f.write(plist())


if __name__ == '__main__':
    main()
