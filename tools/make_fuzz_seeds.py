#!/usr/bin/env python3
"""Writes small valid inputs as seed corpora for the fuzz targets: fuzz/corpus/<target>/.

Run from anywhere; the files are committed. Each target starts from inputs its reader accepts,
so the fuzzer reaches past the first checks at once.
"""
import base64
import gzip
import io
import json
import os
import struct
import warnings
import zipfile
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(TOP, "fuzz", "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def kept_bytes_plist():
    # What the writer makes of texts XML cannot hold as they stand: CR as a reference, control
    # characters, NUL and bytes that are not UTF-8 as base64 in an element flagged so.
    def b64(raw):
        return base64.b64encode(raw).decode()
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n    <dict>\n'
            "        <key>v</key>\n        <string>line1&#13;\nline2&#13;end</string>\n"
            "        <key>name&#13;</key>\n        <string>kept</string>\n"
            '        <key encoding="base64">%s</key>\n        <string encoding="base64">%s</string>\n'
            '        <key>list</key>\n        <array>\n            <string encoding="base64">%s</string>\n'
            "            <string> \t\n </string>\n        </array>\n    </dict>\n</plist>\n"
            % (b64(b"k\x01"), b64(b"a\x00b\x1f\xff"), b64(bytes(range(256)))))


def binary_plist():
    # { "a": 1, "b": [true, "x"] } in the binary form: offsets of 1 byte, refs of 1 byte.
    objects = [
        bytes([0xD2, 1, 2, 3, 4]),  # dict of 2: keys 1, 2; values 3, 4
        bytes([0x51]) + b"a",
        bytes([0x51]) + b"b",
        bytes([0x10, 1]),           # integer 1
        bytes([0xA2, 5, 6]),        # array of 2
        bytes([0x09]),              # true
        bytes([0x51]) + b"x",
    ]
    body = b"bplist00"
    offsets = []
    for o in objects:
        offsets.append(len(body))
        body += o
    table_at = len(body)
    body += bytes(offsets)
    body += struct.pack(">6xBBQQQ", 1, 1, len(objects), 0, table_at)
    return body


def pvr_v2(width, height):
    pixels = bytes(width * height * 4)
    header = struct.pack("<11I4sI", 52, height, width, 0, 0x12, len(pixels), 32,
                         0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, b"PVR!", 1)
    return header + pixels


