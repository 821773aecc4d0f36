#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "../LuaStackFixture.h"
#include "external/extra/helper/SignedFileSettings.h"
#include "scripting/lua/lantern_support/LanternLuaLoader.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "support/TestHelpers.h"
#include "support/xxtea/xxtea.h"

using namespace lantern;
using lantern::test::LuaStackFixture;
using lantern::test::StdoutCapture;

namespace {

class CCLuaStackTest : public LuaStackFixture
{
};

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

TEST_F(CCLuaStackTest, PrintWritesTimePrefixAndArgumentsByType)
{
    const std::vector<std::string> lines = splitLines(logOf(R"lua(
        print()
        print(nil, false, 1.5, "x")
        print({}, print, io.stdout, coroutine.create(function() end), 7)
        print(setmetatable({}, {__tostring = function() return "custom" end})))lua"));
    ASSERT_EQ(4u, lines.size());
    const std::string prefix = R"lua(Lantern: \[\d+\.\d{4}\] )lua";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(prefix))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(prefix + "nil  false  1.5  x"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(prefix + "table  function  userdata  thread  7"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(prefix + "table"))) << lines[3];
    // seconds since the state was created
    EXPECT_LT(std::atof(lines[0].c_str() + std::strlen("Lantern: [")), 60.0);
}

TEST_F(CCLuaStackTest, ExecuteStringConvertsTheFirstResult)
{
    const struct
    {
        const char* code;
        int expected;
    } cases[] = {
        {"return true", 1}, {"return false", 0}, {"return 7.9", 7},  {"return '12.5'", 12},
        {"return 'abc'", 0}, {"return {}", 0},   {"return nil", 0},  {"return 3, 4", 3},
        {"local x = 1", 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, m_stack->executeString(c.code)) << c.code;
        EXPECT_EQ(0, lua_gettop(L)) << c.code;
    }
}

TEST_F(CCLuaStackTest, RuntimeErrorIsOneLineOrGoesToTheTraceback)
{
    int result = -1;
    std::vector<std::string> lines = splitLines(logOf("error('boom')", &result));
    EXPECT_EQ(0, result);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Lantern: [LUA ERROR] [string \"\"]:1: boom", lines[0]);

    // a non-string error value does not break the report
    lines = splitLines(logOf("error({})", &result));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Lantern: [LUA ERROR] table", lines[0]);

    m_stack->executeString("function __G__TRACKBACK__(msg) handled = msg; return 'ignored' end");
    EXPECT_EQ("", logOf("error('again', 0)", &result));
    EXPECT_EQ(0, result);
    expectLua("assert(handled == 'again') return 1");
    // a successful call under the handler leaves the stack as it was
    EXPECT_EQ(5, m_stack->executeString("return 5"));
}

TEST_F(CCLuaStackTest, SyntaxErrorIsReportedAsLoadError)
{
    int result = -1;
    const std::vector<std::string> lines = splitLines(logOf("local = 1", &result));
    EXPECT_EQ(0, result);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Lantern: [LUA ERROR] load \"\", error: syntax error during pre-compilation.", lines[0]);
    EXPECT_EQ("Lantern: [LUA ERROR] [string \"\"]:1: '<name>' expected near '='", lines[1]);
}

