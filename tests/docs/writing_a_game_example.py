#!/usr/bin/env python3
"""Runs the examples of docs/writing-a-game.md as games.

    writing_a_game_example.py GUIDE.md PLAYER WORK_DIR

The guide's first Lua block is the example main.lua; every later Lua block that follows a line
"<!-- example: NAME -->" is an example of its own. Each runs as the game folder
WORK_DIR/writing_a_game[_NAME]: the block as scripts/main.lua, followed by the example's check,
which runs once the example's scene is up, prints "writing_a_game: NAME checked" and ends the
game. The folder holds the files the examples read: the sound res/click.wav, the image
res/ball.png, the layout res/ui/menu.json (tests/fixtures/ui/guide-menu.json) with the
image of its button, res/ui/play.png (and res/ui/play_disabled.png), the tile maps of
res/maps/ (write_maps) and the armature of res/hero/ (tests/fixtures/docs/armature, with a copy
renamed and cut short). The players' output passes through; "writing_a_game ok" is printed when every
example ran and passed its check, and the exit status is 1 otherwise.

The guide's own rules are checked too: no Lua block makes a record with new (CCPoint:new,
CCSize:new, CCRect:new, ccColor3B:new: the script would own it until a delete these have not),
and the armature file the guide shows is the fixture's.
"""

import base64
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import wave
import zlib

GAME = "writing_a_game"
HERE = os.path.dirname(os.path.abspath(__file__))
LAYOUT = os.path.join(HERE, "..", "fixtures", "ui", "guide-menu.json")
ARMATURE = os.path.join(HERE, "..", "fixtures", "docs", "armature")
RECORD_NEW = re.compile(r"\b(CCPoint|CCSize|CCRect|ccColor3B):new\b")

