#!/usr/bin/env python3
"""Checks that docs/lua-api.md lists every name the running engine's Lua tables hold.

    lua_api_complete.py PLAYER WORK_DIR TABLE...

Runs a game (WORK_DIR/lua_api_complete) whose main.lua walks the globals the engine registered:
every class table (also inside a global module table such as boneKit) with its functions,
variables and constants, the functions and constants of the other module tables, and the global
functions and constants. The names are compared, both ways, with the names luadoc.py lists for
the tables (the binding tables and the declaration tables of the hand-written bindings): a
function registered by hand without a declaration, or a declaration of something the engine does
not register, fails with its name. Prints "lua_api_complete ok" when the two agree.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripting", "lua",
                                "generator"))
import luadoc  # noqa: E402

GAME = "lua_api_complete"

# Lua's own libraries (LuaJIT's bit and jit too) and base functions; "print" is the engine's
# and is listed.
WALKER = r"""
local MARK = "%(game)s: "
local LIBRARIES = {_G = true, string = true, table = true, math = true, io = true, os = true,
                   debug = true, coroutine = true, package = true, bit = true, jit = true}
local BASE = {}
for name in string.gmatch("assert collectgarbage dofile error gcinfo getfenv getmetatable ipairs " ..
                          "load loadfile loadstring module newproxy next pairs pcall rawequal " ..
                          "rawget rawset require select setfenv setmetatable tonumber tostring " ..
                          "type unpack xpcall", "%%S+") do
    BASE[name] = true
end

local count = 0
local function emit(kind, owner, name)
    count = count + 1
    print(MARK .. kind .. " " .. owner .. " " .. name)
end

-- Keys of a type table that are no Lua names: its events and the runtime's own entries.
local function isName(key)
    return type(key) == "string" and not string.find(key, "^%%.") and not string.find(key, "^__")
end

local function isClass(value)
    return type(value) == "table" and rawget(value, ".isclass") ~= nil
end

-- The functions and constants a table holds itself.
local function walkMembers(owner, t)
    for key, value in pairs(t) do
        if isName(key) and type(value) == "function" then
            emit("function", owner, key)
        elseif isName(key) and type(value) == "number" then
            emit("constant", owner, key)
        end
    end
end

local function walkClass(owner, class)
    local types = getmetatable(class)
    walkMembers(owner, class)
    walkMembers(owner, types)
    local getters = rawget(types, ".get")
    if type(getters) == "table" then
        for key in pairs(getters) do
            emit("variable", owner, key)
        end
    end
end

for name, value in pairs(_G) do
    if type(name) ~= "string" or string.find(name, "^__") then
        -- host hooks such as __G__TRACKBACK__ belong to the game
    elseif isClass(value) then
        walkClass(name, value)
    elseif type(value) == "table" and not LIBRARIES[name] then
        for key, member in pairs(value) do
            if isClass(member) then
                walkClass(name .. "." .. key, member)
            end
        end
        walkMembers(name, value)
    elseif type(value) == "function" and not BASE[name] then
        emit("function", "-", name)
    elseif type(value) == "number" then
        emit("constant", "-", name)
    end
end
print(MARK .. "walked " .. count)
CCDirector:sharedDirector():endToLua()
""" % {"game": GAME}


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    player, work, tables = argv[1], argv[2], argv[3:]
    game = os.path.join(work, GAME)
    os.makedirs(os.path.join(game, "scripts"), exist_ok=True)
    with open(os.path.join(game, "scripts", "main.lua"), "w") as f:
        f.write(WALKER)
    run = subprocess.run([player, "--headless", "--frames", "30", "--data-dir", os.path.join(work, "data"),
                          "--cache-dir", os.path.join(work, "cache"), game],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    mark = GAME + ": "
    held, walked = set(), False
    for line in run.stdout.splitlines():
        at = line.find(mark)
        if at < 0:
            continue
        words = line[at + len(mark):].split()
        if words[0] == "walked":
            walked = True
        elif len(words) == 3:
            held.add(tuple(words))
    if run.returncode != 0 or not walked:
        sys.stdout.write(run.stdout)
        print("%s: the walk did not finish (player status %d)" % (GAME, run.returncode))
        return 1
    listed = luadoc.names(tables)
    unlisted = sorted(held - listed)
    absent = sorted(listed - held)
    for kind, owner, name in unlisted:
        print("%s: the engine holds %s %s of %s; the reference does not list it" % (GAME, kind, name, owner))
    for kind, owner, name in absent:
        print("%s: the reference lists %s %s of %s; the engine does not hold it" % (GAME, kind, name, owner))
    if unlisted or absent:
        print("%s failed: %d names missing from the reference, %d listed but not held"
              % (GAME, len(unlisted), len(absent)))
        return 1
    print("%s: %d names checked" % (GAME, len(held)))
    print("%s ok" % GAME)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
