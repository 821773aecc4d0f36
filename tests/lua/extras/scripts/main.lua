-- The extras modules as a game uses them: crypto round trips (also inside a coroutine), whole
-- files read back, the network classes, sockets, requests and update managers made and dropped,
-- and every handler id given back by the frame after.
package.path = __LUA_STARTUP_FILE__:gsub("[^/]+/scripts/main%.lua$", "lib/?.lua;") .. package.path
local game = require("testgame")
local check = game.check
local handlers = game.handlers
local baseline = handlers()

-- Crypto.
check(CCCrypto:encodeBase64("foobar", 6) == "Zm9vYmFy", "Base64 text")
check(CCCrypto:decodeBase64(CCCrypto:encodeBase64("a\0b", 3)) == "a\0b", "Base64 round trip with a zero byte")
check(CCCrypto:MD5("abc", false) == "900150983cd24fb0d6963f7d28e17f72", "MD5 hex")
check(#CCCrypto:MD5("abc", true) == 16, "MD5 raw")
local key = "a key"
local sealed = CCCrypto:encryptXXTEA("payload\0tail", 12, key, #key)
check(CCCrypto:decryptXXTEA(sealed, #sealed, key, #key) == "payload\0tail", "XXTEA round trip")
check(CCCrypto:encryptXXTEA("payload", 999, key, 999) == CCCrypto:encryptXXTEA("payload", 7, key, #key),
      "over-long lengths read the strings only")
local block = CCCrypto:encryptAES256("text", 4, key, #key)
check(CCCrypto:decryptAES256(block, #block, key, #key) == "text", "AES-256 round trip")
local a, b, digest = coroutine.wrap(function(x, y)
    return x, y, CCCrypto:MD5("abc", false)
end)(1, 2)
check(a == 1 and b == 2 and digest == "900150983cd24fb0d6963f7d28e17f72", "crypto inside a coroutine")

-- Whole files.
local source = CZHelperFunc:getFileData(__LUA_STARTUP_FILE__)
check(type(source) == "string" and source:find("The extras modules", 1, true) ~= nil, "getFileData of the script")
check(select("#", CZHelperFunc:getFileData(__LUA_STARTUP_FILE__ .. ".missing")) == 0, "no value for a missing file")

-- The network class gathers the extra module's four functions and the HTTP module's one.
local names = {}
for k, v in pairs(getmetatable(CCNetwork)) do
    if type(k) == "string" and k:match("^%a") and type(v) == "function" then
        names[#names + 1] = k
    end
end
check(#names == 5, "CCNetwork has " .. #names .. " functions")
local status = CCNetwork:getInternetConnectionStatus()
check(status == kCCNetworkStatusNotReachable or status == kCCNetworkStatusReachableViaWiFi
      or status == kCCNetworkStatusReachableViaWWAN, "a network status constant")

-- Objects that hold handlers.
local closed = false
local ws = WebSocket:create("ws://127.0.0.1:1/")
-- The worker connects on its own thread: to a closed port it may have failed before this read.
local state = ws:getReadyState()
check(state == kStateConnecting or state == kStateClosing or state == kStateClosed,
      "a new socket to a closed port connects or has failed, state " .. tostring(state))
ws:registerScriptHandler(function() closed = true end, kWebSocketScriptHandlerClose)
ws:close()
check(closed and ws:getReadyState() == kStateClosed, "close calls the close handler")

local request = CCHTTPRequest:createWithUrl(function() end, "http://127.0.0.1:1/", kCCHTTPRequestMethodPOST)
check(request:getState() == kCCHTTPRequestStateIdle, "a new request is idle")
request:setPOSTData("a\0b")
request = nil

local manager = AssetsManager:new()
manager:setConnectionTimeout(3)
check(manager:getConnectionTimeout() == 3, "the update manager's time-out")
manager:registerScriptHandler(function() end)
manager:delete()

CCNative:showAlert(function() end)
-- The socket keeps its handler in its own value, the request under a handler id.
check(handlers() == baseline + 1, "the request's handler is held")

game.everyFrame(4, function(frame)
    if frame == 2 then
        ws = nil
        collectgarbage()
        collectgarbage()
        -- What stays is the frame function's own id.
        check(handlers() == baseline + 1, "handlers left: " .. (handlers() - baseline - 1))
        game.pass()
    end
end)
