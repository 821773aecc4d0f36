// Record fields read straight from the stored values answer what their getters answer.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bindings/luab_Lantern.h"
#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/bindings/Lantern_fields_manual.h"
#include "scripting/lua/luab/luab_fields.h"
#include "support/LuaTestState.h"

namespace {

const char* const kSetup =
    "p = ccp(1.25, -2) s = CCSize(3, 4) r = CCRect(1, 2, 3, 4) "
    "c3 = ccc3(300, 7, 255) c4 = ccc4(1, 2, 3, 4) cf = ccc4f(0.5, 0.25, 1, 0) "
    "q = ccp(5, 6) luab.setpeer(q, {x = 'peer'}) "
    "n = CCPoint:new_local(7, 8) gone = ccColor3B:new() gone:delete() "
    "view = CCRect(3, 4, 5, 6).origin collectgarbage() collectgarbage()";

/** Two states with the core bindings and the same globals; only `direct` reads fields straight. */
class RecordFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (lantern::test::LuaTestState* s : {viaGetters.get(), direct.get()})
        {
            ASSERT_EQ(1, luab_Lantern_open(s->L));
            if (s == direct.get())
                luab_Lantern_openRecordFields(s->L);
            ASSERT_EQ("", s->run(kSetup));
        }
    }

    void TearDown() override
    {
        viaGetters.reset();
        direct.reset();
        lantern::CCPoolManager::purgePoolManager();
    }

    /** Evaluates the expression list (or, with `run`, runs the code) in both states, twice in
     *  the direct one (the second read is a remembered one); every answer must be the same. */
    std::string same(const std::string& code, bool run = false)
    {
        auto answer = [&](lantern::test::LuaTestState& s) { return run ? s.run(code) : s.eval(code); };
        const std::string expected = answer(*viaGetters);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(expected, answer(*direct)) << code << " (read " << i + 1 << ")";
        return expected;
    }

    std::unique_ptr<lantern::test::LuaTestState> viaGetters{new lantern::test::LuaTestState};
    std::unique_ptr<lantern::test::LuaTestState> direct{new lantern::test::LuaTestState};
};

TEST_F(RecordFieldsTest, ReadsAnswerAsTheGettersDo)
{
    struct Case
    {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"p.x, p.y, s.width, s.height", "1.25,-2,3,4"},
        {"r.origin.x, r.origin.y, r.size.width, r.size.height, luab.type(r.size)", "1,2,3,4,CCSize"},
        {"c3.r, c3.g, c3.b, c4.r, c4.a, cf.r, cf.g, cf.b, cf.a", "44,7,255,1,4,0.5,0.25,1,0"},
        // Unknown keys, methods and the peer come first as before.
        {"p.z, type(p.getLength), p:getLength() > 2", "nil,function,true"},
        {"q.x, q.y", "peer,6"},
        // A box that points at a record (a :new_local copy, a cast, a view) reads it the same way.
        {"n.x, n.y, luab.cast(ccp(9, 10), 'const CCPoint').y, view.x, view.y", "7,8,10,3,4"},
        {"(function() p.x = 7; r.origin.y = 9; r.size = CCSize(1, 1); return p.x, r.origin.y, r:getMaxY(), "
         "r.size.width end)()",
         "7,9,10,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, same(c.expr)) << c.expr;
}

TEST_F(RecordFieldsTest, DetachedRecordsAndBadWritesKeepTheirErrors)
{
    const char* const codes[] = {
        "local v = gone.r",
        "local d = ccColor4B:new(); d:delete(); local v = d.r",
        "p.y = nil",
        "c3.b = 'x'",
        "r.origin = CCSize(1, 1)",
    };
    for (const char* code : codes)
        EXPECT_NE("", same(code, true)) << code;
    EXPECT_EQ("invalid 'self' in accessing variable 'r'", direct->run("local v = gone.r"));
}

TEST_F(RecordFieldsTest, ClassWritesAndRegistrationRefusals)
{
    // A class write forgets the remembered reads; they are made again the same way.
    EXPECT_EQ("3,1.25,-2", same("(function() CCPoint.extra = 3; return p.extra, p.x, p.y end)()"));
    lua_State* L = direct->L;
    EXPECT_EQ(0, luab_recordfield(L, "CCPoint", "nosuch", 0, LUAB_FIELD_FLOAT, nullptr));
    EXPECT_EQ(0, luab_recordfield(L, "NoSuchType", "x", 0, LUAB_FIELD_FLOAT, nullptr));
    EXPECT_EQ(0, luab_recordfield(L, "CCRect", "origin", 0, LUAB_FIELD_RECORD, nullptr));
    EXPECT_EQ(1, luab_recordfield(L, "CCPoint", "x", 0, LUAB_FIELD_FLOAT, nullptr));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("1.25", direct->eval("ccp(1.25, 0).x"));
}

}  // namespace
