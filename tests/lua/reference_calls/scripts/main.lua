-- Calls the static functions and constructors of docs/lua-api.md exactly as the reference
-- writes them ("Class:name(...)"), compiled from the reference's own lines.
--
-- Which lines run: constructors and the static functions whose names ask for an object or a
-- value (create..., new, shared..., get..., is...), when every argument they need has a sample
-- below. Strings are left out: they are mostly file names, and a made-up one only tests the
-- file lookup. Static setters, purges and reloads change the whole engine and are left out too.
-- Each call must raise no error; one that the reference says answers an object must answer one.
-- The few below need more than any sample gives (files the game would ship, or enum values):
-- they must be refused cleanly, with a script error. A failed check raises a Lua error; the
-- last line printed is "reference_calls ok".

local GAME = "reference_calls"

local function check(ok, what)
    if not ok then
        error(GAME .. ": " .. what, 2)
    end
end

-- The reference sits at docs/lua-api.md, four folders above this script.
local root = string.gsub(__LUA_STARTUP_FILE__, "/[^/]+/[^/]+/[^/]+/[^/]+/[^/]+$", "")
local file = io.open(root .. "/docs/lua-api.md", "r")
check(file, "no reference at " .. root .. "/docs/lua-api.md")
local reference = file:read("*a")
file:close()

-- The intro's warning holds: a static call written with '.' is refused.
local ok, message = pcall(function() return CCDirector.sharedDirector() end)
check(not ok and string.find(message, "argument #1 is '[no object]'; 'CCDirector' expected", 1, true),
      "a call with '.' is refused as the reference says: " .. tostring(message))

-- Sample arguments, each built by a call written as the reference writes it.
local samples = {
    number = function() return 1 end,
    boolean = function() return true end,
    ["function"] = function() return function() end end,
    CCPoint = function() return CCPoint:new(1, 2) end,
    CCSize = function() return CCSize:new(16, 8) end,
    CCRect = function() return CCRect:new(0, 0, 16, 8) end,
    ccColor3B = function() return ccc3(10, 20, 30) end,
    ccColor4B = function() return ccc4(10, 20, 30, 40) end,
    CCNode = function() return CCNode:create() end,
    CCLayer = function() return CCLayer:create() end,
    CCScene = function() return CCScene:create() end,
    CCSprite = function() return CCSprite:create() end,
    CCArray = function() return CCArray:create() end,
    CCAction = function() return CCDelayTime:create(0.1) end,
    CCActionInterval = function() return CCDelayTime:create(0.1) end,
    CCFiniteTimeAction = function() return CCDelayTime:create(0.1) end,
}

local refused = {
    -- width, height, pixel format, depth-stencil format: 1 is no depth-stencil format
    ["CCRenderTexture:create(number, number, number, number)"] = "Could not attach texture to framebuffer",
}
-- The pickers draw from extensions/CCControlColourPickerSpriteSheet.plist, which the game does
-- not ship; a name the lookup does not resolve is opened from the working directory. Run from
-- the source root they find the engine's own sheet and must answer objects (the colour picker,
-- listed first, loads the frames the other two take); anywhere else they must be refused.
local sheetName = "extensions/CCControlColourPickerSpriteSheet.plist"
local sheet = io.open(CCFileUtils:sharedFileUtils():fullPathForFilename(sheetName), "r")
if sheet then
    sheet:close()
else
    refused["CCControlColourPicker:create()"] = "invalid tex"
    refused["CCControlHuePicker:create(CCNode, CCPoint)"] = "Invalid spriteFrameName"
    refused["CCControlSaturationBrightnessPicker:create(CCNode, CCPoint)"] = "Invalid spriteFrameName"
end

local function wanted(name)
    for _, prefix in ipairs({"create", "new", "shared", "get", "is"}) do
        if string.sub(name, 1, #prefix) == prefix then
            return true
        end
    end
    return false
end

local calls, skipped = {}, 0
for line in string.gmatch(reference, "[^\n]+") do
    local call, argText, rest = string.match(line, "^%- `([%w_%.]+:[%w_]+)%(([^)]*)%)(.-)$")
    local kind = rest and string.match(rest, "%((%a+)%)%s*$")
    if call and (kind == "static" or kind == "constructor") then
        local result = string.match(rest, "^ %-> ([%w_]+)`")
        local args, usable = {}, wanted(string.match(call, ":([%w_]+)$"))
        for arg in string.gmatch(argText, "[^,]+") do
            arg = string.gsub(arg, "^%s+", "")
            local optional = string.match(arg, "^%[(.*)%]$")
            arg = string.gsub(arg, "^[%w_]+: ", "") -- the argument's name, where the line gives one
            if not optional then
                if samples[arg] then
                    args[#args + 1] = arg
                else
                    usable = false
                end
            end
        end
        if usable then
            calls[#calls + 1] = {text = call, args = args, result = result}
        else
            skipped = skipped + 1
        end
    end
end
check(#calls >= 200, "only " .. #calls .. " documented calls found")

local failures = {}
for _, c in ipairs(calls) do
    local values = {}
    for i, kind in ipairs(c.args) do
        values[i] = samples[kind]()
    end
    local source = "return " .. c.text .. "(...)"
    local chunk = assert(loadstring(source, "=" .. c.text))
    local done, answer = pcall(chunk, unpack(values, 1, #c.args))
    local shown = c.text .. "(" .. table.concat(c.args, ", ") .. ")"
    local because = refused[shown]
    if because then
        if done or not string.find(tostring(answer), "ASSERT FAILED ON LUA EXECUTE: .*" .. because) then
            failures[#failures + 1] = shown .. ": not refused for '" .. because .. "': " .. tostring(answer)
        end
    elseif not done then
        failures[#failures + 1] = shown .. ": " .. tostring(answer)
    elseif c.result and c.result ~= "number" and c.result ~= "boolean" and c.result ~= "string" and answer == nil then
        failures[#failures + 1] = shown .. ": no " .. c.result
    end
end
check(#failures == 0, #failures .. " documented calls failed:\n  " .. table.concat(failures, "\n  "))

print(GAME .. ": " .. #calls .. " documented calls made, " .. skipped .. " left out")
print(GAME .. " ok")
CCDirector:sharedDirector():endToLua()