// A chunk that does not load is logged wherever it is read, and counts as a reported error only
// where it ends the engine's call into Lua: a script that catches it goes on with nothing counted.
TEST_F(CCLuaStackTest, LoadErrorsCountOnlyWhenTheyEndTheEnginesCall)
{
    test::TempDir dir;
    const std::string broken = dir.write("broken.lua", "return {\n  broken =\n");
    const std::string refused = dir.write("refused.lua", "\x1bLua\x51");
    expectLua("package.path = " + ("[==[" + dir.path() + "/?.lua;]==]") + " .. package.path return 1");
    const struct
    {
        std::string code;
        const std::string* logged;  // the file whose load error the log shows
        unsigned long counted;
    } cases[] = {
        {"pcall(require, 'broken')", &broken, 0},
        {"pcall(require, 'refused')", &refused, 0},
        {"pcall(dofile, '" + broken + "')", nullptr, 0},
        {"require('broken')", &broken, 1},
        {"require('refused')", &refused, 1},
        {"dofile('" + broken + "')", nullptr, 1},
        {"local = 1", nullptr, 1},
    };
    for (const auto& c : cases)
    {
        const unsigned long before = CCLuaStack::reportedErrorCount();
        const std::string log = logOf(c.code);
        EXPECT_EQ(before + c.counted, CCLuaStack::reportedErrorCount()) << c.code << "\n" << log;
        if (c.logged)
        {
            EXPECT_NE(std::string::npos, log.find("[LUA ERROR] load \"" + *c.logged + "\", error: ")) << log;
        }
    }
    const unsigned long before = CCLuaStack::reportedErrorCount();
    StdoutCapture capture;
    EXPECT_EQ(0, m_stack->executeScriptFile(broken.c_str()));
    capture.finish();
    EXPECT_EQ(before + 1, CCLuaStack::reportedErrorCount());
}

TEST(CCLuaStackChunkNames, ShortenedNamesInMessagesAreMadeWholeAgain)
{
    const std::string path = "/a/rather/long/folder/name/that/lua/will/shorten/scripts/main.lua";
    const struct { std::string text; std::string expected; } cases[] = {
        {"[string \"/a/rather/long/folder/name/that/lua/will/sh...\"]:3: boom", path + ":3: boom"},
        {"[string \"/a/rather/long/folder/name/that/lua/will/shorten/scripts/main.lua\"]:1: x", path + ":1: x"},
        {"[string \"other...\"]:2: kept", "[string \"other...\"]:2: kept"},
        {"[string \"\"]:1: empty names stay", "[string \"\"]:1: empty names stay"},
        {"no chunk names", "no chunk names"},
        {"[string \"unclosed", "[string \"unclosed"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, CCLuaStack::expandChunkNames(c.text, {"unrelated", path})) << c.text;
    }
}

TEST_F(CCLuaStackTest, GlobalFunctionsAndStackBalance)
{
    m_stack->executeString("function add(a, b) return a + b end; notAFunction = {}");
    lua_pushinteger(L, 2);
    lua_pushnumber(L, 3.5);
    EXPECT_EQ(5, m_stack->executeGlobalFunction("add", 2));
    EXPECT_EQ(0, lua_gettop(L));

    // failures take the pushed arguments away too
    StdoutCapture capture;
    lua_pushinteger(L, 1);
    EXPECT_EQ(0, m_stack->executeGlobalFunction("notAFunction", 1));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ(0, m_stack->callHandler(12345, [](CCLuaPushScope& lua) {
        lua.pushInt(1);
        lua.pushString("x");
    }));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ(1, m_stack->push([](CCLuaPushScope& lua) { lua.pushInt(1); }));
    EXPECT_EQ(0, m_stack->executeFunction(0));  // not a function below no arguments
    EXPECT_EQ(0, lua_gettop(L));
    const std::vector<std::string> lines = splitLines(capture.finish());
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Lantern: [LUA ERROR] name 'notAFunction' does not represent a Lua function", lines[0]);
    EXPECT_EQ("Lantern: [LUA ERROR] function refid '12345' does not reference a Lua function", lines[1]);
    EXPECT_EQ("Lantern: value at stack [-1] is not function", lines[2]);

    // values the caller pushed below a call stay where they are
    lua_pushstring(L, "keep");
    m_stack->executeString("function id(v) return v end");
    lua_pushinteger(L, 9);
    EXPECT_EQ(9, m_stack->executeGlobalFunction("id", 1));
    ASSERT_EQ(1, lua_gettop(L));
    EXPECT_STREQ("keep", lua_tostring(L, 1));
    EXPECT_EQ(1, m_stack->push([](CCLuaPushScope& lua) { lua.pushString("a\0b", 3); }));
    size_t length = 0;
    lua_tolstring(L, -1, &length);
    EXPECT_EQ(3u, length);
    m_stack->clean();
}

