#!/usr/bin/env python3
"""Runs the example main.lua of docs/writing-a-game.md as a game.

    writing_a_game_example.py GUIDE.md PLAYER WORK_DIR

Writes the game folder WORK_DIR/writing_a_game: the guide's first Lua block as
scripts/main.lua, followed by a check that runs once the example's scene is up (the scene
runs, and its menu item can be clicked), and the sound the example plays (res/click.wav).
The check prints "writing_a_game ok" and ends the game; the player's output passes through and
its exit status is this script's.
"""

import math
import os
import re
import struct
import subprocess
import sys
import wave

GAME = "writing_a_game"

CHECK = """
-- Appended by tests/docs/writing_a_game_example.py: runs once the scene is up.
local checkedFrames = 0
director:getScheduler():scheduleScriptFunc(function()
    checkedFrames = checkedFrames + 1
    if checkedFrames == 3 then
        if not rawequal(director:getRunningScene(), scene) then
            error("%(game)s: the example's scene does not run")
        end
        item:activate()
        print("%(game)s ok")
        director:endToLua()
    end
end, 0, false)
""" % {"game": GAME}


def example(guide):
    with open(guide) as f:
        text = f.read()
    found = re.search(r"```lua\n(.*?)```", text, re.S)
    if not found:
        sys.exit("%s: no ```lua block" % guide)
    return found.group(1)


def write_click(path):
    rate = 22050
    frames = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 880 * i / rate)))
                      for i in range(rate // 10))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    guide, player, work = argv[1:]
    game = os.path.join(work, GAME)
    os.makedirs(os.path.join(game, "scripts"), exist_ok=True)
    os.makedirs(os.path.join(game, "res"), exist_ok=True)
    with open(os.path.join(game, "scripts", "main.lua"), "w") as f:
        f.write(example(guide) + CHECK)
    write_click(os.path.join(game, "res", "click.wav"))
    # A frame limit only as a backstop: the check ends the game long before it.
    return subprocess.call([player, "--headless", "--frames", "600", "--fixed-dt", "0.016666668",
                            "--data-dir", os.path.join(work, "data"),
                            "--cache-dir", os.path.join(work, "cache"), game])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
