// Where chunks load from: no native code, and bytecode (which neither interpreter verifies) only
// from the game's own files or signed ones.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../LuaStackFixture.h"
#include "platform/linux/HostPaths.h"
#include "scripting/lua/lantern_support/LuaChunkLoading.h"
#include "support/HostDirectories.h"
#include "support/ScopedSetting.h"
#include "support/TestHelpers.h"
#include "support/ZipArchiveBuilder.h"

using namespace lantern;
using lantern::test::HostDirectories;
using lantern::test::LuaStackFixture;
using lantern::test::StdoutCapture;

namespace {

const char* const kRefused = "precompiled chunk refused";

class LuaChunkLoadingTest : public LuaStackFixture
{
protected:
    static std::string quoted(const std::string& text) { return "[==[" + text + "]==]"; }

    static int append(lua_State*, const void* bytes, size_t size, void* out)
    {
        static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
        return 0;
    }

    /** The running interpreter's bytecode of the text. */
    std::string dumped(const char* text)
    {
        std::string out;
        EXPECT_EQ(0, luaL_loadstring(L, text));
        lua_dump(L, append, &out);
        lua_pop(L, 1);
        return out;
    }

    /** The line a loader of the engine logs when it refuses the file's bytecode. */
    std::string refusalLine(const std::string& file)
    {
        pushPrecompiledRefusal(L, file.c_str());
        const std::string line = "[LUA ERROR] load \"" + file + "\", error: " + lua_tostring(L, -1) + "\n";
        lua_pop(L, 1);
        return line;
    }

    /** The bytecode with a few bytes past its header changed, as a damaged file has them. */
    static std::string damaged(std::string bytes, unsigned seed)
    {
        for (unsigned i = 0; i < 1 + seed % 3; ++i)
            bytes[6 + (seed * 7919u + i * 104729u) % (bytes.size() - 6)] ^= static_cast<char>(0x5a + i);
        return bytes;
    }