def pvr_v3(width, height, mipmaps):
    fmt = struct.unpack("<Q", b"rgba" + bytes([8, 8, 8, 8]))[0]
    header = struct.pack("<IIQIIIIIIIII", 0x03525650, 0, fmt, 0, 0, height, width, 1, 1, 1, mipmaps, 0)
    data = b""
    w, h = width, height
    for _ in range(mipmaps):
        data += bytes(w * h * 4)
        w, h = max(1, w // 2), max(1, h // 2)
    return header + data


def pkm(width, height):
    pw, ph = (width + 3) // 4 * 4, (height + 3) // 4 * 4
    header = b"PKM 10" + struct.pack(">HHHHH", 0, pw, ph, width, height)
    return header + bytes((pw // 4) * (ph // 4) * 8)


def ccbi_documents():
    # The reader's test fixtures: a plain root, a root at (10, 0.5), and a root whose position a
    # one-second auto-played sequence animates.
    minimal = "69626363 0C00 02 0006 43434E6F6465 01 02 0101010101 01"
    positioned = ("69626363 0C00 06 0006 43434E6F6465 0008 706F736974696F6E 01 02"
                  " 0101010201 0102 00 0500002041 03 01 01")
    animated = ("69626363 0C00 04 0006 43434E6F6465 0008 706F736974696F6E 0003 736571"
                " 02 01 06 01 02 01 01 01"
                " 01 01 02 01 02 02 01 06 00 02 0000 01 02 0500002041 00"
                " 02 01 01 02 00 00 00 01 01")
    # Plain roots nested one level past the reader's limit of 1,000, each the only child of the
    # one above.
    too_deep = "69626363 0C00 02 0006 43434E6F6465 01 02" + " 010101010102" * 1000 + " 010101010101"
    # A plain root whose child count is 2^31, past the bytes left.
    child_count = "69626363 0C00 02 0006 43434E6F6465 01 02 0101010101 0000008000000040"
    return {name: bytes.fromhex(text) for name, text in
            (("minimal.ccbi", minimal), ("positioned.ccbi", positioned), ("animated.ccbi", animated),
             ("too-deep.ccbi", too_deep), ("child-count-2-31.ccbi", child_count))}


def wav(tag, bits, channels, frames):
    """A RIFF WAVE file of silence: format tag 1 (integer PCM) or 3 (float)."""
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, 22050, 22050 * block, block, bits)
    data = bytes(frames * block)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def csb(document, compressed=False):
    """A binary editor file of a JSON object: one class per member list, members in order,
    numbers as "%.9g", booleans "1"/"0", nodes breadth first."""
    classes, class_index, pool, offsets, nodes = [], {}, bytearray(), {}, bytearray()

    def text(t):
        if t not in offsets:
            offsets[t] = len(pool)
            pool.extend(t.encode() + b"\0")
        return offsets[t]

    def letter(v):
        if v is None:
            return "N"
        if isinstance(v, bool):
            return "P" if v else "O"
        return {dict: "Q", list: "R", str: "S"}.get(type(v), "T")

    def value_text(v):
        if isinstance(v, bool):
            return "1" if v else "0"
        if isinstance(v, (int, float)):
            return "%.9g" % v
        return v if isinstance(v, str) else ""

    def class_of(obj):
        key = tuple((letter(v), k) for k, v in obj.items())
        if key not in class_index:
            class_index[key] = len(classes)
            classes.append(key)
        return class_index[key]

    text("")
    queue, next_index = [("object", document, -1, -1)], 1
    while queue:
        kind, v, cls, attr = queue.pop(0)
        obj, idx, count, val, children, kids = -1, -1, 0, 0, 0, []
        if isinstance(v, dict):
            c = class_of(v)
            kids = [("member", m, c, i) for i, m in enumerate(v.values())]
            obj, idx = (cls, attr) if kind == "member" else (c, -1)
        elif isinstance(v, list):
            kids = [("element", e, -1, -1) for e in v]
            obj, idx = (cls, attr) if kind == "member" else (-1, -1)
        elif kind == "member":
            obj, idx, val = cls, attr, text(value_text(v))
        else:
            idx, val = 0, text(value_text(v))
            count = 0 if v is None else (2 if v is True else 1) if isinstance(v, bool) else 5 if isinstance(v, str) else 6
        if kids:
            count, children = len(kids), next_index * 16
            next_index += len(kids)
            queue.extend(kids)
        nodes += struct.pack("<hhB3xII", obj, idx, count, val, children)
    descs, attribs = bytearray(), bytearray()
    for i, key in enumerate(classes):
        descs += struct.pack("<III", 0, text("Class%d" % i), len(attribs))
        for lt, name in key:
            attribs += struct.pack("<b3xI", ord(lt), text(name))
    block = bytes(descs + attribs + nodes + pool)
    a, n = len(descs), len(descs) + len(attribs)
    body = zlib.compress(block, 9) if compressed else block
    head = b"binary editor file".ljust(64, b"\0")
    return head + struct.pack("<IIIIII", len(block), len(body) if compressed else 0, 0, a, n, n + len(nodes)) + body


SCENE = {"classname": "CCNode", "name": "scene", "x": 1, "y": 2, "visible": 1, "objecttag": 5, "zorder": 0,
         "scalex": 1, "scaley": 1, "rotation": 0, "f10": 0,
         "gameobjects": [{"name": "n", "classname": "CCNode", "x": 10, "y": 0, "visible": 0, "objecttag": 6,
                          "zorder": 3, "scalex": 2, "scaley": 0.5, "rotation": 45, "f10": 0, "f11": 0,
                          "gameobjects": [{"name": "g", "classname": "CCNode", "objecttag": 7}],
                          "components": [{"name": "r", "classname": "CCSprite", "fileData": {
                              "path": "a.png", "plistFile": "", "resourceType": 0}}]}],
         "f12": 0, "Triggers": [], "f14": 0, "components": [{"name": "a", "classname": "CCComAudio"}]}
# Every component kind at its binary positions, and triggers for both trigger paths.
def scene_entry(cls, name, path, extra=None):
    entry = {"__type": "c", "classname": cls, "name": name, "f3": 0,
             "fileData": {"path": path, "plistFile": "sheet.plist" if cls == "CCSprite" else "", "resourceType": 0},
             "loop": 1, "selectedactionname": "walk"}
    entry.update(extra or {})
    return entry


FULL_SCENE = dict(SCENE, **{
    "gameobjects": [dict(SCENE["gameobjects"][0], components=[
        scene_entry("CCArmature", "hero", "hero.json"), scene_entry("GUIComponent", "ui", "ui.csb"),
        scene_entry("CCSprite", "frame", "hero.png", {"fileData": {"path": "hero.png", "plistFile": "sheet.plist",
                                                                    "resourceType": 1}}),
        {"__type": "c", "classname": "CCComController", "name": "c"}])],
    "Triggers": [{"id": 1, "conditions": [{"classname": "TimeElapsed", "dataitems": [
        {"key": "s", "value": 2.5}, {"key": "n", "value": 3}, {"key": "b", "value": True}]}],
        "actions": [{"classname": "PlayMovement", "dataitems": [{"key": "n", "value": "walk"}]}],
        "events": [{"id": 0}, {"id": -1}, {"x": 1, "id": 5}]}, {"events": [{"id": 7}]}],
    "components": [scene_entry("CCBackgroundAudio", "m", "song.ogg"),
                   {"__type": "c", "classname": "CCComAttribute", "name": "a",
                    "fileData": {"path": "attr.json", "plistFile": "", "resourceType": 0}}]})
PANEL = {"version": "1.6.0.0", "designWidth": 960, "designHeight": 640,
         "widgetTree": {"classname": "Panel", "options": {"width": 100, "height": 50, "name": "root"},
                        "children": [], "flags": [True, False, None, "x", [1.5]]}}

HERO = {"content_scale": 1,
        "armature_data": [{"strVersion": "1.1", "version": 1.1, "name": "hero", "bone_data": [
            {"name": "body", "parent": "", "x": 4, "color": {"a": 10, "r": 20, "g": 30, "b": 40}, "display_data": [
                {"name": "body.png", "displayType": 0, "skin_data": [{"x": 2, "y": 4, "cX": 1.5}]},
                {"name": "", "displayType": 2, "plist": "fire.plist"}]},
            {"name": "arm", "parent": "body", "display_data": [{"name": "sword", "displayType": 1}]}]}],
        "animation_data": [{"name": "hero", "mov_data": [{"name": "walk", "dr": 12, "lp": True, "twE": 3,
            "mov_bone_data": [{"name": "body", "dl": 0.5, "frame_data": [
                {"fi": 0, "x": 1, "evt": "step", "twEP": [1, 2, 3, 4, 5, 6, 7, 8], "color": {"a": 1, "r": 2, "g": 3, "b": 4}},
                {"fi": 5, "kX": 2.9, "bd_src": 770, "bd_dst": 1}]}]}]}],
        "texture_data": [{"name": "body.png", "width": 40, "height": 80, "pX": 0.25, "pY": 0.75,
                          "contour_data": [{"vertex": [{"x": 1, "y": 2}, {"x": 3, "y": 4}]}]}],
        "config_file_path": ["sheet.png"]}
HERO_XML = """<skeleton version="2.0"><armatures><armature name="hero">
<b name="body" z="0"><d name="body.png"/></b><b name="arm" parent="body" z="1"><d name="sword" isArmature="1"/></b>
</armature></armatures><animations><animation name="hero"><mov name="walk" dr="12" to="4" lp="1" twE="2">
<b name="body"><f lantern_x="0" lantern_y="-10" dr="5" evt="step" twE="NaN"/><f kX="170" dr="3" bd="8"><colorTransform aM="50" a="0"/></f></b>
<b name="arm" dl="1.5"><f lantern_x="5" lantern_y="-10" dr="8"/></b></mov></animation></animations>
<TextureAtlas><SubTexture name="body.png" lantern_pX="10" lantern_pY="20" width="40" height="80">
<con><con_vt x="5" y="-6"/><con_vt x="1" y="-2"/></con></SubTexture></TextureAtlas></skeleton>
"""

UI_TREE = {"version": "1.6.0.0", "textures": [], "designWidth": 960, "designHeight": 640,
           "widgetTree": {"classname": "Panel", "options": {
               "width": 100, "height": 50, "name": "root", "tag": 3, "colorR": 9, "anchorPointX": 0.5,
               "layoutParameter": {"type": 2, "relativeName": "a", "align": 4, "marginLeft": 2}},
               "children": [
                   {"classname": "ScrollView", "options": {"x": 4, "touchAble": 1}, "children": [
                       {"classname": "Panel", "options": {}, "children": []}]},
                   {"classname": "PageView", "options": {}, "children": [
                       {"classname": "Panel", "options": {}, "children": []}]},
                   {"classname": "ListView", "options": {"customProperty": "{\"k\": 1}"}, "children": [
                       {"classname": "DragPanel", "options": {}, "children": []}]},
                   "stray"]},
           "animation": {"actionlist": []}}
# A layout whose animation drives its root (action tag 0) through key frames of every kind;
# frame members stand in the order the binary form reads them.
UI_ANIMATED = dict(UI_TREE, animation={"actionlist": [{
    "name": "Animation0", "loop": True, "unittime": 0.1, "actionnodelist": [{"ActionTag": 0, "actionframelist": [
        {"frameid": 0, "tweenType": 0, "positionx": 0, "positiony": 0, "scalex": 1, "scaley": 1, "rotation": 0,
         "opacity": 255, "colorb": 255, "colorg": 255, "colorr": 255},
        {"frameid": 10, "tweenType": -1, "tweenParameter": [0, 0, 1, 1], "positionx": 100, "positiony": 0,
         "scalex": 2, "scaley": 2, "rotation": 90, "opacity": 0, "colorb": 0, "colorg": 0, "colorr": 255},
        {"frameid": 30, "tweenType": 21, "positionx": 100, "positiony": 200, "rotation": 30}]}]}]})


TIMELINE_SCENE = {
    "textures": ["sheet.plist"], "texturesPng": ["sheet.png"],
    "nodeTree": {"classname": "Node", "options": {"visible": True, "actionTag": 1, "tag": 0}, "children": [
        {"classname": "Sprite", "options": {"fileName": "a.png", "visible": True, "x": 10, "y": 20, "actionTag": 2,
                                            "opacity": 128, "flipX": True}, "children": []},
        {"classname": "Node", "options": {"fileName": "inner.json", "rotationSkewX": 30, "colorG": 0}},
        {"classname": "Layout", "options": {"actionTag": 3}, "children": [], "ZOrder": 4, "actionTag": 9},
        {"classname": "Particle", "options": {"plistFile": "fire.plist"}},
        {"classname": "Text", "options": {}}]},
    "action": {"duration": 30, "speed": 1, "timelines": [
        {"frameType": "PositionFrame", "actionTag": 2, "frames": [
            {"frameIndex": 0, "tween": True, "x": 0, "y": 0}, {"frameIndex": 30, "tween": False, "x": 100, "y": 50}]},
        {"frameType": "ColorFrame", "actionTag": 2, "frames": [
            {"frameIndex": 0, "tween": True, "alpha": 255, "red": 255, "green": 255, "blue": 255},
            {"frameIndex": 20, "alpha": 0, "red": 9}]},
        {"frameType": "EventFrame", "actionTag": 2, "frames": [{"frameIndex": 15, "value": "hit"}]}]},
}
TIMELINE_KINDS = {"nodeTree": {"classname": "Sprite", "options": {"actionTag": 1}}, "action": {"duration": 12, "timelines": [
    {"frameType": t, "actionTag": 1, "frames": [dict({"frameIndex": 0, "tween": True}, **keys),
                                                dict({"frameIndex": 6, "tween": True}, **keys)]}
    for t, keys in [("VisibleFrame", {"value": True}), ("ScaleFrame", {"x": 2, "y": 3}), ("RotationFrame", {"rotation": 9}),
                    ("SkewFrame", {"x": 1, "y": 2}), ("RotationSkewFrame", {"x": 3}), ("AnchorFrame", {"x": 1}),
                    ("InnerActionFrame", {"innerActionType": 1, "startFrame": 2}), ("TextureFrame", {"value": "a.png"}),
                    ("ZOrderFrame", {"value": 2})]]}}


# Images, archives and compressed data, written byte by byte, and damaged forms of them.

def png(width, height, color_type=6, bit_depth=8):
    """A PNG of a gradient: colour type 6 (RGBA), 2 (RGB), 0 (grey) or 3 (palette of 4)."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    rows = b""
    for y in range(height):
        row = bytes(((x * 37 + y * 11 + c * 70) % 256) if color_type != 3 else (x + y) % 4
                    for x in range(width) for c in range(channels))
        rows += bytes([y % 5]) + row  # every filter type in turn
    chunks = [(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0))]
    if color_type == 3:
        chunks.append((b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])))
        chunks.append((b"tRNS", bytes([255, 128, 0, 255])))
    chunks.append((b"IDAT", zlib.compress(rows, 9)))
    chunks.append((b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(png_chunk(t, d) for t, d in chunks)


def png_chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))


def jpeg(width, height, components):
    """A baseline JPEG of one flat colour: every block is a DC difference of 0 and an end of
    block, each coded in two bits by one-symbol Huffman tables."""
    def segment(marker, body):
        return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body
    out = b"\xFF\xD8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += segment(0xDB, b"\x00" + bytes([1] * 64))
    sof = struct.pack(">BHHB", 8, height, width, components)
    for c in range(components):
        sof += bytes([c + 1, 0x11, 0])
    out += segment(0xC0, sof)
    counts = bytes([0, 1] + [0] * 14)
    out += segment(0xC4, b"\x00" + counts + b"\x00")  # DC table 0: category 0 as "00"
    out += segment(0xC4, b"\x10" + counts + b"\x00")  # AC table 0: end of block as "00"
    sos = bytes([components])
    for c in range(components):
        sos += bytes([c + 1, 0x00])
    out += segment(0xDA, sos + b"\x00\x3F\x00")
    blocks = ((width + 7) // 8) * ((height + 7) // 8) * components
    bits = "0000" * blocks
    bits += "1" * (-len(bits) % 8)
    data = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return out + data.replace(b"\xFF", b"\xFF\x00") + b"\xFF\xD9"


def tiff(width, height, samples=3):
    """An uncompressed little-endian TIFF, one strip, 8 bits per sample."""
    pixels = bytes((i * 7) % 256 for i in range(width * height * samples))
    entries = [(256, 3, 1, width), (257, 3, 1, height), (258, 3, 1, 8), (259, 3, 1, 1),
               (262, 3, 1, 2 if samples >= 3 else 1), (273, 4, 1, 0), (277, 3, 1, samples),
               (278, 3, 1, height), (279, 4, 1, len(pixels)), (284, 3, 1, 1)]
    if samples == 4:
        entries.append((338, 3, 1, 2))
    entries.sort()
    ifd_size = 2 + 12 * len(entries) + 4
    data_at = 8 + ifd_size
    ifd = struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        value = data_at if tag == 273 else value
        ifd += struct.pack("<HHI", tag, kind, count) + (struct.pack("<HH", value, 0) if kind == 3
                                                         else struct.pack("<I", value))
    return b"II*\x00" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + pixels


class BitWriter:
    """Bits packed from the low end of each byte up."""

    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, value, bits):
        self.value |= value << self.count
        self.count += bits

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


def webp_lossless(width, height, argb):
    """A lossless WebP of one colour: five one-symbol prefix codes, so the pixels take no bits."""
    bits = BitWriter()
    bits.put(0x2F, 8)
    bits.put(width - 1, 14)
    bits.put(height - 1, 14)
    bits.put(1, 1)  # alpha used
    bits.put(0, 3)  # version
    bits.put(0, 1)  # no transform
    bits.put(0, 1)  # no colour cache
    bits.put(0, 1)  # no meta prefix codes
    a, r, g, b = (argb >> 24) & 255, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255
    for symbol in (g, r, b, a):
        bits.put(1, 1)  # simple code
        bits.put(0, 1)  # one symbol
        bits.put(1, 1)  # of 8 bits
        bits.put(symbol, 8)
    bits.put(1, 1)  # the distance code: one symbol of 1 bit, 0
    bits.put(0, 1)
    bits.put(0, 1)
    bits.put(0, 1)
    payload = bits.bytes()
    chunk = b"VP8L" + struct.pack("<I", len(payload)) + payload + b"\x00" * (len(payload) % 2)
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def image_seeds():
    """The image fuzz target's inputs: a first byte picking the decoder (0 by content, 1 WebP,
    2 raw RGBA of data[1] % 32 x data[2] % 32), then the data."""
    rgba = png(5, 3)
    seeds = {
        "rgba.png": b"\x00" + rgba,
        "rgb.png": b"\x00" + png(4, 4, 2),
        "grey.png": b"\x00" + png(3, 2, 0),
        "palette.png": b"\x00" + png(4, 2, 3),
        "grey.jpg": b"\x00" + jpeg(8, 8, 1),
        "colour.jpg": b"\x00" + jpeg(16, 9, 3),
        "rgb.tif": b"\x00" + tiff(3, 2),
        "rgba.tif": b"\x00" + tiff(2, 2, 4),
        "colour.webp": b"\x01" + webp_lossless(7, 5, 0x80FF4020),
        "raw-4x4": b"\x02" + bytes([4, 4]) + bytes(range(62)),
        # Damaged: cut inside the pixel data, a bad checksum, a header beyond the size limits,
        # a scan that stops, a strip past the end, a short WebP and raw data too short.
        "cut.png": b"\x00" + rgba[:len(rgba) - 30],
        "bad-crc.png": b"\x00" + rgba[:29] + bytes([rgba[29] ^ 0xFF]) + rgba[30:],
        "huge.png": b"\x00" + rgba[:8] + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 65535, 65535, 8, 6, 0, 0, 0))
                    + rgba[33:],
        "cut.jpg": b"\x00" + jpeg(16, 16, 3)[:-6],
        "strip-past-end.tif": b"\x00" + tiff(3, 2)[:-4],
        "cut.webp": b"\x01" + webp_lossless(7, 5, 0x80FF4020)[:20],
        "raw-short": b"\x02" + bytes([8, 8]) + bytes(10),
    }
    return seeds


def ccz(data, version=2, declared=None):
    body = zlib.compress(data)
    return b"CCZ!" + struct.pack(">HHII", 0, version, 0, len(data) if declared is None else declared) + body


def inflate_seeds():
    text = b"Lantern inflates this text. " * 20
    zlib_stream = zlib.compress(text)
    gzip_stream = gzip.compress(text, mtime=0)
    return {
        "text.zlib": zlib_stream,
        "text.gz": gzip_stream,
        "stored.zlib": zlib.compress(text, 0),
        "text.ccz": ccz(text),
        "version0.ccz": ccz(text, 0),
        # Damaged: a cut stream, a bad checksum, a gzip trailer missing, CCZ lengths that lie,
        # a CCZ of a later version and an enciphered one without its key.
        "cut.zlib": zlib_stream[:len(zlib_stream) // 2],
        "bad-adler.zlib": zlib_stream[:-1] + bytes([zlib_stream[-1] ^ 1]),
        "no-trailer.gz": gzip_stream[:-8],
        "short-length.ccz": ccz(text, declared=len(text) // 2),
        "long-length.ccz": ccz(text, declared=len(text) * 2),
        "4GB-length.ccz": ccz(text, declared=0xFFFFFFFF),
        "version3.ccz": ccz(text, 3),
        "enciphered.ccz": b"CCZp" + ccz(text)[4:],
    }


def plist_value(value):
    if isinstance(value, bool):
        return "<true/>" if value else "<false/>"
    if isinstance(value, int):
        return "<integer>%d</integer>" % value
    if isinstance(value, float):
        return "<real>%g</real>" % value
    return "<string>%s</string>" % value


def plist(entries):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
            + "".join("<key>%s</key>%s" % (k, plist_value(v)) for k, v in entries.items())
            + "</dict></plist>\n")


def particle_seeds():
    texture = base64.b64encode(gzip.compress(png(4, 4), mtime=0)).decode()
    common = {
        "maxParticles": 40, "duration": -1.0, "angle": 90.0, "angleVariance": 30.0,
        "blendFuncSource": 770, "blendFuncDestination": 1, "particleLifespan": 0.5,
        "particleLifespanVariance": 0.1, "startParticleSize": 8.0, "startParticleSizeVariance": 2.0,
        "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0, "rotationStart": 0.0,
        "rotationStartVariance": 10.0, "rotationEnd": 180.0, "rotationEndVariance": 0.0,
        "sourcePositionx": 8.0, "sourcePositiony": 8.0, "sourcePositionVariancex": 2.0,
        "sourcePositionVariancey": 2.0, "startColorRed": 1.0, "startColorGreen": 0.5,
        "startColorBlue": 0.2, "startColorAlpha": 1.0, "startColorVarianceRed": 0.1,
        "startColorVarianceGreen": 0.1, "startColorVarianceBlue": 0.1, "startColorVarianceAlpha": 0.0,
        "finishColorRed": 0.0, "finishColorGreen": 0.0, "finishColorBlue": 0.0, "finishColorAlpha": 0.0,
        "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
        "finishColorVarianceAlpha": 0.0, "textureFileName": "fire.png", "textureImageData": texture,
    }
    gravity = dict(common, emitterType=0, gravityx=0.0, gravityy=-40.0, speed=60.0, speedVariance=10.0,
                   radialAcceleration=5.0, radialAccelVariance=1.0, tangentialAcceleration=3.0,
                   tangentialAccelVariance=1.0, rotationIsDir=True)
    radius = dict(common, emitterType=1, maxRadius=20.0, maxRadiusVariance=4.0, minRadius=2.0,
                  rotatePerSecond=90.0, rotatePerSecondVariance=10.0)
    return {
        "gravity.plist": plist(gravity),
        "radius.plist": plist(radius),
        "no-texture.plist": plist({k: v for k, v in gravity.items() if k != "textureImageData"}),
        # Damaged: texture data that is not base64, base64 that is not gzip, gzip that is not
        # an image, no particles, a negative count and a truncated file.
        "texture-not-base64.plist": plist(dict(gravity, textureImageData="@@@@")),
        "texture-not-gzip.plist": plist(dict(gravity, textureImageData="AAECAwQF")),
        "texture-not-image.plist": plist(dict(gravity, textureImageData=base64.b64encode(
            gzip.compress(b"not an image", mtime=0)).decode())),
        "no-particles.plist": plist(dict(radius, maxParticles=0)),
        "negative-count.plist": plist(dict(radius, maxParticles=-5)),
        "cut.plist": plist(gravity)[:400],
    }


def sax_seeds():
    return {
        "document.xml": '<?xml version="1.0" encoding="UTF-8"?>\n<!-- a comment -->\n'
                        '<root a="1" b="x &amp; y"><item id="7">text &lt;here&gt; &#65;&#x42;</item>'
                        "<empty/><![CDATA[raw <data>]]><item>caf\u00e9</item></root>\n",
        "attributes.xml": "<a " + " ".join('k%d="v%d"' % (i, i) for i in range(40)) + "/>",
        "nested.xml": "<n>" * 90 + "deep" + "</n>" * 90,
        # Damaged: unclosed and crossed elements, nesting past the parser's limit, an attribute
        # without a value, bytes that are not UTF-8, an unknown entity and a declaration alone.
        "unclosed.xml": "<root><item>text</root>",
        "crossed.xml": "<a><b></a></b>",
        "too-deep.xml": "<n>" * 5000 + "</n>" * 5000,
        "bare-attribute.xml": "<a key></a>",
        "not-utf8.xml": b'<a b="\xff\xfe">\xc3\x28</a>',
        "unknown-entity.xml": "<a>&nothing;</a>",
        "declaration-only.xml": '<?xml version="1.0"?>',
    }


def tga(kind, width, height, depth, pixels, descriptor=0, ident=b""):
    return (struct.pack("<BBBHHBHHHHBB", len(ident), 0, kind, 0, 0, 0, 0, 0, width, height, depth, descriptor)
            + ident + pixels)


def tga_rle(depth, runs):
    """Run-length pixel data: (count, pixel, repeated) per packet."""
    out = b""
    for count, pixel, repeated in runs:
        if repeated:
            out += bytes([0x80 | (count - 1)]) + pixel
        else:
            out += bytes([count - 1]) + pixel * count
    return out


def tga_seeds():
    rgb = bytes((i * 13) % 256 for i in range(3 * 3 * 2))
    rgba = bytes((i * 29) % 256 for i in range(2 * 2 * 4))
    rle = tga_rle(4, [(3, b"\x10\x20\x30\xff", True), (2, b"\x01\x02\x03\x04", False), (1, b"\x09\x09\x09\x09", True)])
    return {
        "rgb.tga": tga(2, 3, 2, 24, rgb),
        "rgba-top-down.tga": tga(2, 2, 2, 32, rgba, 0x28),
        "grey.tga": tga(3, 4, 2, 8, bytes(range(8))),
        "rgb16.tga": tga(2, 2, 2, 16, bytes(8)),
        "rle.tga": tga(10, 3, 2, 32, rle),
        "with-id.tga": tga(2, 1, 1, 24, b"\x01\x02\x03", ident=b"lantern"),
        # Damaged: run-length data that stops early, pixels missing, an indexed image, an id
        # longer than the file, a size of 32,768 and more, a header cut short.
        "rle-cut.tga": tga(10, 3, 2, 32, rle[:7]),
        "short.tga": tga(2, 3, 2, 24, rgb[:10]),
        "indexed.tga": tga(1, 2, 2, 8, bytes(4)),
        "id-past-end.tga": bytes([200]) + tga(2, 1, 1, 24, b"\x01\x02\x03")[1:],
        "negative-size.tga": tga(2, 0x8000, 1, 24, b"\x01\x02\x03"),
        "header-only.tga": tga(2, 3, 2, 24, b"")[:12],
    }


def tmx(layers, extra="", orientation="orthogonal", width=4, height=3):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="%s" width="%d" height="%d" tilewidth="8" tileheight="8">'
            '<properties><property name="title" value="seed"/></properties>'
            '<tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8" spacing="1" margin="2">'
            '<image source="tiles.png" width="34" height="34"/>'
            '<tile id="2"><properties><property name="solid" value="1"/></properties></tile></tileset>'
            % (orientation, width, height) + layers + extra + "</map>\n")


def tmx_layer(name, cells, width=4, height=3, compression="", attrs=""):
    raw = b"".join(struct.pack("<I", c) for c in cells)
    if compression == "zlib":
        raw = zlib.compress(raw)
    elif compression == "gzip":
        raw = gzip.compress(raw, mtime=0)
    comp = ' compression="%s"' % compression if compression else ""
    return ('<layer name="%s" width="%d" height="%d"%s><data encoding="base64"%s>%s</data></layer>'
            % (name, width, height, attrs, comp, base64.b64encode(raw).decode()))


def tmx_seeds():
    cells = [1, 2, 3, 0, 0x80000001, 0x40000002, 0x20000003, 4, 5, 6, 7, 8]
    objects = ('<objectgroup name="things" x="1" y="1"><properties><property name="k" value="v"/></properties>'
               '<object name="door" type="exit" x="8" y="16" width="8" height="8"/>'
               '<object name="shape" x="4" y="4"><polygon points="0,0 8,0 8,8"/></object>'
               '<object gid="3" x="0" y="0"/></objectgroup>')
    plain = tmx_layer("ground", cells)
    return {
        "base64.tmx": tmx(plain, objects),
        "zlib.tmx": tmx(tmx_layer("ground", cells, compression="zlib", attrs=' opacity="0.5" visible="0"')),
        "gzip.tmx": tmx(tmx_layer("a", cells, compression="gzip") + tmx_layer("b", cells[::-1], compression="zlib")),
        "isometric.tmx": tmx(plain, orientation="isometric"),
        "hexagonal.tmx": tmx(plain, orientation="hexagonal"),
        # Damaged: data shorter than the layer, a layer far past the cell budget, XML and CSV
        # cells, an unknown compression, zlib data cut short and an unclosed map.
        "short-data.tmx": tmx(tmx_layer("ground", cells[:5])),
        "huge-layer.tmx": tmx(tmx_layer("ground", cells, width=1000000, height=1000000)),
        "xml-cells.tmx": tmx('<layer name="x" width="1" height="1"><data><tile gid="1"/></data></layer>'),
        "csv-cells.tmx": tmx('<layer name="c" width="2" height="1"><data encoding="csv">1,2</data></layer>'),
        "unknown-compression.tmx": tmx(tmx_layer("ground", cells, compression="zlib").replace("zlib", "lzma")),
        "cut-zlib.tmx": tmx('<layer name="g" width="4" height="3"><data encoding="base64" compression="zlib">%s'
                            '</data></layer>' % base64.b64encode(zlib.compress(bytes(48))[:6]).decode()),
        "unclosed.tmx": tmx(plain)[:-8],
        "tile-before-tileset.tmx": '<map version="1.0" width="1" height="1"><tile id="1"/><image source="x.png"/></map>',
    }


def zip_archive(entries, comment=b""):
    """A zip of (name, data, deflated) entries with a fixed date."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        archive.comment = comment
        for name, data, deflated in entries:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 2, 3, 4, 6))
            info.compress_type = zipfile.ZIP_DEFLATED if deflated else zipfile.ZIP_STORED
            archive.writestr(info, data)
    return out.getvalue()


