-- lua5.1|luajit LuaChunkBytecode.lua SOURCE CHUNKNAME OUT: writes the chunk compiled under the
-- chunk name, as string.dump writes it (debug information kept).
local source, chunkname, out = ...
local file = assert(io.open(source, "rb"))
local text = file:read("*a")
file:close()
local chunk = assert(loadstring(text, chunkname))
file = assert(io.open(out, "wb"))
file:write(string.dump(chunk))
file:close()