TEST_F(CCLuaStackTest, HandlerIdsCallReallocateAndRelease)
{
    m_stack->executeString("function scale(a, b) calls = (calls or 0) + 1 return a * b end");
    lua_getglobal(L, "scale");
    const int handler = luabfix_ref_function(L, -1, 0);
    lua_pop(L, 1);
    ASSERT_GT(handler, 0);

    EXPECT_EQ(42, m_stack->callHandler(handler, [](CCLuaPushScope& lua) {
        lua.pushInt(6);
        lua.pushInt(7);
    }));
    EXPECT_EQ(0, lua_gettop(L));

    const int second = m_stack->reallocateScriptHandler(handler);
    EXPECT_GT(second, handler);
    EXPECT_EQ(0, lua_gettop(L));
    m_stack->removeScriptHandler(handler);
    EXPECT_EQ(6, m_stack->callHandler(second, [](CCLuaPushScope& lua) {
        lua.pushInt(2);
        lua.pushInt(3);
    }));

    StdoutCapture capture;
    EXPECT_EQ(0, m_stack->callHandler(handler, [](CCLuaPushScope& lua) { lua.pushInt(1); }));
    EXPECT_EQ(-1, m_stack->reallocateScriptHandler(handler));
    EXPECT_EQ(0, lua_gettop(L));
    const std::string refid = "Lantern: [LUA ERROR] function refid '" + std::to_string(handler) +
                              "' does not reference a Lua function\n";
    EXPECT_EQ(refid + refid, capture.finish());
    expectLua("assert(calls == 2) return 1");
}

// Lua's allocator, refusing to grow the state past a cap.
struct CappedAllocator
{
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    size_t used = 0;
    size_t cap = 0;

    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize)
    {
        CappedAllocator* self = static_cast<CappedAllocator*>(ud);
        if (nsize > osize && self->used + (nsize - osize) > self->cap)
            return nullptr;
        void* block = self->inner(self->innerData, ptr, osize, nsize);
        if (block || nsize == 0)
            self->used = self->used - osize + nsize;
        return block;
    }
};

// A memory error never reaches the error handler: the call reports it itself, without memory,
// from a script and from a listener alike, and the garbage it left is collected.
TEST_F(CCLuaStackTest, MemoryErrorsReachTheLogPastTheHandler)
{
    m_stack->executeString("function __G__TRACKBACK__(msg) handled = (handled or 0) + 1 return msg end\n"
                           "function fill() local t = {} while true do t[#t + 1] = {} end end");
    lua_getglobal(L, "fill");
    const int listener = luabfix_ref_function(L, -1, 0);
    lua_pop(L, 1);
    CappedAllocator capped;
    capped.inner = lua_getallocf(L, &capped.innerData);
    lua_gc(L, LUA_GCCOLLECT, 0);
    capped.used =
        static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
    const int before = lua_gc(L, LUA_GCCOUNT, 0);
    lua_setallocf(L, CappedAllocator::allocate, &capped);
    const struct
    {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"script", [&] { m_stack->executeString("fill()"); }},
        {"listener", [&] { m_stack->callHandler(listener); }},
    };
    for (const auto& c : calls)
    {
        capped.cap = capped.used + (4u << 20);
        const unsigned long errors = CCLuaStack::reportedErrorCount();
        StdoutCapture capture;
        c.call();
        EXPECT_EQ("Lantern: [LUA ERROR] not enough memory\n", capture.finish()) << c.name;
        EXPECT_EQ(errors + 1, CCLuaStack::reportedErrorCount()) << c.name;
        EXPECT_EQ(0, lua_gettop(L)) << c.name;
        EXPECT_LT(lua_gc(L, LUA_GCCOUNT, 0), before + 1024) << c.name;
    }
    lua_setallocf(L, capped.inner, capped.innerData);
    expectLua("return handled == nil and 1 or 0");
    m_stack->removeScriptHandler(listener);
}

