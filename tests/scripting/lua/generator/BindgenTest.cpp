// The binding generator run as the build runs it, against golden output, and the feature
// tables it generated called from Lua on a small probe class.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "bindings/luab_FeatureChecks.h"
#include "bindings/luab_FeatureDefaults.h"
#include "bindings/luab_FeatureEcho.h"
#include "bindings/luab_FeatureFixedArgs.h"
#include "bindings/luab_FeatureFlags.h"
#include "bindings/luab_FeatureHeader.h"
#include "bindings/luab_FeatureKinds.h"
#include "bindings/luab_FeatureNumbers.h"
#include "bindings/luab_FeatureOffsetCheck.h"
#include "bindings/luab_FeatureSelfPush.h"
#include "bindings/luab_FeatureVars.h"
#include "scripting/lua/luab/luab_gen.h"
#include "support/TestHelpers.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"
#include "tests/scripting/lua/generator/ProbeInitNode.h"
#include "tests/scripting/lua/generator/ProbeNode.h"

namespace {

using lantern::test::fixturePath;
using lantern::test::readFile;

/** The error of an argument refused for what it is ("a released object", "out of range"). */
std::string argProblem(const std::string& fn, int index, const std::string& problem, const std::string& expected = "")
{
    // The index counts self as 1 for methods. With an expected type the sentence reads "argument
    // #2 is out of range; 'Mode' expected."; without one it stops after the problem. Tests compare
    // the whole text, so the indentation and line breaks matter too.
    return "error: error in function '" + fn + "'.\n     argument #" + std::to_string(index) + " is " + problem +
           (expected.empty() ? "" : "; '" + expected + "' expected") + ".\n";
}

int runGenerator(const std::string& table, const std::string& outdir, const std::string& log)
{
    // LANTERN_SOURCE_DIR must be a string literal, since it is joined to its neighbours at compile
    // time. The quotes let paths contain spaces. Standard error is sent to the log after standard
    // output, so one file holds everything the generator said.
    std::string cmd = "python3 " LANTERN_SOURCE_DIR "/scripting/lua/generator/bindgen.py '" + table + "' '" +
                      outdir + "' > '" + log + "' 2>&1";
    // This is the raw status of std::system. Callers only tell zero from nonzero, because how an
    // exit code is encoded in it depends on the platform.
    return std::system(cmd.c_str());
}

TEST(BindgenTest, WritesTheGoldenSourceAndHeader)
{
    lantern::test::TempDir dir;
    // A failed run stops the test here with the generator's log as the message, before missing
    // output files are compared.
    ASSERT_EQ(0, runGenerator(fixturePath("bindgen/Tiny.bind"), dir.path(), dir.file("log")))
        << readFile(dir.file("log"));
    // The comparison covers the whole text, so even a change of spacing in the generator's output
    // needs the golden files renewed.
    EXPECT_EQ(readFile(fixturePath("bindgen/luab_Tiny.cpp.golden")), readFile(dir.file("luab_Tiny.cpp")));
    EXPECT_EQ(readFile(fixturePath("bindgen/luab_Tiny.h.golden")), readFile(dir.file("luab_Tiny.h")));
}

TEST(BindgenTest, RefusesABadTableWithItsLine)
{
    struct Case
    {
        const char* table;
        // Looked for anywhere in the log, so it need not be the entire message.
        const char* message;
    };
    const Case cases[] = {
        {"module M\nfrobnicate x\n", "bad.bind:2: unknown statement 'frobnicate'"},
        {"module M\nclass A\nend\n", "bad.bind:2: class A needs a 'type A' line"},
        {"module M\ntype A record A\nclass A\n  method f (Unknown)\nend\n", "bad.bind:4: unknown usertype 'Unknown'"},
        {"module M\ntype A record A\nclass A\n", "missing 'end'"},
        {"type A record A\n", "missing 'module'"},
        {"module M\ntype A record A\nclass A\n  method f () [bogus]\nend\n", "bad.bind:4: unknown flag 'bogus'"},
        {"module M\ntype A record A\nclass A\n  method f () -> int [count]\nend\n",
         "bad.bind:4: [count] needs the result 'lua'"},
        {"module M\ntype A record A\nclass A\n  method f () = .g(\nend\n", "bad.bind:4: expected .NAME(ARGS)"},
        {"module M\nnumbers double\n", "bad.bind:2: numbers float"},
        {"module M\ncast A\n", "bad.bind:2: cast TYPE inside a class"},
    };
    lantern::test::TempDir dir;
    for (const Case& c : cases)
    {
        // Every row overwrites the same file, whose name is the one the expected messages start
        // with.
        std::string table = dir.write("bad.bind", c.table);
        EXPECT_NE(0, runGenerator(table, dir.file("out"), dir.file("log"))) << c.table;
        // A nonzero status could come from any failure, so the message is checked as well.
        EXPECT_NE(std::string::npos, readFile(dir.file("log")).find(c.message)) << readFile(dir.file("log"));
    }
}

// An imported file is read in place of its import line; errors name the file and line they are in.
TEST(BindgenTest, ReadsImportedTablesInPlace)
{
    lantern::test::TempDir dir;
    // The directory has to exist before A.bind is written into it. It lies beside M.bind, which is
    // where the import path is looked up from.
    std::filesystem::create_directories(dir.file("parts"));
    dir.write("parts/A.bind", "type A record A\nclass A\n  method f () -> int\nend\n");
    std::string whole = dir.write("M.bind", "module M\nimport parts/A.bind\nconst K 7\n");
    ASSERT_EQ(0, runGenerator(whole, dir.file("out"), dir.file("log"))) << readFile(dir.file("log"));
    const std::string cpp = readFile(dir.file("out/luab_M.cpp"));
    EXPECT_NE(std::string::npos, cpp.find("luab_M_A_f00"));
    EXPECT_LT(cpp.find("\"f\""), cpp.find("\"K\""));

    dir.write("parts/B.bind", "type B record B\nclass B\n  bogus\nend\n");
    std::string bad = dir.write("N.bind", "module N\nimport parts/B.bind\n");
    EXPECT_NE(0, runGenerator(bad, dir.file("out"), dir.file("log")));
    EXPECT_NE(std::string::npos, readFile(dir.file("log")).find("B.bind:3: unknown statement 'bogus'"))
        << readFile(dir.file("log"));
    // With no file to point into, the error falls back to the import line of the importing table.
    std::string missing = dir.write("O.bind", "module O\nimport parts/None.bind\n");
    EXPECT_NE(0, runGenerator(missing, dir.file("out"), dir.file("log")));
    EXPECT_NE(std::string::npos, readFile(dir.file("log")).find("O.bind:2: no table file parts/None.bind"));
}

// A type another module registers is used here without being registered again.
TEST(BindgenTest, TypesMarkedNoregAreUsedButNotRegistered)
{
    lantern::test::TempDir dir;
    // B serves here as a base class, an argument and a result, so it has to be known to the
    // generator even though it is marked noreg.
    std::string table = dir.write("M.bind",
                                  "module M\ntype A object lantern::CCObject\ntype B object lantern::CCNode noreg\n"
                                  "class A : B\n  method f (b: B) -> B\nend\n");
    ASSERT_EQ(0, runGenerator(table, dir.path(), dir.file("log"))) << readFile(dir.file("log"));
    const std::string cpp = readFile(dir.file("luab_M.cpp"));
    // A is registered, while B must appear neither as a registered name nor with a typeid entry.
    // The check of argument 2, the first one after self, still refers to B by name.
    EXPECT_NE(std::string::npos, cpp.find("luab_usertype(L, \"A\");"));
    EXPECT_EQ(std::string::npos, cpp.find("luab_usertype(L, \"B\");"));
    EXPECT_EQ(std::string::npos, cpp.find("typeid(lantern::CCNode)"));
    EXPECT_NE(std::string::npos, cpp.find("luab_isusertype(L, 2, \"B\""));
}

// Each feature table next to the golden source and header it must give.
TEST(BindgenTest, WritesEachFeatureTableAsItsGolden)
{
    // One name serves for the table, the generated pair and the golden pair, so a new feature
    // needs its files named alike and an entry here.
    const char* const modules[] = {"FeatureEcho",  "FeatureFixedArgs", "FeatureDefaults",   "FeatureHeader",
                                   "FeatureVars",  "FeatureKinds",     "FeatureNumbers",    "FeatureFlags",
                                   "FeatureSelfPush", "FeatureOffsetCheck", "FeatureChecks"};
    // All modules share one output directory; their files do not collide because the module name
    // is part of each file name.
    lantern::test::TempDir dir;
    for (const char* m : modules)
    {
        const std::string base = fixturePath("bindgen/features/") + m;
        ASSERT_EQ(0, runGenerator(base + ".bind", dir.path(), dir.file("log"))) << readFile(dir.file("log"));
        const std::string out = dir.file(std::string("luab_") + m);
        // Unlike the run above, a mismatch does not stop the loop, so one pass reports every
        // module that differs. The module name is added to tell them apart.
        EXPECT_EQ(readFile(fixturePath("bindgen/features/luab_") + m + ".cpp.golden"), readFile(out + ".cpp")) << m;
        EXPECT_EQ(readFile(fixturePath("bindgen/features/luab_") + m + ".h.golden"), readFile(out + ".h")) << m;
    }
}

// A base at offset zero means that a Node pointer and its CCObject pointer have the same address,
// so the binding can treat one as the other without adjustment.
static_assert(luab_base_at_zero<probe::Node, lantern::CCObject>(), "the first base starts the object");
// Face lies further into the object, so its address differs from the node's. Scripts reach it
// through the field __probe__Face__ instead.
static_assert(!luab_base_at_zero<probe::Node, probe::Face>(), "the second base does not");

/** The feature modules registered into the engine's state, and one probe node as the global `n`. */
class GeneratedFeatureTest : public lantern::test::LuaEngineFixture
{
protected:
    void SetUp() override
    {
        LuaEngineFixture::SetUp();
        // FeatureHeader is opened by a function with the luaopen_ prefix, unlike the others.
        for (lua_CFunction open : {luab_FeatureEcho_open, luab_FeatureFixedArgs_open, luab_FeatureDefaults_open,
                                   luab_FeatureVars_open, luab_FeatureKinds_open, luab_FeatureNumbers_open,
                                   luab_FeatureFlags_open, luab_FeatureSelfPush_open, luab_FeatureOffsetCheck_open,
                                   luab_FeatureChecks_open, luaopen_FeatureHeader})
        {
            EXPECT_EQ(1, open(L));
            // Each open function leaves its one result on the stack; clearing it keeps the stack
            // balanced for the next one and for the tests.
            lua_settop(L, 0);
        }
        // Lets a row run a call for its effect and then report something else:
        // after(n:setIndex(7.9), n:getIndex()) drops the setter's place in the list and returns 7.
        // A first call with no result is filled in with nil, so the rest still lines up.
        run("function after(_, ...) return ... end");
        // The test owns the single reference that new gives. Putting the node into a global does
        // not make it the script's, which the ownership test relies on.
        node = new probe::Node();
        setGlobal("n", node, "ProbeNode");
        // The counter is static and would otherwise carry over from an earlier test.
        probe::Node::purges = 0;
    }