# What each example's check asserts, in Lua, and the frame it runs on; an example that waits for
# the network gives a Lua condition between the two, and its check runs once that holds.
CHECKS = {
    "first": (3, """
        verify(rawequal(director:getRunningScene(), scene), "the example's scene runs")
        item:activate()
"""),
    "ui": (3, """
        verify(rawequal(director:getRunningScene(), scene), "the example's scene runs")
        verify(luab.type(root) == "Layout", "the layout's root is read: " .. luab.type(root))
        verify(luab.type(play) == "Button", "seekWidgetByName finds the button: " .. luab.type(play))
        verify(play:isTouchEnabled(), "the button takes touches")
        verify(rawequal(group:getWidgetByName("play"), play), "the touch group holds the layout")
"""),
    "physics": (150, """
        local _, y = ball:getPosition()
        verify(hits == 1, "the ball hit the ground once: " .. hits)
        verify(y > 25 and y < 35, "the ball rests on the ground: y = " .. y)
"""),
    "physics_step": (30, """
        local _, y = ball:getPosition()
        verify(stepped > 0.4 and pending < 1 / 60, "the listener stepped the game's time: " .. stepped)
        verify(math.abs(y - (400 - 60 * stepped)) < 0.01, "the ball moved with the steps: y = " .. y)
"""),
    "armature": (40, """
        local seen = table.concat(events, ", ")
        verify(seen:find("^jump 0, body top, jump 1, walk 0") ~= nil, "jump, its frame event, then walk: " .. seen)
        verify(hero:getBone("arm"):getParentBone():getName() == "body", "the bones and their parents")
        verify(hero:getContentSize().width == 24, "the sheet's images: " .. hero:getContentSize().width)
        verify(damaged == nil, "a damaged file registers nothing")
"""),
    "pause": (2, """
        verify(ticksWhilePaused == 0 and ticks > 0, "nothing ran while paused: " .. tostring(ticksWhilePaused))
        verify(not director:isPaused(), "the alert's listener resumed the game")
"""),
    "transition": (20, """
        verify(luab.type(director:getRunningScene()) == "CCTransitionFade", "the transition still runs")
        verify(score > 0 and score <= 10, "scoring stopped when the transition began: " .. score)
        local _, y = ball:getPosition()
        verify(y < 400 and y > 396, "the world stopped with it (20 frames fall 11.7): y = " .. y)
"""),
    "landscape": (2, """
        local now = director:getWinSize()
        verify(now.width == 480 and now.height == 320, "the design size: " .. now.width .. "x" .. now.height)
"""),
    "filters": (2, """
        local empty = CCFilteredSpriteWithMulti:create("res/ball.png")
        verify(empty:getContentSize().width == 0, "a multi-filter sprite is empty before setFilters")
        verify(sprite:getContentSize().width == 32, "the filtered sprite shows the image: "
               .. sprite:getContentSize().width)
        verify(sprite:getFilters():count() == 1, "the sprite keeps its filters")
"""),
    "tile_map": (2, """
        local ground = map:layerNamed("ground")
        verify(ground:tileGIDAt(ccp(0, 0)) == 1, "the zlib layer loads")
        verify(ground:tileAt(ccp(3, 2)) ~= nil, "the tileset image beside the map draws the tiles")
        verify(spots.start.x == 4 and spots.start.y == 12, "y from the bottom: " .. spots.start.y)
        verify(cornerY == 8, "the polygon's points keep the editor's y: " .. cornerY)
        local walk = map:objectGroupNamed("path"):objectNamed("walk")
        verify(walk:objectForKey("points") == nil and walk:valueForKey("y"):getCString() == "24",
               "a polyline keeps its position only")
        verify(not csvLoaded and csvError:find("Only base64 and/or gzip/zlib maps are supported", 1, true) ~= nil,
               "CSV layer data is a Lua error")
        verify(damaged == nil, "a damaged file gives nil")
"""),
    "touch_group": (2, """
        verify(not group:isTouchSwallowEnabled(), "the group lets touches through")
        verify(field:isTouchEnabled() and pause:isTouchEnabled(), "the field and the button take touches")
        verify(buy:isVisible() and buy:isEnabled() and not buy:isBright(), "greyed out and shown")
        buy:setEnabled(false)
        verify(buy:isVisible() and not buy:isEnabled(), "setEnabled(false) leaves isVisible() true")
"""),
    "list_view": (3, """
        verify(list:getItems():count() == 20, "the list holds its items")
        verify(rawequal(list:getParent(), group:getRootWidget()), "the touch group holds the list")
"""),
    "table_view": (3, """
        local content = view:getContainer():getContentSize()
        verify(content.height == 200, "five cells 40 high: " .. content.height)
        local first = view:cellAtIndex(0)
        verify(first and first:getChildByTag(1):getString() == "Ann", "the first cell shows its name")
"""),
    "edit_box": (2, """
        verify(box:getText() == "Player", "the box shows the default name: " .. box:getText())
        box:touchDownAction(box, CCControlEventTouchUpInside)
        verify(events[1] == "began", "a touch on the box begins editing: " .. tostring(events[1]))
"""),
    "http": (2, "outcome", """
        verify(outcome:find("^failed: ") ~= nil, "a closed port fails the request: " .. outcome)
"""),
    "websocket": (2, "#events == 2", """
        verify(events[1] == "error connection" and events[2] == "close",
               "a refused connection: " .. table.concat(events, ", "))
"""),
    "update": (2, "outcome", """
        verify(outcome == "errorNetwork", "an unreachable server: " .. outcome)
        os.remove(storage .. "res/ball.png") -- what an earlier run installed
        verify(resource("res/ball.png") == "res/ball.png", "without an update, the game's file")
        verify(package.path:find(storage, 1, true) == 1, "the update's scripts come first")
        local lfs = require("lfs")
        lfs.mkdir(storage)
        lfs.mkdir(storage .. "res")
        local out = io.open(storage .. "res/ball.png", "wb")
        out:write(CCFileUtils:sharedFileUtils():getFileData("res/ball.png"))
        out:close()
        verify(resource("res/ball.png") == storage .. "res/ball.png", "with an update, its file")
        verify(CCSprite:create(resource("res/ball.png")) ~= nil, "the update's image loads")
"""),
    "render_texture": (2, """
        verify(saved and savedFull, "both forms save")
        for _, path in ipairs({files:getWritablePath() .. "shot.png", full}) do
            local f = io.open(path, "rb")
            verify(f and f:read(4) == "\\137PNG", "a PNG at " .. path)
            f:close()
        end
"""),
    "alert": (2, """
        verify(answer == "stay", "headless, button 0 answers on the frame after: " .. answer)
"""),
    "libraries": (2, """
        verify(quiz.questions[1].a == 4 and problem == nil, "decode reads the quiz")
        verify(broken == nil and type(message) == "string", "decode of a damaged text: nil and a message")
        local ok, value = pcall(cjson.decode, "{")
        verify(ok and value == nil, "pcall reports success on a damaged text")
        verify(cjson.decode(text).score == 7, "encode and decode agree")
        verify(best >= 7, "the database keeps the score: " .. tostring(best))
        verify(lfs.attributes(dir .. "replays", "mode") == "directory", "lfs made the folder")
        verify(unpacked == text, "zlib round trip")
        verify(type(started) == "number" and encoded == "cXVpeg==", "socket.gettime and mime.b64")
        verify(not pcall(require, "cjson.safe"), "no cjson.safe beside cjson")
"""),
}

