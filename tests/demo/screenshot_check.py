#!/usr/bin/env python3
"""Checks that a screenshot of the demo game shows a scene, not a blank or single-colour frame:
usage: screenshot_check.py FILE.png. Exits non-zero with a reason otherwise."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    pos, idat, header = 8, b'', None
    while pos + 8 <= len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif tag == b'IDAT':
            idat += body
        elif tag == b'IEND':
            break
        pos += 12 + length
    if not header:
        raise ValueError('no header')
    w, h, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or not channels or interlace:
        raise ValueError('unexpected PNG kind (depth %d, colour %d, interlace %d)' % (depth, colour, interlace))
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = [tuple(row[x * channels:x * channels + 3]) for row in rows for x in range(w)]
    return w, h, pixels


def main():
    try:
        w, h, pixels = read_png(sys.argv[1])
    except (OSError, ValueError, zlib.error) as e:
        sys.exit('cannot read %s: %s' % (sys.argv[1], e))
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    background, most = max(counts.items(), key=lambda item: item[1])
    other = len(pixels) - most
    print('%dx%d, %d colours, %.1f%% off the background %s' % (w, h, len(counts), 100.0 * other / len(pixels),
                                                              background))
    if background == (0, 0, 0) and most == len(pixels):
        sys.exit('blank (all black) screenshot')
    if len(counts) < 32 or other < len(pixels) // 50:
        sys.exit('the screenshot shows hardly anything beside its background')


if __name__ == '__main__':
    main()
