#!/usr/bin/env python3
"""Writes small valid inputs as seed corpora for the fuzz targets: fuzz/corpus/<target>/.

Run from anywhere; the files are committed. Each target starts from inputs its reader accepts,
so the fuzzer reaches past the first checks at once.
"""
import json
import os
import struct
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(TOP, "fuzz", "corpus")


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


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
    return {name: bytes.fromhex(text) for name, text in
            (("minimal.ccbi", minimal), ("positioned.ccbi", positioned), ("animated.ccbi", animated),
             ("too-deep.ccbi", too_deep))}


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


def main():
    write("fuzz_plist_xml", "dict.plist",
          '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
          "<key>name</key><string>a &amp; b</string><key>n</key><integer>-3</integer>"
          "<key>r</key><real>0.5</real><key>ok</key><true/><key>when</key><date>2026-01-02T03:04:05Z</date>"
          "<key>raw</key><data>AAEC</data><key>list</key><array><string>x</string><dict/></array>"
          "</dict></plist>\n")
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


if __name__ == "__main__":
    main()