    HostDirectories m_dirs;
};

TEST_F(LuaChunkLoadingTest, NoNativeCodeLoads)
{
    expectLua(R"lua(
        assert(package.loadlib == nil)
        assert(#package.loaders == 3, #package.loaders)  -- the preloads, the engine's and Lua files
        assert(require("cjson").encode({1}) == "[1]", "a bundled module is a preload")
        package.cpath = "/usr/lib/x86_64-linux-gnu/lua/5.1/?.so"
        local ok, message = pcall(require, "lfs_not_bundled")
        assert(not ok and not message:find("%.so"), message)
        return 1)lua");
}

// Every way a script hands a chunk over, and every file a download or a script can write, loads
// text only: bytecode, intact or damaged, is a load error naming the chunk.
TEST_F(LuaChunkLoadingTest, BytecodeFromAScriptOrTheDataFolderIsRefused)
{
    const std::string code = dumped("return 7");
    std::vector<std::string> chunks = {code, "#!/usr/bin/env lua\n" + code, "\xef\xbb\xbf" + code};
    for (unsigned seed = 1; seed <= 6; ++seed)
        chunks.push_back(damaged(code, seed));
    const std::string cache = m_dirs.cacheDir();
    for (size_t i = 0; i < chunks.size(); ++i)
    {
        const std::string& chunk = chunks[i];
        lua_pushlstring(L, chunk.data(), chunk.size());
        lua_setglobal(L, "chunk");
        const std::string file = m_dirs.dirs().write("data/chunk.lua", chunk);
        m_dirs.dirs().write("cache/cached.lua", chunk);
        const std::string zip =
            m_dirs.dirs().write("data/update.zip", test::ZipArchiveBuilder::build({{"entry", chunk}}));
        expectLua("local file, zip = " + quoted(file) + ", " + quoted(zip) + R"lua(
            local refused = "precompiled chunk refused"
            local function refuses(f, ...)
                local ok, g, message = pcall(f, ...)
                return ok and g == nil and message:find(refused, 1, true) ~= nil
            end
            assert(refuses(loadstring, chunk, "=named"))
            assert(select(2, loadstring(chunk, "=named")):find("^named: "))
            assert(select(2, loadstring(chunk)):find("^binary string: ") or chunk:byte(1) ~= 27)
            local given = false
            assert(refuses(load, function() if not given then given = true return chunk end end))
            assert(refuses(loadfile, file))
            assert(select(2, loadfile(file)):find(file, 1, true))
            local ok, message = pcall(dofile, file)
            assert(not ok and message:find(refused, 1, true) and message:find(file, 1, true), message)
            package.path = file:gsub("chunk%.lua$", "?.lua") .. ";" .. package.path
            package.loaded.chunk = nil
            ok, message = pcall(require, "chunk")
            assert(not ok and message:find(refused, 1, true), message)
            assert(CCLuaLoadChunksFromZIP(zip) == true and package.preload.entry == nil)
            return 1)lua");
        StdoutCapture capture;
        EXPECT_EQ(0, m_stack->executeScriptFile(file.c_str())) << i;
        EXPECT_EQ(0, m_stack->executeScriptFile((cache + "cached.lua").c_str())) << i;
        const std::string log = capture.finish();
        // The log line names the file; the message names the chunk as Lua does (shortened).
        const size_t line = log.find("[LUA ERROR] load \"" + file + "\", error: [string \"");
        ASSERT_NE(std::string::npos, line) << log;
        EXPECT_NE(std::string::npos, log.substr(line, log.find('\n', line) - line).find(kRefused)) << log;
    }
#ifdef LUAJIT_VERSION
    expectLua("return select(2, load(chunk, '=given')):find('^given: precompiled chunk refused') and 1");
#endif
    // Text still loads everywhere it did.
    expectLua(R"lua(
        local pieces, n = {"return ", "6 ", "+ 1"}, 0
        assert(loadstring("return 7")() == 7)
        assert(load(function() n = n + 1 return pieces[n] end)() == 7)
        return 1)lua");
}

// Bytecode loads from the files the game's folder held at the start, and signed from anywhere (a
// signed update).
TEST_F(LuaChunkLoadingTest, PrecompiledChunksLoadFromTheGamesFolderAndSignedFiles)
{
    const std::string code = dumped("return 7");
    const std::string shipped = m_dirs.bundle().write("scripts/shipped.lua", code);
    m_dirs.bundle().write("scripts/mod.lua", dumped("return 'module'"));
    const std::string archive =
        m_dirs.bundle().write("chunks.zip", test::ZipArchiveBuilder::build({{"zipped", dumped("return 'zipped'")}}));
    recordGameFolder();
    EXPECT_EQ(7, m_stack->executeScriptFile(shipped.c_str()));

    const std::string sign = "SGN!";
    const std::string key = "update-key";
    m_stack->setXXTEAKeyAndSign(key.data(), static_cast<int>(key.size()), sign.data(), static_cast<int>(sign.size()));
    const std::string update = m_dirs.dirs().write("data/update.lua", sign + test::xxteaEncrypted(code, key));
    const std::string signedZip = m_dirs.dirs().write(
        "data/update.zip",
        sign + test::xxteaEncrypted(test::ZipArchiveBuilder::build({{"updated", dumped("return 'updated'")}}), key));
    EXPECT_EQ(7, m_stack->executeScriptFile(update.c_str()));
    expectLua("local folder, archive, signed = " + quoted(m_dirs.bundle().file("scripts")) + ", " + quoted(archive)
              + ", " + quoted(signedZip) + R"lua(
        package.path = folder .. "/?.lua;" .. package.path
        assert(require("mod") == "module")
        assert(CCLuaLoadChunksFromZIP(archive) and package.preload.zipped() == "zipped")
        assert(CCLuaLoadChunksFromZIP(signed) and package.preload.updated() == "updated")
        return 1)lua");
    m_stack->cleanupXXTEAKeyAndSign();

    // A data folder inside the game's folder is still a data folder.
    test::ScopedSetting inside(host::HostPaths::kDataDirKey, m_dirs.bundle().file("scripts"));
    StdoutCapture capture;
    EXPECT_EQ(0, m_stack->executeScriptFile(shipped.c_str()));
    EXPECT_NE(std::string::npos, capture.finish().find(kRefused));
}

// What appears in the game's folder after the start, or changes there, is not what the game
// shipped: its bytecode is refused with the line the data folder's has, by each loader; signed,
// the same chunks load.
TEST_F(LuaChunkLoadingTest, BytecodeWrittenOrChangedInTheGamesFolderAfterTheStartIsRefused)
{
    const std::string seven = dumped("return 7");
    const std::string eight = dumped("return 8");
    ASSERT_EQ(seven.size(), eight.size());
    const auto archive = [](const std::string& chunk) { return test::ZipArchiveBuilder::build({{"entry", chunk}}); };
    m_dirs.bundle().write("scripts/changed.lua", seven);
    m_dirs.bundle().write("changed.zip", archive(seven));
    m_dirs.bundle().write("scripts/kept.lua", seven);
    recordGameFolder();
    const std::string data = m_dirs.dirs().write("data/written.lua", seven);
    const std::string files[] = {
        m_dirs.bundle().write("scripts/changed.lua", eight),
        m_dirs.bundle().write("scripts/written.lua", seven),
    };
    const std::string zips[] = {
        m_dirs.bundle().write("changed.zip", archive(eight)),
        m_dirs.bundle().write("written.zip", archive(seven)),
    };
    // Written again with the bytes it shipped with: still the game's.
    m_dirs.bundle().write("scripts/kept.lua", seven);

    StdoutCapture capture;
    EXPECT_EQ(0, m_stack->executeScriptFile(data.c_str()));
    EXPECT_NE(std::string::npos, capture.finish().find(refusalLine(data)));
    for (const std::string& file : files)
    {
        StdoutCapture fileCapture;
        EXPECT_EQ(0, m_stack->executeScriptFile(file.c_str())) << file;
        EXPECT_NE(std::string::npos, fileCapture.finish().find(refusalLine(file))) << file;
    }
    expectLua("local folder, zips = " + quoted(m_dirs.bundle().file("scripts")) + ", {" + quoted(zips[0]) + ", "
              + quoted(zips[1]) + "}" + R"lua(
        package.path = folder .. "/?.lua;" .. package.path
        for _, name in ipairs({"changed", "written"}) do
            local ok, message = pcall(require, name)
            assert(not ok and message:find("precompiled chunk refused", 1, true), message)
        end
        assert(require("kept") == 7)
        for _, zip in ipairs(zips) do
            assert(CCLuaLoadChunksFromZIP(zip) == true and package.preload.entry == nil, zip)
        end
        return 1)lua");

    const std::string sign = "SGN!";
    const std::string key = "update-key";
    m_stack->setXXTEAKeyAndSign(key.data(), static_cast<int>(key.size()), sign.data(), static_cast<int>(sign.size()));
    const std::string update = m_dirs.bundle().write("scripts/update.lua", sign + test::xxteaEncrypted(eight, key));
    m_dirs.bundle().write("written.zip", sign + test::xxteaEncrypted(archive(eight), key));
    EXPECT_EQ(8, m_stack->executeScriptFile(update.c_str()));
    expectLua("local zip = " + quoted(zips[1]) + R"lua(
        assert(require("update") == 8)
        package.loaded.update = nil
        assert(coroutine.wrap(function() return require("update") end)() == 8, "in a coroutine")
        assert(CCLuaLoadChunksFromZIP(zip) and package.preload.entry() == 8)
        return 1)lua");
    m_stack->cleanupXXTEAKeyAndSign();
}

// The record of the game's folder reads regular files only: a named pipe there is not waited on,
// and a link to bytecode elsewhere is not the game's.
TEST_F(LuaChunkLoadingTest, TheRecordReadsNoPipeAndFollowsNoLink)
{
    const std::string pipe = m_dirs.bundle().file("scripts/pipe.lua");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const std::string outside = m_dirs.dirs().write("data/linked.lua", dumped("return 7"));
    ASSERT_EQ(0, ::symlink(outside.c_str(), m_dirs.bundle().file("scripts/link.lua").c_str()));
    test::PipeUnblocker unblocker(pipe, 2.0);
    recordGameFolder();
    EXPECT_FALSE(unblocker.stop());
    expectLua("package.path = " + quoted(m_dirs.bundle().file("scripts")) + R"lua( .. "/?.lua;" .. package.path
        local ok, message = pcall(require, "link")
        assert(not ok and message:find("precompiled chunk refused", 1, true), message)
        return 1)lua");
}

}  // namespace