CHECK = """
-- Appended by tests/docs/writing_a_game_example.py: runs once the scene is up.
local function verify(ok, what)
    if not ok then
        error("%(game)s %(name)s: " .. what)
    end
end
local checkedFrames = 0
local waitingSince
local checked = false
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()
    checkedFrames = checkedFrames + 1
    if checkedFrames >= %(frame)d and not checked then
        -- Examples that wait for the network check once their outcome has come.
        if not (%(ready)s) then
            waitingSince = waitingSince or os.time()
            if os.time() - waitingSince >= 30 then
                checked = true
                print("%(game)s %(name)s: no outcome in 30 seconds")
                CCDirector:sharedDirector():endToLua()
            end
            return
        end
        checked = true
        local director = CCDirector:sharedDirector()
%(body)s
        print("%(game)s: %(name)s checked")
        director:endToLua()
    end
end, 0, false)
"""


def examples(guide):
    """(name, Lua text) of each example: the first Lua block, then the named ones."""
    with open(guide) as f:
        text = f.read()
    found = re.search(r"```lua\n(.*?)```", text, re.S)
    if not found:
        sys.exit("%s: no ```lua block" % guide)
    named = re.findall(r"<!-- example: (\w+) -->\n```lua\n(.*?)```", text, re.S)
    return [("first", found.group(1))] + named


def rule_breaks(guide):
    """What the guide's text breaks of its own rules: records made with new in a Lua block, an
    armature file that is not the fixture's."""
    with open(guide) as f:
        text = f.read()
    breaks = []
    for block in re.findall(r"```lua\n(.*?)```", text, re.S):
        for made in RECORD_NEW.finditer(block):
            line = block[:made.start()].count("\n") + 1
            breaks.append("a Lua block makes a record with %s (line %d of the block: %s)" %
                          (made.group(0), line, block.splitlines()[line - 1].strip()))
    shown = re.findall(r"```json\n(.*?)```", text, re.S)
    with open(os.path.join(ARMATURE, "hero.ExportJson")) as f:
        fixture = json.load(f)
    if not any(json.loads(block) == fixture for block in shown):
        breaks.append("no json block is the armature fixture hero.ExportJson")
    return breaks