def zip_seeds():
    text = b"lantern zip entry " * 30
    entries = [("stored.txt", b"plain bytes", False), ("dir/", b"", False), ("dir/deflated.txt", text, True),
               ("empty.bin", b"", True)]
    archive = zip_archive(entries, b"seed")
    local = archive.find(b"PK\x03\x04", 1)  # the second entry's local header
    central = archive.rfind(b"PK\x05\x06")
    bad_crc = bytearray(archive)
    bad_crc[14] ^= 0xFF  # the first entry's checksum in its local header
    lying_size = bytearray(archive)
    first_central = archive.find(b"PK\x01\x02")
    lying_size[first_central + 24:first_central + 28] = struct.pack("<I", 0xFFFFFFF0)
    past_end = bytearray(archive)
    past_end[central + 16:central + 20] = struct.pack("<I", len(archive) * 4)
    many = bytearray(archive)
    many[central + 8:central + 12] = struct.pack("<HH", 0xFFFF, 0xFFFF)
    return {
        "archive.zip": archive,
        "one-deflated.zip": zip_archive([("a.txt", text, True)]),
        # Damaged: cut before its directory, a bad checksum, an entry claiming 4 GB, a
        # directory past the end, an entry count that lies and a local header cut short.
        "no-directory.zip": archive[:central - 40],
        "bad-crc.zip": bytes(bad_crc),
        "4GB-entry.zip": bytes(lying_size),
        "directory-past-end.zip": bytes(past_end),
        "lying-count.zip": bytes(many),
        "cut-local-header.zip": archive[:local + 10],
    }


