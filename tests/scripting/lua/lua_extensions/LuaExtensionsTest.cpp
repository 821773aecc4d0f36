/*
 * Runs Lua scripts against the native libraries that the interpreter offers through
 * package.preload: JSON, compression, packing, sockets, file system and SQLite. Each test hands
 * its script to the fixture's expectLua; the script makes its own assertions inside Lua and ends
 * by returning 1. The socket module test also works directly on the fixture's stack, comparing
 * embedded bytecode with a fresh compile. Tests that need files build them in a temporary
 * directory and splice its path into the script as a quoted literal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../LuaStackFixture.h"
#include "scripting/lua/lua_extensions/LuaSocketScripts.h"
#include "support/TestHelpers.h"

using lantern::test::LuaStackFixture;
using lantern::test::TempDir;

namespace {

class LuaExtensionsTest : public LuaStackFixture
{
};

// Lua text for a quoted string literal holding a path.
std::string quoted(const std::string& text)
{
    // The level-two bracket lets the text hold quotes, backslashes and "]]" unescaped. The text
    // must not contain "]==]", which would end the literal early, and Lua drops a newline at its
    // very start.
    return "[==[" + text + "]==]";
}

TEST_F(LuaExtensionsTest, EveryLibraryIsPreloadedInOrder)
{
    // Looking a name up in package.preload does not run its loader, so no module is loaded here.
    // The name is the assert message, so a failure says which entry is absent.
    expectLua(R"lua(
        local names = {"cjson", "zlib", "pack", "socket.core", "mime.core", "lfs", "lsqlite3",
                       "ltn12", "mime", "socket.ftp", "socket.headers", "socket.http",
                       "socket.mbox", "socket.smtp", "socket.tp", "socket.url", "socket"}
        for _, name in ipairs(names) do
            assert(type(package.preload[name]) == "function", name)
        end
        return 1)lua");
}

// Each embedded socket module's compiled chunk is what its text compiles to under its name with
// the running interpreter, and the preloaded function is that chunk. PUC Lua's chunks are
// byte for byte the same; LuaJIT's table constants follow its string hashes, seeded afresh in
// every process, so its chunks match in header and length.
TEST_F(LuaExtensionsTest, EverySocketModuleIsPreloadedAsItsTextCompiledUnderItsName)
{
    for (const lantern::LuaSocketScript* script = lantern::kLuaSocketScripts; script->name; ++script) {
        SCOPED_TRACE(script->name);
        ASSERT_NE(script->compiled, nullptr);
        lua_getglobal(L, "string");
        lua_getfield(L, -1, "dump");
        // The chunk lands above string.dump as its argument. The call replaces both with the
        // dumped string, leaving the string table and the dump on the stack.
        ASSERT_EQ(luaL_loadbuffer(L, script->source, script->length, script->name), 0);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* dumped = lua_tolstring(L, -1, &length);
        // Bytecode contains zero bytes, so both copies take an explicit length; building them from
        // a bare char pointer would cut them at the first zero.
        const std::string text(dumped, length), compiled(script->compiled, script->compiledLength);
#ifdef LUAJIT_VERSION
        EXPECT_EQ(text.size(), compiled.size());
        // The compared prefix grows with the name, which the header carries: "ltn12" has 5
        // characters, so its first 11 bytes must match.
        EXPECT_EQ(text.substr(0, 6 + std::strlen(script->name)), compiled.substr(0, 6 + std::strlen(script->name)));
#else
        EXPECT_EQ(text, compiled);
#endif
        // Loading without running shows that this interpreter accepts the stored bytecode. It
        // pushes a third value, which the pop below removes with the dump and the string table.
        ASSERT_EQ(luaL_loadbuffer(L, script->compiled, script->compiledLength, script->name), 0);
        lua_pop(L, 3);
    }
    // A C loader would report "C" as its what, so "main" shows the preloaded function is a Lua
    // chunk itself. The source equals the bare name because that was the chunk name at compile
    // time.
    expectLua(R"lua(
        for _, name in ipairs({"ltn12", "mime", "socket.http", "socket.url", "socket"}) do
            local info = debug.getinfo(package.preload[name], "S")
            assert(info.what == "main" and info.source == name, name)
        end
        return 1)lua");
}

TEST_F(LuaExtensionsTest, CjsonIsTheSafeVariantAndRoundTrips)
{
    expectLua(R"lua(
        local cjson = require("cjson")
        local text = cjson.encode({list = {1, 2, 3}, name = "lantern", flag = true})
        local back = cjson.decode(text)
        assert(back.name == "lantern" and back.flag == true and #back.list == 3 and back.list[3] == 3)
        -- the safe variant returns errors instead of raising them
        local value, err = cjson.decode("{not json")
        assert(value == nil and type(err) == "string", "decode error was raised")
        return 1)lua");
}

TEST_F(LuaExtensionsTest, LfsListsATemporaryDirectory)
{
    TempDir dir;
    dir.write("a.txt", "a");
    dir.write("sub/b.txt", "b");
    // lfs.dir lists one level only, so "sub" is expected but its b.txt is not looked for. The size
    // of 1 is the single byte written to a.txt.
    expectLua("local root = " + quoted(dir.path()) + R"lua(
        local lfs = require("lfs")
        local seen = {}
        for entry in lfs.dir(root) do seen[entry] = true end
        assert(seen["a.txt"] and seen["sub"] and seen["."] and seen[".."])
        assert(lfs.attributes(root .. "/sub", "mode") == "directory")
        assert(lfs.attributes(root .. "/a.txt", "size") == 1)
        assert(lfs.mkdir(root .. "/made"))
        assert(lfs.attributes(root .. "/made", "mode") == "directory")
        return 1)lua");
}

TEST_F(LuaExtensionsTest, SocketBindsOnLoopbackAndTalksToItself)
{
    // Port 0 lets the system pick a free port, which getsockname then reports. One thread can play
    // both ends because the listen queue completes the connection before accept is called. The
    // "*l" pattern strips the line end, so "ping\n" arrives as "ping".
    expectLua(R"lua(
        local socket = require("socket")
        assert(package.loaded["socket.core"], "socket.core not loaded through preload")
        local server = assert(socket.bind("127.0.0.1", 0))
        local ip, port = server:getsockname()
        port = tonumber(port)
        assert(ip == "127.0.0.1" and port > 0)
        local client = assert(socket.connect("127.0.0.1", port))
        local peer = assert(server:accept())
        assert(client:send("ping\n"))
        assert(peer:receive("*l") == "ping")
        client:close(); peer:close(); server:close()
        -- the Lua side of the library works too
        local url = require("socket.url")
        assert(url.parse("http://host:81/p?q").port == "81")
        local mime = require("mime")
        assert(mime.b64("abc") == "YWJj")
        return 1)lua");
}

// A NaN is refused (the library's sleep would retry it forever); a negative time returns at
// once and a short one sleeps about that long.
TEST_F(LuaExtensionsTest, SocketSleepRefusesNaN)
{
    // The messages are searched with find's plain flag, so their characters are not read as a
    // pattern. The lower bound leaves 1 ms for clock rounding under the 20 ms sleep, and the upper
    // one is wide enough for a busy machine.
    expectLua(R"lua(
        local socket = require("socket")
        local ok, message = pcall(socket.sleep, 0 / 0)
        assert(not ok and message:find("a number of seconds expected, got NaN", 1, true), tostring(message))
        ok, message = pcall(socket.sleep, "soon")
        assert(not ok and message:find("number expected, got string", 1, true), tostring(message))
        local started = socket.gettime()
        assert(socket.sleep(-5) == nil and socket.sleep(0) == nil)
        assert(socket.gettime() - started < 0.05, "a negative time returns at once")
        started = socket.gettime()
        socket.sleep(0.02)
        local slept = socket.gettime() - started
        assert(slept >= 0.019 and slept < 1, "slept " .. slept)
        return 1)lua");
}

TEST_F(LuaExtensionsTest, ZlibInflatesDeflatedData)
{
    // The input is 13 * 200 = 2600 repetitive bytes, so it must shrink. "finish" closes the stream
    // in the same call; without it the output could be incomplete and inflate would not report the
    // end.
    expectLua(R"lua(
        local zlib = require("zlib")
        local text = string.rep("lantern zlib ", 200)
        local deflated = zlib.deflate()(text, "finish")
        assert(#deflated < #text)
        local inflated, eof = zlib.inflate()(deflated)
        assert(inflated == text and eof)
        return 1)lua");
}

TEST_F(LuaExtensionsTest, PackRoundTrip)
{
    // Unpack returns the next unread position first, counted from 1: the 14 packed bytes give 15.
    // The z format adds a zero byte, hence 5 for "name". In "I2" the digit is a repeat count,
    // taking the two values 1 and 2, and the final A takes the remaining "tail".
    expectLua(R"lua(
        require("pack")
        local data = string.pack(">ihHbz", -5, 300, 65535, 7, "name")
        assert(#data == 4 + 2 + 2 + 1 + 5)
        assert(data:sub(1, 4) == "\255\255\255\251", "big-endian int")
        local pos, i, h, H, b, z = string.unpack(data, ">ihHbz")
        assert(pos == #data + 1)
        assert(i == -5 and h == 300 and H == 65535 and b == 7 and z == "name")

        local little = string.pack("<I2dpA", 1, 2, 0.5, "xy", "tail")
        local p2, one, two, half, pstr, rest = string.unpack(little, "<I2dpA")
        assert(one == 1 and two == 2 and half == 0.5 and pstr == "xy" and rest == "tail")
        assert(p2 == #little + 1)

        -- reading past the end stops; the position says where
        local p3, a, missing = string.unpack("\1\0\0\0", "<ii")
        assert(p3 == 5 and a == 1 and missing == nil)
        -- a start position skips bytes
        local p4, c = string.unpack("xx\9", "b", 3)
        assert(p4 == 4 and c == 9)
        return 1)lua");
}

TEST_F(LuaExtensionsTest, Sqlite3InMemoryAndOnDisk)
{
    TempDir dir;
    // The database arrives as the chunk's argument and must be empty, since the first insert is
    // expected to get row id 1. Two rows stay behind, with scores 1.5 + 2.5 = 4. The exec callback
    // returns 0 because any other value aborts the query.
    const std::string work = R"lua(
        local db = ...
        assert(db:exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL)") == sqlite3.OK)
        assert(db:exec("INSERT INTO t (name, score) VALUES ('a', 1.5)") == sqlite3.OK)
        assert(db:last_insert_rowid() == 1 and db:changes() == 1)
        local stmt = assert(db:prepare("INSERT INTO t (name, score) VALUES (?, ?)"))
        assert(stmt:bind(1, "b") == sqlite3.OK and stmt:bind(2, 2.5) == sqlite3.OK)
        assert(stmt:step() == sqlite3.DONE)
        assert(stmt:finalize() == sqlite3.OK)

        local names = {}
        assert(db:exec("SELECT name FROM t ORDER BY id", function(udata, n, values, cols)
            assert(udata == "u" and n == 1 and cols[1] == "name")
            names[#names + 1] = values[1]
            return 0
        end, "u") == sqlite3.OK)
        assert(table.concat(names, ",") == "a,b")

        local sum = 0
        for row in db:nrows("SELECT score FROM t") do sum = sum + row.score end
        assert(sum == 4)
        for id, name in db:urows("SELECT id, name FROM t WHERE id = 2") do
            assert(id == 2 and name == "b")
        end
        for row in db:rows("SELECT id, name FROM t WHERE id = 1") do
            assert(row[1] == 1 and row[2] == "a")
        end

        local query = db:prepare("SELECT id, name FROM t WHERE id = 2")
        assert(query:step() == sqlite3.ROW)
        assert(query:get_value(1) == "b")
        local values = query:get_values()
        assert(values[1] == 2 and values[2] == "b")
        query:finalize()

        assert(db:exec("SELECT * FROM missing") ~= sqlite3.OK)
        assert(db:errcode() == sqlite3.ERROR and db:errmsg():find("missing"))
        assert(db:prepare("NOT SQL") == nil)
    )lua";
    // sqlite3 is assigned as a global on purpose: a chunk made by loadstring cannot see the locals
    // of the code that loads it.
    expectLua("sqlite3 = require('lsqlite3')\nlocal work = loadstring(" + quoted(work) + R"lua()
        local db = sqlite3.open_memory()
        work(db)
        assert(db:close() == sqlite3.OK)
        return 1)lua");

    const std::string file = dir.file("scores.db");
    // The failing open asks for a path beneath scores.db, which is a regular file and so cannot
    // hold directories. The count of 2 is read through a second connection after the first is
    // closed.
    expectLua("sqlite3 = require('lsqlite3')\nlocal work = loadstring(" + quoted(work) + ")\nlocal path = " +
              quoted(file) + R"lua(
        local db = assert(sqlite3.open(path))
        work(db)
        db:close()
        -- the rows are on disk
        local again = assert(sqlite3.open(path))
        local count
        for n in again:urows("SELECT count(*) FROM t") do count = n end
        assert(count == 2)
        again:close()
        local bad, code, message = sqlite3.open(path .. "/no/such/dir/x.db")
        assert(bad == nil and code == sqlite3.CANTOPEN and type(message) == "string")
        return 1)lua");
}

}  // namespace
