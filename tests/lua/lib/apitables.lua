-- The engine's Lua tables as the API sweep and the sequence fuzzer walk them: every class, every
-- other module table and the global functions, with the functions a run must not call left out.
local M = {}

-- Functions left out, by "Class.name" or by name in any class.
M.SKIP = {
    -- End the player, or take its scene, director or frame loop away from the run.
    ["CCDirector.endToLua"] = true, ["CCDirector.end"] = true, ["CCDirector.popScene"] = true,
    ["CCDirector.popToRootScene"] = true, ["CCDirector.popToSceneStackLevel"] = true,
    ["CCDirector.pause"] = true, ["CCDirector.stopAnimation"] = true, ["CCDirector.mainLoop"] = true,
    ["CCDirector.setScheduler"] = true, ["CCDirector.purgeDirector"] = true,
    ["CCDirector.replaceScene"] = true, ["CCDirector.pushScene"] = true, ["CCDirector.runWithScene"] = true,
    -- Would stop the run's own tick.
    ["CCScheduler.unscheduleAll"] = true, ["CCScheduler.unscheduleAllWithMinPriority"] = true,
    ["CCScheduler.unscheduleScriptEntry"] = true, ["CCScheduler.pauseAllTargets"] = true,
    ["CCScheduler.pauseAllTargetsWithMinPriority"] = true, ["CCScheduler.setTimeScale"] = true,
    -- Write, rename or remove files where the path points, outside the test's folders.
    saveToFile = true, writeToFile = true, removeFile = true, removeDirectory = true,
    createDirectory = true, renameFile = true,
}
-- Classes left out: they open connections.
M.SKIP_CLASS = {CCHTTPRequest = true, WebSocket = true, AssetsManager = true, CCNetwork = true}

function M.isClass(v)
    return type(v) == "table" and rawget(v, ".isclass") ~= nil
end

-- Lua's own libraries and base functions, and a test game's verdict, are not the engine's.
local LIBRARIES = {_G = true, string = true, table = true, math = true, io = true, os = true, debug = true,
                   coroutine = true, package = true, luab = true, jit = true, bit = true}
local BASE = {}
for name in ("assert collectgarbage dofile error gcinfo getfenv getmetatable ipairs load loadfile loadstring " ..
             "module newproxy next pairs pcall print rawequal rawget rawset require select setfenv " ..
             "setmetatable tonumber tostring type unpack xpcall"):gmatch("%S+") do
    BASE[name] = true
end

-- The tables, sorted by name: {name, t, names (the sorted function names), class}.
function M.collect()
    local tables = {}
    local function addTable(name, t, class)
        if M.SKIP_CLASS[name] then
            return
        end
        local names, seen = {}, {}
        local function collect(from)
            for key, value in pairs(from) do
                if type(key) == "string" and type(value) == "function" and not key:find("^[._]") and not seen[key] then
                    seen[key] = true
                    if not M.SKIP[key] and not M.SKIP[name .. "." .. key] then
                        names[#names + 1] = key
                    end
                end
            end
        end
        collect(t)
        if class then
            collect(getmetatable(t))
        end
        table.sort(names)
        if #names > 0 then
            tables[#tables + 1] = {name = name, t = t, names = names, class = class}
        end
    end
    local globals = {}
    for name, value in pairs(_G) do
        if type(name) == "string" and not name:find("^_") then
            if M.isClass(value) then
                addTable(name, value, true)
            elseif type(value) == "table" and not LIBRARIES[name] then
                for key, member in pairs(value) do
                    if M.isClass(member) then
                        addTable(name .. "." .. key, member, true)
                    end
                end
                addTable(name, value, false)
            elseif type(value) == "function" and not BASE[name] then
                globals[name] = value
            end
        end
    end
    addTable("-", globals, false)
    table.sort(tables, function(a, b) return a.name < b.name end)
    return tables
end

return M
