-- The verdict of a test game under tests/lua/. A game prints exactly "<folder> ok" once all its
-- checks have passed; a failed check, or a deadline passed before the verdict, prints
-- "<folder> failed: <why>" and exits with status 1.
--
--   package.path = __LUA_STARTUP_FILE__:gsub("[^/]+/scripts/main%.lua$", "lib/?.lua;") .. package.path
--   local game = require("testgame")
--   game.everyFrame(4, function(frame) ... game.check(ok, what) ... game.pass() end)
local M = {}

M.name = __LUA_STARTUP_FILE__:match("([^/]+)/scripts/main%.lua$") or "game"
-- Set by the test variants that play until the game ends the director itself.
M.toEnd = os.getenv("LUA_GAME_TO_END") ~= nil

local passed = false

function M.fail(why)
    print(M.name .. " failed: " .. why)
    os.exit(1)
end

function M.check(ok, what)
    if not ok then
        M.fail(what)
    end
end

function M.pass()
    if not passed then
        passed = true
        print(M.name .. " ok")
    end
end

function M.passed()
    return passed
end

-- The number of Lua functions the engine holds as handlers: those a heap snapshot finds in the
-- table that holds a function the first call schedules (the Lua host keeps that table in the
-- registry, which a script does not reach).
local anchor
function M.handlers()
    if not anchor then
        anchor = function() end
        CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(anchor, 0, false)
    end
    local snap = CCLuaStackSnapshot()
    local want = tostring(anchor):match(": (.*)$")
    local held
    for k, text in pairs(snap) do
        if tostring(k):match(": (.*)$") == want then
            held = text:match("\n(%S+) : %[%d+%]\n")
        end
    end
    local n = 0
    for _, text in pairs(snap) do
        if held and text:find("\n" .. held .. " : [", 1, true) then
            n = n + 1
        end
    end
    return n
end

-- Calls step(frame) on every frame, from 1. Without a verdict by frame `deadline` the game
-- fails; a nil deadline leaves the end to the test's time limit.
function M.everyFrame(deadline, step)
    local frame = 0
    CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()
        frame = frame + 1
        step(frame)
        if not passed and deadline and frame >= deadline then
            M.fail("no verdict by frame " .. deadline)
        end
    end, 0, false)
end

return M