def update_package_seeds():
    text = b"lantern update " * 40
    entries = [("scripts/", b"", False), ("scripts/main.lua", b"print('updated')\n", False),
               ("res/deep/ball.txt", text, True), ("empty.bin", b"", True)]
    package = zip_archive(entries)
    bad_crc = bytearray(package)
    second = package.find(b"PK\x01\x02", package.find(b"PK\x01\x02") + 1)
    bad_crc[second + 16] ^= 0xFF  # main.lua's checksum in the directory, which the reader checks
    central = package.rfind(b"PK\x05\x06")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the duplicate name is the point
        twice = zip_archive([("a.txt", b"one", False), ("a.txt", b"two", True)])
    return {
        "package.zip": package,
        "empty.zip": zip_archive([]),
        # Refused: names that leave the storage folder or take the staging folder's name, an
        # entry twice, a file where a folder must go, a bad checksum, and a package cut short.
        "parent.zip": zip_archive([("ok.txt", b"fine", False), ("../escape.txt", b"x", False)]),
        "absolute.zip": zip_archive([("/tmp/escape.txt", b"x", False)]),
        "backslashes.zip": zip_archive([("sub\\..\\..\\escape.txt", b"x", False)]),
        "staging-name.zip": zip_archive([("lantern-update-temp-package.zip.unpack/a.txt", b"x", False)]),
        "twice.zip": twice,
        "file-then-folder.zip": zip_archive([("a", b"file", False), ("a/b.txt", b"x", False)]),
        "bad-crc.zip": bytes(bad_crc),
        "no-directory.zip": package[:central - 20],
    }


