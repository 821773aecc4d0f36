/*
 * Checks how the Lua stack finds, loads and runs script code from single files and from zip
 * archives. Each test writes its scripts into a temporary directory, points the stack at them,
 * then lets a Lua script assert what require or package.preload delivers. Archive tests go one
 * step further: entries are compiled into package.preload under their entry names, and require
 * picks them up from there. Signed data is recognised by a prefix and decrypted with the key set
 * on the stack, so that key must be set before loading. Failures are checked through return
 * values, log text and the height of the Lua stack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>
#include <zip.h>

#include "../LuaStackFixture.h"
#include "platform/CCFileUtils.h"
#include "scripting/lua/lantern_support/LuaChunkLoading.h"
#include "support/TestHelpers.h"
#include "support/xxtea/xxtea.h"
#include "support/HostDirectories.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using lantern::test::LuaStackFixture;
using lantern::test::StdoutCapture;
using lantern::test::TempDir;

namespace {

// Adds a temporary directory and helpers for building archives to the stack fixture. Script text
// embeds paths through long brackets, in which Lua reads backslashes and quotes literally.
class LanternLuaLoaderTest : public LuaStackFixture
{
protected:
    // Lua text for a quoted string literal.
    static std::string quoted(const std::string& text) { return "[==[" + text + "]==]"; }

    // Writes a zip archive of the given entries (name, bytes) and returns its path.
    std::string writeZip(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        const std::string path = m_dir.file(relative);
        zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        // A non-fatal check, since ASSERT macros need a function returning void and this one
        // returns the path.
        EXPECT_NE(nullptr, zf);
        for (const auto& entry : entries)
        {
            zip_fileinfo info = {};
            zipOpenNewFileInZip(zf, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            // An entry without bytes is still opened and closed, so a name such as "empty/"
            // appears in the archive with no content.
            if (!entry.second.empty())
                zipWriteInFileInZip(zf, entry.second.data(), static_cast<unsigned>(entry.second.size()));
            zipCloseFileInZip(zf);
        }
        // Closing writes the central directory, without which the file cannot be read as a zip; it
        // must come before the path is used.
        zipClose(zf, nullptr);
        return path;
    }

    // Returns the ciphertext only; callers put the sign in front themselves.
    static std::string encrypt(const std::string& plain, const std::string& key)
    {
        return lantern::test::xxteaEncrypted(plain, key);
    }

    // gtest builds a new fixture object for each test, so files written by one test are not found
    // in another's directory.
    TempDir m_dir;
};

// Returns the chunk name the loader gave the module, which lets a test see which file was chosen.
// The name is compared with the bare path, so it must carry no "@" prefix.
const char* const kSourceOfModule = "return {source = debug.getinfo(1, 'S').source}";

TEST_F(LanternLuaLoaderTest, RequireFollowsTheSearchPathsOfTheStartScript)
{
    // A start script in <dir>/scripts: the shell adds its directory and the parent.
    m_dir.write("scripts/main.lua", "return 1");
    // The full path that write returns is what the script compares with the chunk name.
    const std::string scene = m_dir.write("scripts/app/scenes/MainScene.lua", kSourceOfModule);
    const std::string util = m_dir.write("lib/util.lua", kSourceOfModule);
    // Nothing in this test sets foo_count, so every load of the file yields n = 1, including the
    // second one under the name foo.lua, which has its own slot in package.loaded.
    const std::string foo = m_dir.write("scripts/foo.lua", "return {n = (package.loaded.foo_count or 0) + 1}");
    m_dir.write("scripts/a/lua/b.lua", "return 'a/lua/b'");
    m_dir.write("lib/broken.lua", "return = 1");
    // Two roots are needed: app.scenes.MainScene is found below scripts, while lib.util is found
    // only from the parent.
    m_stack->addSearchPath(m_dir.file("scripts").c_str());
    m_stack->addSearchPath(m_dir.path().c_str());

    // Dots become slashes after one trailing .lua is dropped: foo.lua turns into foo, but a.lua.b
    // becomes a/lua/b. A file that exists but does not compile is reported with its path, whereas
    // an unknown module gives the usual not found message.
    expectLua("local scene, util, foo = " + quoted(scene) + ", " + quoted(util) + ", " + quoted(foo) + R"lua(
        assert(require("app.scenes.MainScene").source == scene, "chunk name is the full path")
        assert(require("lib.util").source == util)
        assert(require("foo").n == 1)
        assert(require("foo.lua").n == 1, "foo.lua is the file of foo")
        assert(require("a.lua.b") == "a/lua/b", "only a final .lua is dropped")
        local ok, err = pcall(require, "lib.broken")
        assert(not ok and err:find("lib/broken.lua", 1, true), err)
        local ok2, err2 = pcall(require, "no.such.module")
        assert(not ok2 and err2:find("module 'no.such.module' not found", 1, true), err2)
        return 1)lua");
}

TEST_F(LanternLuaLoaderTest, DefaultPathResolvesThroughTheFileUtilitiesSearchPaths)
{
    // The directory is added to the file utilities and not to the stack, so config.game can only
    // be reached when the relative candidate ./config/game.lua is resolved through those search
    // paths.
    m_dir.write("res/scripts/config/game.lua", "return 'from resources'");
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    // The file utilities object is shared by the whole process, so its paths are saved here and
    // restored at the end. The purge drops cached lookups that would still point into this test's
    // directory.
    const std::vector<std::string> saved = utils->getSearchPaths();
    utils->addSearchPath((m_dir.file("res/scripts") + "/").c_str());
    expectLua(R"lua(
        assert(package.path:sub(1, 8) == "./?.lua;", package.path)
        assert(require("config.game") == "from resources")
        return 1)lua");
    utils->setSearchPaths(saved);
    utils->purgeCachedEntries();
}

TEST_F(LanternLuaLoaderTest, TemplatesWithoutAMarkAndAnEmptyPath)
{
    const std::string root = m_dir.path();
    // The odd name is the expected result of joining: the template x/?/init.lua has no "?.lua" to
    // replace, so m.lua is appended to it, giving x/?/init.luam.lua with a directory literally
    // named "?".
    m_dir.write("x/?/init.luam.lua", "return 'odd'");
    m_dir.write("plain.lua", "return 'plain'");
    expectLua("local root = " + quoted(root) + R"lua(
        -- a template without "?.lua" is taken whole, followed by the converted name
        package.path = root .. "/x/?/init.lua"
        package.loaded.m = nil
        assert(require("m") == "odd")
        return 1)lua");
    // an empty path still tries the converted name alone (relative to the resource paths)
    m_stack->executeString("package.path = ''");
    // Starts at -1, a value the script cannot return, so the 0 below proves that it ran and that
    // pcall caught the failure.
    int result = -1;
    logOf("return pcall(require, 'definitely_missing_module') and 1 or 0", &result);
    EXPECT_EQ(0, result);
}

TEST_F(LanternLuaLoaderTest, DebugFlagLoadsTheNameAsAFilePath)
{
    // Both files match the name mod.x under different rules: taken as a file path it is mod.x,
    // converted as a module name it is mod/x.lua. The returned text tells which rule was used.
    m_dir.write("mod.x", "return 'by file path'");
    m_dir.write("mod/x.lua", "return 'by module path'");
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    // The lookup is relative, so the test moves into its directory. The working directory belongs
    // to the process and is set back at the end for later tests.
    ASSERT_EQ(0, chdir(m_dir.path().c_str()));
    expectLua(R"lua(
        package.path = "./?.lua"
        DEBUG_DISABLE_SORVA_LUA_LOADER = true
        assert(require("mod.x") == "by file path")
        DEBUG_DISABLE_SORVA_LUA_LOADER = nil
        package.loaded["mod.x"] = nil
        return 1)lua");
    ASSERT_EQ(0, chdir(cwd));
}

TEST_F(LanternLuaLoaderTest, ScriptFilesRunAndTheirErrorsLeaveNothingBehind)
{
    const std::string good = m_dir.write("good.lua", "return 3");
    const std::string bad = m_dir.write("bad.lua", "return = 3");
    // The number returned by the script becomes the result of the call, and the stack is level
    // again afterwards.
    EXPECT_EQ(3, m_stack->executeScriptFile(good.c_str()));
    EXPECT_EQ(0, lua_gettop(L));

    StdoutCapture capture;
    // A syntax error and a missing file both give 0, the same as a script returning 0, so only the
    // log tells them apart.
    EXPECT_EQ(0, m_stack->executeScriptFile(bad.c_str()));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ(0, m_stack->executeScriptFile(m_dir.file("missing.lua").c_str()));
    EXPECT_EQ(0, lua_gettop(L));
    const std::string log = capture.finish();
    EXPECT_NE(std::string::npos,
              log.find("[LUA ERROR] load \"" + bad + "\", error: syntax error during pre-compilation."))
        << log;
}

TEST_F(LanternLuaLoaderTest, ChunkArchivesFillPreload)
{
    lantern::test::ScopedLogLevel debugLog;
    // Two of the four entries can be compiled, hence the count of 2 in the log. The one with a
    // syntax error is logged and left out without failing the archive, and the empty one gets no
    // preload function.
    const std::string zip = writeZip("chunks.zip", {{"app.scenes.Zipped", "return {zipped = true}"},
                                                    {"app/main.lua", "return 'main'"},
                                                    {"broken", "return = 1"},
                                                    {"empty/", ""}});
    int result = 0;
    const std::string log = logOf("local zip = " + quoted(zip) + R"lua(
        assert(CCLuaLoadChunksFromZIP("ignored", zip) == true, "the last argument is the archive")
        assert(require("app.scenes.Zipped").zipped)
        assert(package.preload["app/main.lua"]() == "main", "entry names are kept verbatim")
        assert(package.preload["broken"] == nil and package.preload["empty/"] == nil)
        assert(CCLuaLoadChunksFromZIP(zip .. ".missing") == false)
        return 1)lua", &result);
    EXPECT_EQ(1, result) << log;
    EXPECT_NE(std::string::npos, log.find("lua_loadChunksFromZIP() - load zip file: " + zip + "\n")) << log;
    EXPECT_NE(std::string::npos, log.find("lua_loadChunksFromZIP() - loaded chunks count: 2\n")) << log;
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR] load \"broken\", error: syntax error")) << log;
    EXPECT_NE(std::string::npos, log.find("lua_loadChunksFromZIP() - not found or invalid zip file: " + zip + ".missing"));

    // the native entry keeps what the caller pushed
    StdoutCapture quiet;
    // A value already on the stack must survive at index 1, showing that loading removes only what
    // it pushed itself.
    lua_pushstring(L, "mine");
    EXPECT_TRUE(m_stack->loadChunksFromZIP(zip.c_str()));
    ASSERT_EQ(1, lua_gettop(L));
    EXPECT_STREQ("mine", lua_tostring(L, 1));
    m_stack->clean();
    // The file exists but is no archive, so this covers a failed open other than the missing path
    // above, again with nothing left on the stack.
    EXPECT_FALSE(m_stack->loadChunksFromZIP(m_dir.write("not.zip", "not a zip archive").c_str()));
    EXPECT_EQ(0, lua_gettop(L));
}

// Writer callback for lua_dump, which may deliver a chunk in several pieces; each is appended to
// the string behind out. Returning 0 lets the dump go on, anything else stops it.
int appendChunk(lua_State*, const void* bytes, size_t size, void* out)
{
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
    return 0;
}

// A chunk precompiled by the running interpreter loads from an archive the game ships, signed or
// not; one of the other interpreter's format (PUC Lua 5.1's, LuaJIT 2.1's) is refused with a log
// line.
TEST_F(LanternLuaLoaderTest, PrecompiledEntriesLoadOnTheirOwnInterpreterOnly)
{
    lantern::test::HostDirectories dirs;
    const std::string sign = "SGN!";
    const std::string key = "chunk-key";
    std::string dumped;
    ASSERT_EQ(0, luaL_loadstring(L, "return 'precompiled'"));
    // lua_dump leaves the function on the stack, so it is popped separately.
    lua_dump(L, appendChunk, &dumped);
    lua_pop(L, 1);
    // The length is given because the data contains zero bytes, at which construction from a plain
    // C string would stop.
    const std::string puc("\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00\x00\x00", 14);
    const std::string jit("\x1bLJ\x02\x08\x00\x00\x00", 8);
    m_stack->setXXTEAKeyAndSign(key.data(), static_cast<int>(key.size()), sign.data(), static_cast<int>(sign.size()));
    // The archive is built in the temporary directory, then its bytes are written into the bundle
    // directory, and the script loads that second file. The key is set for all entries, but only
    // the one starting with the sign needs decrypting.
    const std::string zip = dirs.bundle().write(
        "compiled.zip",
        lantern::test::readFile(writeZip("compiled.zip", {{"compiled", dumped},
                                                          {"compiled.signed", sign + encrypt(dumped, key)},
                                                          {"foreign.puc", puc},
                                                          {"foreign.jit", jit}})));
    // Called once the archive is in place and before the script loads it.
    lantern::recordGameFolder();
    int result = 0;
    const std::string log = logOf("local zip = " + quoted(zip) + R"lua(
        assert(CCLuaLoadChunksFromZIP(zip) == true)
        assert(package.preload["compiled"]() == "precompiled")
        assert(package.preload["compiled.signed"]() == "precompiled")
        assert(package.preload["foreign.puc"] == nil and package.preload["foreign.jit"] == nil)
        return 1)lua", &result);
    EXPECT_EQ(1, result) << log;
#ifdef LUAJIT_VERSION
    // The refused format depends on the interpreter built in: LUAJIT_VERSION is defined with
    // LuaJIT, so the PUC entry is the foreign one there, and the jit entry otherwise.
    const std::string other = "foreign.puc";
#else
    const std::string other = "foreign.jit";
#endif
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR] load \"" + other + "\"")) << log;
}

TEST_F(LanternLuaLoaderTest, SignedArchivesAndSignedEntries)
{
    lantern::test::ScopedLogLevel debugLog;
    const std::string sign = "SGN!";
    const std::string key = "archive-key";
    m_stack->setXXTEAKeyAndSign(key.data(), static_cast<int>(key.size()), sign.data(), static_cast<int>(sign.size()));
    // One entry is encrypted and one is not, so a single archive covers both paths. Since the
    // whole archive is encrypted again below, signed.entry has to be decrypted twice, first with
    // the archive and then by itself.
    const std::string inner =
        writeZip("inner.zip", {{"signed.entry", sign + encrypt("return 'decrypted'", key)}, {"plain.entry", "return 'plain'"}});
    const std::string bytes = lantern::test::readFile(inner);
    const std::string signedZip = m_dir.write("signed.zip", sign + encrypt(bytes, key));
    // Carries the right sign but was encrypted with another key, so it is recognised as signed,
    // decrypts to something that is not a zip, and the load returns false.
    const std::string wrongZip = m_dir.write("wrong.zip", sign + encrypt(bytes, "another key"));

    int result = 0;
    const std::string log = logOf("local good, wrong = " + quoted(signedZip) + ", " + quoted(wrongZip) + R"lua(
        assert(CCLuaLoadChunksFromZIP(good) == true)
        assert(package.preload["signed.entry"]() == "decrypted")
        assert(package.preload["plain.entry"]() == "plain")
        assert(CCLuaLoadChunksFromZIP(wrong) == false)
        return 1)lua", &result);
    EXPECT_EQ(1, result) << log;
    // The asterisk after the path marks an archive that was signed; the line for an unsigned one
    // ends directly after the path.
    EXPECT_NE(std::string::npos, log.find("lua_loadChunksFromZIP() - load zip file: " + signedZip + "*\n")) << log;
    EXPECT_NE(std::string::npos, log.find("lua_loadChunksFromZIP() - not found or invalid zip file: " + wrongZip)) << log;
}

}  // namespace