TEST_F(CCLuaStackTest, LoaderAndSearchPathTemplates)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 2);
    EXPECT_EQ(lantern_lua_loader, lua_tocfunction(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(3u, lua_objlen(L, -1));  // preload, ours, and Lua files
    lua_pop(L, 2);

    // No native module is looked for outside the preloads, whatever LUA_CPATH says.
    setenv("LUA_CPATH", "/usr/lib/x86_64-linux-gnu/lua/5.1/?.so", 1);
    CCLuaStack* other = CCLuaStack::create();
    unsetenv("LUA_CPATH");
    other->executeString("assert(package.cpath == '', package.cpath)\n"
                         "local ok, message = pcall(require, 'cjson.safe')\n"
                         "assert(not ok and not message:find('%.so'), message)\n"
                         "CPATH_CHECKED = true");
    lua_getglobal(other->getLuaState(), "CPATH_CHECKED");
    EXPECT_TRUE(lua_toboolean(other->getLuaState(), -1));
    lua_pop(other->getLuaState(), 1);
    expectLua("assert(package.cpath == '', package.cpath) return 1");

    m_stack->executeString("package.path = 'base'");
    m_stack->addSearchPath("/a");
    m_stack->addSearchPath("/a");
    expectLua("assert(package.path == 'base;/a/?.lua;/a/?.lua', package.path) return 1");
}

// Assertions turn into Lua errors only inside an engine-initiated call, and the native frames
// between the assertion and the call are unwound with their destructors.
int g_destroyed = 0;
struct Witness
{
    ~Witness() { ++g_destroyed; }
};

int assertingFunction(lua_State* L)
{
    Witness witness;
    CCLuaStack::stack(L)->handleAssert(lua_tostring(L, 1));
    lua_pushstring(L, "went on");
    return 1;
}

int quietAssertingFunction(lua_State* L)
{
    CCLuaStack::NoThrowZone zone;
    lua_pushboolean(L, CCLuaStack::stack(L)->handleAssert("in a destructor"));
    return 1;
}

TEST_F(CCLuaStackTest, AssertionsBecomeLuaErrorsOnlyDuringACall)
{
    EXPECT_FALSE(m_stack->handleAssert("outside"));
    lua_register(L, "asserting", assertingFunction);
    g_destroyed = 0;
    const std::vector<std::string> lines =
        splitLines(logOf("local r = asserting('broken') error('not reached: ' .. r)"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("Lantern: [LUA ERROR] ASSERT FAILED ON LUA EXECUTE: broken", lines[0]);
    EXPECT_EQ(1, g_destroyed);
    EXPECT_EQ("Lantern: [LUA ERROR] ASSERT FAILED ON LUA EXECUTE: unknown\n", logOf("asserting(nil)"));

    // code that must not unwind keeps the assertion native
    lua_register(L, "quietAsserting", quietAssertingFunction);
    expectLua("assert(quietAsserting() == false) return 1");
}

// While a Lua error unwinds a binding's frames, the destructors run there keep their assertions
// native on both interpreters (LuaJIT's errors are no C++ exceptions, so the C++ runtime does
// not count them), and a C++ exception thrown through Lua frames ends as a failed call.
struct AssertingOnDestruction
{
    lua_State* L;
    bool* raised;
    ~AssertingOnDestruction() { *raised = CCLuaStack::stack(L)->handleAssert("while unwinding"); }
};

bool g_raisedWhileUnwinding = true;

int raisingWithAsserting(lua_State* L)
{
    AssertingOnDestruction local{L, &g_raisedWhileUnwinding};
    return luaL_error(L, "the first error");
}

struct CallingOnDestruction
{
    lua_State* L;
    ~CallingOnDestruction() { CCLuaStack::stack(L)->executeString("CALLS_WHILE_UNWINDING = 1"); }
};

int raisingWithCalling(lua_State* L)
{
    CallingOnDestruction local{L};
    return luaL_error(L, "the outer error");
}

int throwingCpp(lua_State*)
{
    throw std::runtime_error("native");
}

TEST_F(CCLuaStackTest, LuaErrorsUnwindNativeFramesSoundly)
{
    lua_register(L, "raisingWithAsserting", raisingWithAsserting);
    EXPECT_EQ("Lantern: [LUA ERROR] [string \"\"]:1: the first error\n",
              logOf("raisingWithAsserting()"));
    EXPECT_FALSE(g_raisedWhileUnwinding);
    // caught by the script as well
    expectLua("local ok, e = pcall(raisingWithAsserting) assert(not ok and e:find('the first error')) return 1");

    // A destructor's call into Lua while the error unwinds: made on PUC Lua, whose errors nest as
    // C++ exceptions do; not made on LuaJIT, whose one exception object per thread is in flight.
    lua_register(L, "raisingWithCalling", raisingWithCalling);
    const std::vector<std::string> lines = splitLines(logOf("raisingWithCalling()"));
    lua_getglobal(L, "CALLS_WHILE_UNWINDING");
#ifdef LUAJIT_VERSION
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("Lantern: [LUA ERROR] a call into Lua while a Lua error unwinds: the call is not made", lines[0]);
    EXPECT_TRUE(lua_isnil(L, -1));
#else
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(1, lua_tointeger(L, -1));
#endif
    lua_pop(L, 1);
    EXPECT_EQ("Lantern: [LUA ERROR] [string \"\"]:1: the outer error", lines.back());

    // The state works on after a C++ exception that crossed Lua frames; the call failed.
    lua_register(L, "throwingCpp", throwingCpp);
    int result = -1;
    const std::string log = logOf("throwingCpp()", &result);
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR]")) << log;
    EXPECT_EQ(0, result);
    expectLua("return 1");
}

// Engine-initiated calls nested in one another stop at one bound on both interpreters.
int g_nested = 0;

int nestingFunction(lua_State* L)
{
    ++g_nested;
    CCLuaStack::stack(L)->executeString("nesting()");
    return 0;
}

TEST_F(CCLuaStackTest, NestedCallsStopAtTheBound)
{
    lua_register(L, "nesting", nestingFunction);
    g_nested = 0;
    const unsigned long errors = CCLuaStack::reportedErrorCount();
    EXPECT_EQ("Lantern: [LUA ERROR] calls into Lua nested deeper than 150: the call is not made\n",
              logOf("nesting()"));
    EXPECT_EQ(150, g_nested);
    EXPECT_EQ(errors + 1, CCLuaStack::reportedErrorCount());
    expectLua("return 1");
}

// A script's recursion through the library functions that call back into Lua from C ends in
// an error at a fixed depth on both interpreters, never past the end of the C stack.
TEST_F(CCLuaStackTest, NativeRecursionEndsInAnError)
{
    const char* const cases[] = {
        "f = function() n = n + 1 return (('a'):gsub('a', f)) end",
        "f = function() n = n + 1 local ok, e = coroutine.resume(coroutine.create(f)) assert(ok, e) end",
        "f = function() n = n + 1 coroutine.wrap(f)() end",
        "local mt = {} mt.__tostring = function() n = n + 1 return tostring(setmetatable({}, mt)) end "
        "f = function() return tostring(setmetatable({}, mt)) end",
    };
    for (const char* recursion : cases)
    {
        expectLua(std::string("n = 0 ") + recursion + R"lua(
            local ok, e = pcall(f)
            assert(not ok and tostring(e):find("C stack overflow", 1, true), tostring(e))
            assert(n > 150 and n <= 201, n)
            -- the depth is given back: the same recursion ends at the same depth again
            local first = n
            n = 0
            assert(not pcall(f) and n == first, n)
            return 1)lua");
    }
    expectLua("return tostring(12) == '12' and ('abc'):gsub('b', 'x') == 'axc' and "
              "coroutine.wrap(function(a) return a + 1 end)(1) == 2 and 1 or 0");
}

std::string encrypt(const std::string& plain, const std::string& key)
{
    return lantern::test::xxteaEncrypted(plain, key);
}

TEST_F(CCLuaStackTest, SignedChunksDecryptWithTheRightKeyOnly)
{
    const std::string sign = "--SG";
    m_stack->setXXTEAKeyAndSign("secret", 6, sign.data(), static_cast<int>(sign.size()));
    const std::string chunk = sign + encrypt("return 42", "secret");
    EXPECT_TRUE(SignedFileSettings::shared().snapshot().enabled);  // signed data files too
    EXPECT_EQ("secret", SignedFileSettings::shared().snapshot().key);

    // the chunk's result, -1 when it does not load
    const auto run = [this](const std::string& bytes, const char* name) {
        int status = -1;
        m_stack->push([&](CCLuaPushScope& lua) {
            status = CCLuaStack::lua_loadbuffer(lua.state(), bytes.data(), static_cast<int>(bytes.size()), name);
        });
        if (status == 0)
            return m_stack->executeFunction(0);
        m_stack->clean();
        return -1;
    };
    EXPECT_EQ(42, run(chunk, "signed"));

    // a chunk no longer than the sign is compiled as it is
    EXPECT_EQ(0, run(sign, "sign"));

    // the wrong key is a load error, never an empty chunk that runs
    const std::string wrong = sign + encrypt("return 42", "other");
    StdoutCapture capture;
    EXPECT_NE(0, CCLuaStack::lua_loadbuffer(L, wrong.data(), static_cast<int>(wrong.size()), "wrong"));
    EXPECT_TRUE(lua_isstring(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ("Lantern: [LUA ERROR] load \"wrong\", error: signed chunk does not decrypt.\n", capture.finish());

    // without handling, the same bytes are not decrypted
    m_stack->cleanupXXTEAKeyAndSign();
    EXPECT_FALSE(m_stack->m_xxteaEnabled);
    EXPECT_FALSE(SignedFileSettings::shared().snapshot().enabled);
    StdoutCapture quiet;
    EXPECT_NE(42, run(chunk, "plain"));
}

TEST_F(CCLuaStackTest, DebuggerCallIsBuiltSafely)
{
    // without a debugger module the failure is an ordinary Lua error
    const std::string host(4000, 'h');
    StdoutCapture capture;
    m_stack->connectDebugger(1, host.c_str(), 0, nullptr, nullptr);
    const std::string log = capture.finish();
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR]")) << log;
    EXPECT_NE(std::string::npos, log.find("ldt_debugger")) << log;
    expectLua("assert(DEBUG_DISABLE_SORVA_LUA_LOADER == true) return 1");

    // the arguments arrive as they were given, quotes and all
    m_stack->executeString(R"lua(
        package.preload.ldt_debugger = function()
            return function(host, port, key, a, b, dir) got = {host, port, key, a, b, dir} end
        end)lua");
    m_stack->connectDebugger(1, "h'); injected = true; ('", 0, nullptr, "C:\\dir\n");
    expectLua(R"lua(
        assert(injected == nil)
        assert(got[1] == "h'); injected = true; ('" and got[2] == 10000 and got[3] == "luaidekey")
        assert(got[4] == nil and got[5] == nil and got[6] == "C:\\dir\n")
        return 1)lua");
    m_stack->connectDebugger(2, nullptr, 0, nullptr, nullptr);  // recorded only
}

}  // namespace
