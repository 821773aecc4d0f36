/*
 * Drives calls from Lua into native methods and checks what comes back on both sides. The fixture
 * registers a class named Probe whose methods echo their arguments, return one fixed value or
 * throw, and each test runs a script that calls them through CCLuaObjcBridge.callStaticMethod. A
 * call gives the script two results: true and the return value, or false and a negative code.
 * Methods that use describeAll turn each received argument into tagged text, so a script can see
 * which native type its Lua value became.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/linux/NativeClassRegistry.h"
#include "scripting/lua/LuaStackFixture.h"
#include "scripting/lua/lantern_support/CCLuaBridge.h"

namespace lantern {
namespace test {

namespace {

// The prefix keeps types apart that would otherwise print alike: integer 1 gives "i:1", true gives
// "B:1" and the string "1" gives "s:1".
std::string describe(const NativeValue& v)
{
    char text[64];
    switch (v.getType())
    {
    case NativeValue::kNull: return "null";
    case NativeValue::kBool: return v.asBool() ? "B:1" : "B:0";
    case NativeValue::kInt: snprintf(text, sizeof text, "i:%d", v.asInt()); return text;
    // %g drops trailing zeros and switches to an exponent for large values, so 3.5 gives "f:3.5"
    // and 3000000000 gives "f:3e+09", the texts the scripts compare with.
    case NativeValue::kFloat: snprintf(text, sizeof text, "f:%g", v.asFloat()); return text;
    case NativeValue::kString: return "s:" + v.asString();
    default: return "container";
    }
}

NativeValue describeAll(const NativeValue::Array& args)
{
    NativeValue::Array out;
    for (const NativeValue& v : args)
        out.push_back(NativeValue::stringValue(describe(v)));
    return NativeValue::arrayValue(out);
}

}  // namespace

class CCLuaObjcBridgeTest : public LuaStackFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so Probe is registered and removed
        // while the fixture's own set-up still stands.
        LuaStackFixture::SetUp();
        NativeClassRegistry& r = NativeClassRegistry::shared();
        // Scripts name this method "pair:with" and pass a table; the registered name carries one
        // more colon. Each colon stands for one argument, so this one takes two.
        r.registerMethod("Probe", "pair:with:", "@", describeAll);
        r.registerMethod("Probe", "one:", "@", describeAll);
        // Reads a[0] without checking the size; the bridge has to turn down a call with too few
        // arguments before it gets here.
        r.registerMethod("Probe", "echo:", "@", [](const NativeValue::Array& a) { return a[0]; });
        r.registerMethod("Probe", "nothing", "v", [](const NativeValue::Array&) { return NativeValue(); });
        r.registerMethod("Probe", "names", "@", [](const NativeValue::Array&) {
            return NativeValue::arrayValue({NativeValue::stringValue("a"), NativeValue::stringValue("b")});
        });
        r.registerMethod("Probe", "yes", "c", [](const NativeValue::Array&) { return NativeValue::boolValue(true); });
        r.registerMethod("Probe", "seven", "i", [](const NativeValue::Array&) { return NativeValue::intValue(7); });
        r.registerMethod("Probe", "half", "f", [](const NativeValue::Array&) { return NativeValue::floatValue(0.5f); });
        r.registerMethod("Probe", "wide", "d", [](const NativeValue::Array&) { return NativeValue::floatValue(1); });
        r.registerMethod("Probe", "fails", "v", [](const NativeValue::Array&) -> NativeValue {
            throw std::runtime_error("refused");
        });
    }

    void TearDown() override
    {
        // The registry is shared by the whole process, so Probe would outlive this test if it were
        // not removed.
        NativeClassRegistry::shared().removeClass("Probe");
        LuaStackFixture::TearDown();
    }
};

// Passing {} instead of nil changes which method is looked up: "names" is registered without a
// colon, so it is found with nil but gives -5 with a table. Code -4 covers both a method that
// throws and a value that cannot be converted, such as io.stdout. Tables with key 0, a hole or a
// fractional key give -1.
TEST_F(CCLuaObjcBridgeTest, ErrorCodes)
{
    expectLua(R"(
        local call = CCLuaObjcBridge.callStaticMethod
        local function check(code, ok, r)
            assert(ok == false and r == code, tostring(code) .. " got " .. tostring(ok) .. "," .. tostring(r))
        end
        check(-1, call("Probe", "names"))
        check(-1, call("Probe", {}, nil))
        check(-2, call("Nobody", "names", nil))
        check(-3, call("Probe", "", nil))
        check(-5, call("Probe", "missing", nil))
        check(-5, call("Probe", "names", {}))
        check(-4, call("Probe", "fails", nil))
        check(-4, call("Probe", "one", {io.stdout}))
        check(-1, call("Probe", "one", {[0] = 1}))
        check(-1, call("Probe", "one", {[1] = 1, [3] = 2}))
        check(-1, call("Probe", "one", {[1.5] = 1}))
        return 1
    )");
}

TEST_F(CCLuaObjcBridgeTest, ArrayArgumentsAndCounts)
{
    // The script sets the global result as its last step. A failed assert leaves it nil, which
    // reads as 0 below and fails the expectation with the log attached.
    std::string log = logOf(R"(
        local call = CCLuaObjcBridge.callStaticMethod
        local ok, r = call("Probe", "pair:with", {3, 3.5})
        assert(ok and r[1] == "i:3" and r[2] == "f:3.5", tostring(r[1]) .. tostring(r[2]))
        ok, r = call("Probe", "pair:with", {"__nil__", "x"})
        assert(ok and r[1] == "null" and r[2] == "s:x")
        ok, r = call("Probe", "pair:with", {true, 3000000000})
        assert(ok and r[1] == "B:1" and r[2] == "f:3e+09", tostring(r[2]))
        ok, r = call("Probe", "pair:with", {1})
        assert(ok == false and r == -1)
        ok, r = call("Probe", "pair:with", {1, 2, 3})
        assert(ok == false and r == -1)
        result = 1
    )");
    lua_getglobal(L, "result");
    EXPECT_EQ(1, lua_tointeger(L, -1)) << log;
    lua_pop(L, 1);
    EXPECT_NE(std::string::npos, log.find("Arguments are too less in pair:with~")) << log;
    EXPECT_NE(std::string::npos, log.find("Arguments are too much in pair:with~")) << log;

    int result = 0;
    // An empty table still counts as passing arguments: "nothing" has no form that takes one,
    // hence -5, while "one" is found and then refused with -1 for having too few.
    log = logOf("assert(select(2, CCLuaObjcBridge.callStaticMethod('Probe', 'nothing', {})) == -5) return 1", &result);
    EXPECT_EQ(1, result) << log;
    log = logOf("local ok, r = CCLuaObjcBridge.callStaticMethod('Probe', 'one', {}) assert(r == -1) return 1", &result);
    EXPECT_EQ(1, result) << log;
    EXPECT_NE(std::string::npos, log.find("Arguments are too less in one~")) << log;
}

// A table with string keys travels whole as a single dictionary argument, and its integer key 1
// comes back as the string "1". A Lua function inside it arrives as a numeric id, the same id each
// time the same function is passed.
TEST_F(CCLuaObjcBridgeTest, DictionaryArgumentAndResults)
{
    std::string log = logOf(R"(
        local call = CCLuaObjcBridge.callStaticMethod
        local ok, r = call("Probe", "echo", {10, key = "v", nested = {1, 2}})
        assert(ok and r["1"] == 10 and r.key == "v" and r.nested[2] == 2)
        local f = function() end
        local _, a = call("Probe", "echo", {listener = f})
        local _, b = call("Probe", "echo", {listener = f})
        assert(type(a.listener) == "number" and a.listener == b.listener)
        listenerId = a.listener
        ok, r = call("Probe", "nothing", nil)
        assert(ok == true and r == nil)
        ok, r = call("Probe", "names", nil)
        assert(ok and #r == 2 and r[1] == "a" and r[2] == "b")
        assert(select(2, call("Probe", "yes", nil)) == true)
        assert(select(2, call("Probe", "seven", nil)) == 7)
        assert(select(2, call("Probe", "half", nil)) == 0.5)
        ok, r = call("Probe", "wide", nil)
        assert(ok == true and r == nil)
        -- A failed conversion gives back the ids it took.
        ok, r = call("Probe", "one", {f, [5] = 1})
        assert(ok == false and r == -1)
        ok, r = call("Probe", "one", {{listener = f}, io.stdout})
        assert(ok == false and r == -4)
        done = true
    )");
    EXPECT_NE(std::string::npos, log.find("not support return type = d")) << log;
    lua_getglobal(L, "done");
    EXPECT_TRUE(lua_toboolean(L, -1)) << log;
    lua_getglobal(L, "listenerId");
    const int id = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    // The two successful echo calls each hold a reference to the id, so the releases leave 1 and
    // then 0. Had either failed call in the script kept its reference, the first release would
    // leave more than 1.
    EXPECT_EQ(1, CCLuaBridge::releaseLuaFunctionById(id));
    EXPECT_EQ(0, CCLuaBridge::releaseLuaFunctionById(id));
}

}  // namespace test
}  // namespace lantern