def main():
    write("fuzz_plist_xml", "dict.plist",
          '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
          "<key>name</key><string>a &amp; b</string><key>n</key><integer>-3</integer>"
          "<key>r</key><real>0.5</real><key>ok</key><true/><key>when</key><date>2026-01-02T03:04:05Z</date>"
          "<key>raw</key><data>AAEC</data><key>list</key><array><string>x</string><dict/></array>"
          "</dict></plist>\n")
    write("fuzz_plist_xml", "kept-bytes.plist", kept_bytes_plist())
    write("fuzz_plist_binary", "dict.bplist", binary_plist())
    with open(os.path.join(TOP, "tests", "fixtures", "fonts", "tiny.fnt"), "rb") as f:
        write("fuzz_bmfont", "tiny.fnt", f.read())
    write("fuzz_pvr", "rgba-v2.pvr", pvr_v2(4, 4))
    write("fuzz_pvr", "rgba-v3-mips.pvr", pvr_v3(4, 4, 3))
    write("fuzz_pkm", "etc1.pkm", pkm(6, 5))
    # The sound reader's first byte picks the reader: even for the PCM reader.
    write("fuzz_sound_file", "s16-stereo.wav", b"\x00" + wav(1, 16, 2, 64))
    write("fuzz_sound_file", "s32-mono.wav", b"\x00" + wav(1, 32, 1, 64))
    write("fuzz_sound_file", "float-mono.wav", b"\x00" + wav(3, 32, 1, 64))
    write("fuzz_sound_file", "u8-as-decoded.wav", b"\x01" + wav(1, 8, 1, 64))
    write("fuzz_accelerometer", "sample.txt", "acc,12.5,0.1,-0.98,0.05")
    hero = os.path.join(TOP, "tests", "fixtures", "BoneKit", "hero")
    for name in ("skeleton.xml", "texture.xml"):
        with open(os.path.join(hero, name), "rb") as f:
            write("fuzz_bonekit_xml", name, f.read())
    write("fuzz_bonekit_xml", "cycle.xml",
          '<boneKit version="2.3" frameRate="30" name="c"><armature name="a">'
          '<bone name="x" parent="y"/><bone name="y" parent="x"/><bone name="z" parent="x"><transform x="1" scX="2" scY="2"/></bone>'
          '<skin name="s"><slot name="t" parent="z" z="2"><display name="d" type="armature"/></slot></skin>'
          '<animation name="m" duration="30" tweenEasing="1"><timeline name="z" offset="0.5">'
          '<frame duration="10" tweenRotate="-2" tweenEasing="2"><transform skX="170" scX="1" scY="1"/></frame>'
          '<frame duration="20" hide="1"><transform skX="-170"/><colorTransform rM="50" aO="-10"/></frame>'
          '</timeline><timeline name="x"><frame duration="30"/></timeline></animation></armature></boneKit>')
    write("fuzz_accelerometer", "extra-fields.txt", "acc,1,2,3,4,5,6")
    for name, data in ccbi_documents().items():
        write("fuzz_ccbi", name, data)
    write("fuzz_coco_loader", "panel.csb", csb(PANEL))
    write("fuzz_coco_loader", "panel-zlib.csb", csb(PANEL, True))
    write("fuzz_coco_loader", "scene.csb", csb(SCENE))
    write("fuzz_armature_json", "hero.json", json.dumps(HERO))
    write("fuzz_armature_csb", "hero.csb", csb(HERO))
    write("fuzz_armature_csb", "hero-zlib.csb", csb(HERO, True))
    write("fuzz_armature_xml", "hero.xml", HERO_XML)
    write("fuzz_scene_reader", "scene.json", b"\x00" + json.dumps(SCENE).encode())
    write("fuzz_scene_reader", "scene.csb", b"\x01" + csb(SCENE))
    write("fuzz_scene_reader", "scene-render.csb", b"\x03" + csb(SCENE, True))
    write("fuzz_scene_reader", "full-native.json", b"\x00" + json.dumps(FULL_SCENE).encode())
    write("fuzz_scene_reader", "full-script.json", b"\x04" + json.dumps(FULL_SCENE).encode())
    write("fuzz_scene_reader", "full-native.csb", b"\x01" + csb(FULL_SCENE))
    write("fuzz_scene_reader", "full-script.csb", b"\x05" + csb(FULL_SCENE))
    write("fuzz_scene_reader", "full-script-render.csb", b"\x07" + csb(FULL_SCENE, True))
    write("fuzz_ui_layout_json", "panel.json", json.dumps(UI_TREE))
    write("fuzz_ui_layout_json", "old-panel.json", json.dumps(dict(UI_TREE, version="0.2.4.9")))
    write("fuzz_ui_layout_binary", "panel.csb", csb(UI_TREE))
    write("fuzz_ui_layout_binary", "panel-zlib.csb", csb(UI_TREE, True))
    with open(os.path.join(TOP, "tests", "fixtures", "ui", "every-kind.json"), encoding="utf-8") as f:
        every_kind = json.load(f)
    write("fuzz_ui_layout_json", "every-kind.json", json.dumps(every_kind))
    write("fuzz_ui_layout_json", "old-every-kind.json", json.dumps(dict(every_kind, version="0.2.4.9")))
    write("fuzz_ui_layout_binary", "every-kind.csb", csb(every_kind))
    write("fuzz_ui_layout_json", "animated.json", json.dumps(UI_ANIMATED))
    write("fuzz_ui_layout_binary", "animated.csb", csb(UI_ANIMATED))
    write("fuzz_action_timeline", "scene.json", json.dumps(TIMELINE_SCENE))
    write("fuzz_action_timeline", "kinds.json", json.dumps(TIMELINE_KINDS))
    for target, seeds in (("fuzz_image_decode", image_seeds()), ("fuzz_inflate", inflate_seeds()),
                          ("fuzz_particle_plist", particle_seeds()), ("fuzz_sax_parse", sax_seeds()),
                          ("fuzz_tga", tga_seeds()), ("fuzz_tmx_parse", tmx_seeds()),
                          ("fuzz_zip_memory", zip_seeds()),
                          ("fuzz_update_package", update_package_seeds())):
        for name, data in seeds.items():
            write(target, name, data)


if __name__ == "__main__":
    main()