    void TearDown() override
    {
        // The global goes first, so no Lua name for the node remains when its last reference is
        // released.
        run("n = nil");
        node->release();
        LuaEngineFixture::TearDown();
    }

    probe::Node* node = nullptr;
};

TEST_F(GeneratedFeatureTest, StringsTakenByReferenceComeBackAfterTheResult)
{
    // rename('ab', 'cd') answers the joined length 4, then both strings as the call left them. nil
    // goes in as an empty text and the number 12 as '12', giving length 2. createByNames returns
    // the object or nil followed by as many strings as it was given, so two names make three
    // results. Four names fit no overload, and the error reported is that of the one-name form.
    const Case cases[] = {
        {"n:rename('ab', 'cd')", "4,abcd,cd"},
        {"n:rename(nil, 12)", "2,12,12"},
        {"ProbeNode:createByNames('')", "nil,"},
        {"ProbeNode:createByNames('', 'b', 'c')", "nil,,b,c"},
        {"select('#', ProbeNode:createByNames('a', 'b'))", "3"},
        {"ProbeNode:createByNames('a', 'b', 'c', 'd')", argError("createByNames", 3, "string", "[no object]")},
        {"ProbeNode:createByNames('x', 'y') ~= nil", "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Left by the last row, so a row added after it would change this value.
    EXPECT_EQ("x|y|", probe::Node::lastNames);
}

TEST_F(GeneratedFeatureTest, FixedArgumentsAndClassWideOperations)
{
    // purge needs an instance: the class table and nil are both refused. The counter still reads 1
    // in the last row, which shows that the refused calls did not get through to it.
    const Case cases[] = {
        {"n:getInt('ab')", "7"},
        {"n:getInt('long key')", "1000"},
        {"after(n:purge(), ProbeNode.purges)", "1"},
        {"ProbeNode:purge()", argError("purge", 1, "class ProbeNode", "ProbeNode")},
        {"ProbeNode.purge(nil)", "error: invalid 'self' in function 'purge'"},
        {"ProbeNode.purges", "1"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(GeneratedFeatureTest, DefaultsApplyOnlyToAbsentArguments)
{
    // Passing the name alone leaves every other parameter to its default.
    run("n:play('walk')");
    EXPECT_EQ("walk", node->name);
    EXPECT_EQ(-1.0, node->length);
    // The loop value is compared by its bits because this pattern is a NaN when read as a float,
    // and a NaN is unequal even to itself.
    EXPECT_EQ(0xFFFFFFFFu, node->loopBits);
    EXPECT_EQ(0u, node->index);
    EXPECT_EQ("sameLayerAndGroup", node->text);
    EXPECT_TRUE(node->flag);

    // Every argument is present here, so no default may step in: -1 wraps to 4294967295 as an
    // unsigned index, the empty string replaces the default text, and nil for the flag means false
    // rather than the default true.
    run("n:play('run', 0.5, 2, -1, '', nil)");
    EXPECT_EQ(0.5, node->length);
    // A float variable is needed so that its four bytes can be compared with the stored bits; the
    // number 2 must arrive as a float and not as an integer.
    float two = 2;
    EXPECT_EQ(0, std::memcmp(&two, &node->loopBits, sizeof two));
    EXPECT_EQ(4294967295u, node->index);
    EXPECT_EQ("", node->text);
    EXPECT_FALSE(node->flag);

    // For strings nil is not the same as absent. It is refused both for the required name and for
    // the text, which does have a default.
    EXPECT_EQ(argError("play", 2, "nil", "string"), eval("n:play(nil)"));
    EXPECT_EQ(argError("play", 6, "nil", "string"), eval("n:play('run', 0.5, 2, -1, nil)"));
}

TEST_F(GeneratedFeatureTest, StaticVariablesAndTheSecondBase)
{
    // side belongs to the second base. Reading 'face6' through __probe__Face__ shows that the
    // pointer was adjusted to the right place; an unadjusted one would read other memory.
    node->side = 6;
    const Case cases[] = {
        {"ProbeNode.NONE, n.NONE", "none,none"},
        {"n.__probe__Face__:faceName()", "face6"},
        {"(function() n.__probe__Face__.side = 9 return n.__probe__Face__:faceName() end)()", "face9"},
        {"ProbeNode.__probe__Face__", "error: invalid 'self' in accessing variable '__probe__Face__'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The script's write through the second base landed in the very node the test holds.
    EXPECT_EQ(9, node->side);
    // Assigning through an instance must not change the C++ static.
    run("n.NONE = 'changed'");
    EXPECT_EQ("none", probe::Node::NONE);
}

TEST_F(GeneratedFeatureTest, TablesLightUserdataWrappedUnsignedAndFormAStrings)
{
    // Only the address of marker is used, as an opaque pointer.
    int marker = 0;
    node->setUserData(&marker);
    // An unsigned argument is first held to the range of a signed int and then converted. So -1
    // becomes 4294967295, -2147483649 stops at -2147483648 and reads as 2147483648, and 4294967296
    // stops at 2147483647. Fractions are cut off and NaN gives 0.
    const Case cases[] = {
        {"n:sumTable({1, 2, 3.5})", "6.5"},
        {"n:sumTable(nil)", argError("sumTable", 2, "nil", "value")},
        {"n:sumTable(5)", argError("sumTable", 2, "number", "table")},
        {"type(n:getUserData())", "userdata"},
        {"after(n:setIndex(-1), n:getIndex())", "4294967295"},
        {"after(n:setIndex(7.9), n:getIndex())", "7"},
        {"after(n:setIndex(-2147483649), n:getIndex())", "2147483648"},
        {"after(n:setIndex(4294967296), n:getIndex())", "2147483647"},
        {"after(n:setIndex(0/0), n:getIndex())", "0"},
        {"n:setName(nil)", argError("setName", 2, "nil", "string")},
        {"after(n:setName(12), n:getName())", "12"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Clearing the field in between proves that the value kept in the Lua local restores the
    // pointer, not that it was merely left unchanged.
    run("local d = n:getUserData() n:setUserData(nil) n:setUserData(d)");
    EXPECT_EQ(&marker, node->getUserData());
}

TEST_F(GeneratedFeatureTest, TheNumberPolicyNarrowsArgumentsAndDoubleResults)
{
    // Doubles pass through float. 0.1 becomes 0.10000000149011612, which takes 17 digits to show,
    // 1e300 overflows to infinity, and 16777217, which is 2^24 + 1, has no float of its own and
    // becomes 16777216.
    const Case cases[] = {
        {"(function() n:setLength(0.1) return string.format('%.17g', n:getLength()) end)()",
         "0.10000000149011612"},
        {"after(n:setLength(1e300), n:getLength())", "inf"},
        {"after(n:setCount(16777217), n:getCount())", "16777216"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Set from C++, the length keeps full double precision, so the rounding seen below can only
    // come from the conversion of the result.
    node->setLength(0.1);
    EXPECT_EQ("0.10000000149011612", eval("string.format('%.17g', n:getLength())"));
}

TEST_F(GeneratedFeatureTest, NullSelfTextsAndHandlerIds)
{
    // The three handler setters differ in what they report. setHandler calls a nil a missing value
    // but an absent argument a non-function, setHandlerEarly calls nil a non-function, and
    // setHandlerGiven asks for a value in both cases and names a non-function only for something
    // like a table. getMovementID reports a null self under the name getName.
    const Case cases[] = {
        {"ProbeNode.getMovementID(nil)", "error: invalid 'self' in function 'getName'"},
        {"ProbeNode.getLuaNamed(nil)", "error: invalid 'self' in function 'getLuaNamed'"},
        {"ProbeNode.getMovementID(n, 1)", argError("getMovementID", 2, "number", "[no object]")},
        {"n:setHandler(nil)", argError("setHandler", 2, "nil", "value")},
        {"n:setHandlerEarly(nil)", argError("setHandlerEarly", 2, "nil", "[not function]")},
        {"n:setHandler()", argError("setHandler", 2, "[no object]", "[not function]")},
        {"n:setHandlerGiven()", argError("setHandlerGiven", 2, "[no object]", "value")},
        {"n:setHandlerGiven(nil)", argError("setHandlerGiven", 2, "nil", "value")},
        {"n:setHandlerGiven({})", argError("setHandlerGiven", 2, "table", "[not function]")},
        {"(function() n:setHandlerGiven(print) return n:getHandler() > 0 end)()", "true"},
        // The engine refusing the null pointer that a nil string becomes: an argument error.
        {"n:setLabel(nil)", argError("setLabel", 2, "nil", "string")},
        {"(function() n:setLabel('ab') return n:getMovementID() end)()", "ab"},
    };
    expectCases(std::begin(cases), std::end(cases));

    // Puts a known handler in place, so that its id and the live count can serve as reference for
    // the steps below.
    run("n:setHandler(function() end)");
    const int handlers = handlerCount();
    const int first = node->getHandler();
    // A failing call gives back the id it issued; the early self test issues none.
    EXPECT_EQ("error: invalid 'self' in function 'setHandler'", eval("ProbeNode.setHandler(nil, print)"));
    EXPECT_EQ(handlers, handlerCount());
    run("n:setHandler(print)");
    // The failed call above took first + 1 and gave it back. Ids are not used again, so this one
    // is first + 2.
    EXPECT_EQ(first + 2, node->getHandler());
    EXPECT_EQ("error: invalid 'self' in function 'setHandler'", eval("ProbeNode.setHandlerEarly(nil, print)"));
    run("n:setHandlerEarly(print)");
    // Only one higher than the last: setHandlerEarly tested self before asking for an id, so its
    // failure used none up.
    EXPECT_EQ(first + 3, node->getHandler());

    // After delete the Lua variable still exists but its engine object is gone, which is a
    // different case from nil.
    run("gone = ProbeNode:new() gone:delete()");
    const int before = handlerCount();
    // The function, argument 2, is acceptable and the refusal comes from argument 3. The count
    // afterwards must show no id left over from the accepted part.
    EXPECT_EQ(argProblem("attach", 3, "a released object"), eval("n:attach(print, gone)"));
    EXPECT_EQ(before, handlerCount());
    run("gone = nil");
}

TEST_F(GeneratedFeatureTest, BadValuesStopAtTheArgumentChecks)
{
    run("gone = ProbeNode:new() gone:delete()");
    // The accepted modes are 0 to 2: NaN converts to 0 and 2.9 to 2, while 3, -1 and 1e308 are out
    // of range. follow refuses nil and watch allows it, yet both refuse a released object.
    // watchNode is a plain function without self, so its object is argument 1.
    const Case cases[] = {
        // A number cast to an enumeration: converted as an int (NaN gives 0), then held to the
        // enumeration's values.
        {"n:setMode(0/0)", ""},
        {"n:setMode(2.9)", ""},
        {"n:setMode(3)", argProblem("setMode", 2, "out of range", "Mode")},
        {"n:setMode(-1)", argProblem("setMode", 2, "out of range", "Mode")},
        {"n:setMode(1e308)", argProblem("setMode", 2, "out of range", "Mode")},
        {"n:setMode('x')", argError("setMode", 2, "string", "number")},
        // An object whose engine object is gone, as an argument: refused, nil or not.
        {"n:follow(nil)", argError("follow", 2, "nil", "ProbeNode")},
        {"n:follow(gone)", argProblem("follow", 2, "a released object")},
        {"n:watch(gone)", argProblem("watch", 2, "a released object")},
        {"n:watch(nil)", ""},
        {"watchNode(gone)", argProblem("watchNode", 1, "a released object")},
        {"watchNode(nil), watchNode(n)", "false,true"},
        // As self it stays the null-self error.
        {"ProbeNode.follow(gone, n)", "error: invalid 'self' in function 'follow'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The mode comes from setMode(2.9), the last call accepted; the refused ones after it changed
    // nothing.
    EXPECT_EQ(probe::ModeBlink, node->mode);
    run("gone = nil");
}

TEST_F(GeneratedFeatureTest, ScriptsReleaseOnlyTheReferencesTheyOwn)
{
    // Builds the text of an uncaught error, where eval puts 'error: ' in front. Rows that catch
    // the error with pcall expect the message without that prefix.
    auto refused = [&](const char* fn) { return "error: error in function '" + std::string(fn) +
                                                "': the script holds no reference to this object"; };
    // The script may give up only the references it was handed. retain adds one, and release or
    // autorelease uses it up: after create, retain and release the count is back at the pool's 1,
    // and a release following an autorelease is refused. Releasing a new object destroys it, so
    // its Lua value becomes null.
    const Case cases[] = {
        // Made with create: the pool's reference; retained: one of the script's.
        {"ProbeNode:create():release()", refused("release")},
        {"ProbeNode:create():autorelease()", refused("autorelease")},
        {"(function() local p = ProbeNode:create() p:retain() p:release() return p:retainCount() end)()", "1"},
        {"(function() local p = ProbeNode:create() p:retain() p:autorelease() return pcall(p.release, p) end)()",
         "false,error in function 'release': the script holds no reference to this object"},
        // Made with new, or handed over by an owned result: the script's to release, once.
        {"(function() local p = ProbeNode:new() p:release() return luab.isnull(p) end)()", "true"},
        {"(function() local d = n:duplicate() d:autorelease() return pcall(d.release, d) end)()",
         "false,error in function 'release': the script holds no reference to this object"},
        // The probe the test made and set as `n` is not the script's: its one reference is the
        // test's, so delete refuses it as release does.
        {"n:release()", refused("release")},
        {"n:delete()", "error: object still in use in function 'delete'"},
        {"n:retainCount()", "1"},
        {"(function() local p = ProbeNode:new() p:delete() return luab.isnull(p) end)()", "true"},
        {"(function() local p = ProbeNode:new() p:retain() p:release() p:delete() return luab.isnull(p) end)()",
         "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(GeneratedFeatureTest, AConstructorRowMarkedInitRunsItBeforeThePush)
{
    // Both fields are static, so the test sets them before use instead of relying on what ran
    // earlier.
    probe::InitNode::inits = 0;
    probe::InitNode::initAnswer = true;
    EXPECT_EQ("ProbeInitNode", eval("(function() local p = ProbeInitNode:new() local t = luab.type(p) p:delete() "
                                    "return t end)()"));
    EXPECT_EQ("ProbeInitNode", eval("luab.type(ProbeInitNode())"));
    // One init for new and one for calling the class directly.
    EXPECT_EQ(2, probe::InitNode::inits);
    // A refused init raises, naming the call; the object is released, not pushed.
    probe::InitNode::initAnswer = false;
    EXPECT_EQ("error: error in function 'new': the ProbeInitNode could not be initialised", eval("ProbeInitNode:new()"));
    // new_local fails under the name 'new' as well.
    EXPECT_EQ("error: error in function 'new': the ProbeInitNode could not be initialised",
              eval("ProbeInitNode:new_local()"));
    // Refused initialisations are counted too, so the two failures bring the count from 2 to 4.
    EXPECT_EQ(4, probe::InitNode::inits);
    // Restores the static answer, so that later users of the class are not refused.
    probe::InitNode::initAnswer = true;
    // ProbeNode's constructor is not marked init: the object comes back ready, with handler 0, and
    // the count stays at 4.
    EXPECT_EQ("0", eval("(function() local p = ProbeNode:new() local h = p:getHandler() p:delete() return h end)()"));
    EXPECT_EQ(4, probe::InitNode::inits);
}

TEST_F(GeneratedFeatureTest, SelfPushingOperationsAnswerTheirCount)
{
    node->name = "probe";
    // The operation pushes its own results and answers how many there are. With false it pushes
    // none, so the call yields an empty list rather than a nil.
    const Case cases[] = {
        {"select('#', n:pushName(false))", "0"},
        {"n:pushName(true)", "probe"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(GeneratedFeatureTest, HeaderDataPlacesTheSubModuleAndConstants)
{
    // The constants are globals, while Node sits only inside the probeKit table. rawget looks into
    // the global table itself, past any metamethod that could answer for a missing name.
    const Case cases[] = {
        {"kHeaderFirst, kHeaderLast", "1,2"},
        {"type(probeKit.Node)", "table"},
        {"probeKit.Node:create() ~= nil", "true"},
        {"rawget(_G, 'Node')", "nil"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