def write_click(path):
    rate = 22050
    frames = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 880 * i / rate)))
                      for i in range(rate // 10))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def write_ball(path, side=32):
    """A PNG of a white disc on a clear ground."""
    rows = b""
    for y in range(side):
        rows += b"\x00"
        for x in range(side):
            inside = (x - side / 2 + 0.5) ** 2 + (y - side / 2 + 0.5) ** 2 <= (side / 2) ** 2
            rows += b"\xff\xff\xff\xff" if inside else b"\x00\x00\x00\x00"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write_maps(folder):
    """A 4 x 3 map of 8-point tiles with a path object group, its tileset image beside it, and
    two maps the reader refuses: CSV layer data and a file cut short."""
    os.makedirs(folder, exist_ok=True)
    write_ball(os.path.join(folder, "tiles.png"), side=16)
    gids = [1, 2, 3, 4, 2, 3, 4, 1, 3, 4, 1, 2]
    packed = base64.b64encode(zlib.compress(b"".join(struct.pack("<I", g) for g in gids))).decode()

    def tmx(data):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<map version="1.10" orientation="orthogonal" width="4" height="3" tilewidth="8" tileheight="8">\n'
                ' <tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8">'
                '<image source="tiles.png" width="16" height="16"/></tileset>\n'
                ' <layer name="ground" width="4" height="3">%s</layer>\n'
                ' <objectgroup name="path">\n'
                '  <object name="start" x="4" y="4" width="8" height="8"/>\n'
                '  <object name="walk" x="0" y="0"><polyline points="0,0 16,0 16,16"/></object>\n'
                '  <object name="zone" x="8" y="8"><polygon points="0,0 8,0 8,8"/></object>\n'
                ' </objectgroup>\n'
                '</map>\n' % data)

    level = tmx('<data encoding="base64" compression="zlib">%s</data>' % packed)
    for name, text in (("level.tmx", level), ("csv.tmx", tmx('<data encoding="csv">%s</data>' %
                                                             ",".join(map(str, gids)))),
                       ("cut.tmx", level[:len(level) // 2])):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)


def run(player, work, name, lua):
    """Runs one example; True when it passed its check."""
    if name not in CHECKS:
        print("%s: the example %s has no check in %s" % (GAME, name, os.path.basename(__file__)))
        return False
    check = CHECKS[name]
    frame, ready, body = check if len(check) == 3 else (check[0], "true", check[1])
    game = os.path.join(work, GAME if name == "first" else GAME + "_" + name)
    os.makedirs(os.path.join(game, "scripts"), exist_ok=True)
    os.makedirs(os.path.join(game, "res", "ui"), exist_ok=True)
    with open(os.path.join(game, "scripts", "main.lua"), "w") as f:
        f.write(lua + CHECK % {"game": GAME, "name": name, "frame": frame, "ready": ready, "body": body})
    write_click(os.path.join(game, "res", "click.wav"))
    write_ball(os.path.join(game, "res", "ball.png"))
    write_ball(os.path.join(game, "res", "ui", "play.png"))
    write_ball(os.path.join(game, "res", "ui", "play_disabled.png"))
    write_maps(os.path.join(game, "res", "maps"))
    hero = os.path.join(game, "res", "hero")
    shutil.rmtree(hero, ignore_errors=True)
    shutil.copytree(ARMATURE, hero)
    with open(os.path.join(ARMATURE, "hero.ExportJson")) as f:
        whole = f.read()
    # The same armature named "villain", cut short after its armature_data.
    villain = whole.replace('"name": "hero"', '"name": "villain"')
    with open(os.path.join(hero, "villain.ExportJson"), "w") as f:
        f.write(villain[:villain.index('"animation_data"') + 20])
    shutil.copyfile(LAYOUT, os.path.join(game, "res", "ui", "menu.json"))
    # A frame limit only as a backstop: the check ends the game (or fails) long before it.
    done = subprocess.run([player, "--headless", "--frames", "100000", "--fixed-dt", "0.016666668",
                           "--data-dir", os.path.join(work, "data"),
                           "--cache-dir", os.path.join(work, "cache"), game],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    sys.stdout.write(done.stdout)
    sys.stdout.flush()
    checked = re.search(r"(^|[ \n])%s: %s checked\r?\n" % (GAME, name), done.stdout) is not None
    if done.returncode != 0 or not checked:
        print("%s: the example %s failed (player status %d)" % (GAME, name, done.returncode))
        return False
    return True


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    guide, player, work = argv[1:]
    found = examples(guide)
    breaks = rule_breaks(guide)
    for what in breaks:
        print("%s: %s" % (GAME, what))
    if breaks:
        return 1
    missing = sorted(set(CHECKS) - set(name for name, _ in found))
    if missing:
        print("%s: the guide has no example %s" % (GAME, ", ".join(missing)))
        return 1
    passed = [run(player, work, name, lua) for name, lua in found]
    if not all(passed):
        return 1
    print("%s ok" % GAME)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
