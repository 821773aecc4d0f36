/*
 * Loads scenes with triggers through a SceneReader and checks where the triggers end up. With a
 * script engine installed they go to it as JSON text in a single parseConfig call and the
 * manager's event table is not even created; without one, the manager builds trigger objects and
 * files them by id and by event. Scenes are loaded as JSON and as the binary form CsbWriter makes
 * of the same text, and the expected values record where the two differ. The last test puts the
 * Lua engine in place of the recording one and reads the text back from a Lua function.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "extensions/Studio/Reader/SceneFileWriter.h"
#include "extensions/Studio/Reader/SceneReader.h"
#include "extensions/Studio/Trigger/TriggerFixture.h"
#include "extensions/Studio/Trigger/TriggerObj.h"
#include "scripting/lua/bindings/BindingScript.h"
#include "support/CsbWriter.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class TriggerMngTest : public TriggerFixture
{
protected:
    void TearDown() override
    {
        // The reader goes first, while the trigger manager and the director that the base class
        // tears down still exist.
        delete reader;
        TriggerFixture::TearDown();
    }

    // Loads a scene with these triggers from JSON or its binary twin; the log goes to `out`.
    CCNode* load(const std::string& triggers, bool binary, std::string* out = nullptr)
    {
        const std::string json = sceneRoot(SceneObj(), triggers);
        // The counter gives each load its own file, such as t1.json and then t2.csb, so no load
        // meets the contents of an earlier one.
        const std::string name = "t" + std::to_string(++files) + (binary ? ".csb" : ".json");
        const std::string path = dir.write(name, binary ? CsbWriter::fromJson(json) : json);
        // Only the load itself runs under the capture, and finish() is called even when the caller
        // does not want the log.
        StdoutCapture capture;
        CCNode* root = reader->createNodeWithSceneFile(path.c_str());
        const std::string log = capture.finish();
        if (out != nullptr)
            *out = log;
        return root;
    }

    // The triggers filed under an event, by their first action's tag.
    static std::string filed(unsigned int event)
    {
        // The result lists trigger ids in filing order, such as "1 1" when two triggers with id 1
        // share an event. A missing table, or an event without a list, gives an empty string.
        CCDictionary* table = TriggerMng::getInstance()->getEventTable();
        CCArray* list = table != nullptr ? dynamic_cast<CCArray*>(table->objectForKey(static_cast<intptr_t>(event)))
                                         : nullptr;
        std::string out;
        for (unsigned int i = 0; list != nullptr && i < list->count(); ++i)
        {
            // The static_cast relies on these lists holding nothing but TriggerObj.
            TriggerObj* obj = static_cast<TriggerObj*>(list->objectAtIndex(i));
            out += (out.empty() ? "" : " ") + std::to_string(obj->getId());
        }
        return out;
    }

    SceneReader* reader = new SceneReader();
    int files = 0;
};

TEST_F(TriggerMngTest, WithAScriptEngineTheTriggersGoToItAsCompactJson)
{
    lantern::test::ScopedLogLevel debugLog;
    // Written compactly, as the engine receives it from a JSON scene.
    const std::string triggers =
        R"([{"id":1,"conditions":[{"classname":"TestCondition","dataitems":[{"key":"n","value":3},)"
        R"({"key":"f","value":2.5},{"key":"s","value":"walk"},{"key":"b","value":true}]}],)"
        R"("actions":[{"classname":"TestAction","dataitems":[]}],"events":[{"id":0},{"x":1,"id":2},{"id":5}]},)"
        R"({"conditions":[],"events":[{"id":9}]}])";
    // The binary rebuild: numbers by the integer rule, no value for the boolean, no event whose
    // first member is not "id", and no id where the trigger has none.
    const std::string rebuilt =
        R"([{"id":1,"conditions":[{"classname":"TestCondition","dataitems":[{"key":"n","value":3},)"
        R"({"key":"f","value":2.5},{"key":"s","value":"walk"},{"key":"b"}]}],)"
        R"("actions":[{"classname":"TestAction","dataitems":[]}],"events":[{"id":0},{"id":5}]},)"
        R"({"conditions":[],"events":[{"id":9}]}])";
    struct Case
    {
        const char* what;
        std::string triggers;
        bool binary;
        std::string text;  // empty: no call
    };
    const Case cases[] = {
        {"JSON scene", triggers, false, triggers},
        {"binary scene", triggers, true, rebuilt},
        {"JSON scene without triggers", "[]", false, ""},
        {"binary scene without triggers", "[]", true, ""},
        {"JSON scene whose triggers are no array", "{}", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Forgets the calls of the previous case, so the count below belongs to this load alone.
        engine->clear();
        std::string log;
        ASSERT_NE(nullptr, load(c.triggers, c.binary, &log));
        EXPECT_NE(std::string::npos, log.find("1.0.0.0")) << log;
        const auto calls = engine->callsNamed("parseConfig");
        ASSERT_EQ(c.text.empty() ? 0u : 1u, calls.size());
        if (!calls.empty())
        {
            // The same 1 arrives as the first argument of the Lua function in the last test.
            EXPECT_EQ(1, calls[0].event);
            EXPECT_EQ(c.text, calls[0].str);
        }
        // No table and an empty log together show that no trigger object was made beside the
        // script call.
        EXPECT_EQ(nullptr, TriggerMng::getInstance()->getEventTable());
        EXPECT_EQ("", takeTriggerLog());
    }

    // A binary root with fewer than 14 members holds no triggers.
    const std::string shortRoot = CsbWriter::fromJson(R"({"classname":"CCNode","a":1,"b":2})");
    engine->clear();
    ASSERT_NE(nullptr, reader->createNodeWithSceneFile(dir.write("short.csb", shortRoot).c_str()));
    EXPECT_EQ(0, engine->count("parseConfig"));
    rapidjson::Document doc;
    // Even without a loader or a node the document becomes an empty array rather than staying
    // null.
    TriggerMng::getInstance()->buildJson(doc, nullptr, nullptr);
    EXPECT_TRUE(doc.IsArray() && doc.Empty());
}

TEST_F(TriggerMngTest, WithoutAScriptEngineTheTriggersAreKeptByIdAndEvent)
{
    // The first trigger names event 5 twice and shares id 1 with the second; the third has no id.
    // Repeated events, repeated ids and a missing id are thus covered in one load.
    const std::string triggers = "[{\"id\":1,\"conditions\":[" + entry("TestCondition", "c1", 1)
                                 + "],\"actions\":[" + entry("TestAction", "a1")
                                 + "],\"events\":[{\"id\":5},{\"id\":5},{\"id\":-1},{\"id\":0}]},"
                                 + "{\"id\":1,\"actions\":[" + entry("TestAction", "a2") + "],\"events\":[{\"id\":5}]},"
                                 + "{\"actions\":[" + entry("TestAction", "a3") + "],\"events\":[{\"id\":7}]}]";
    struct Case
    {
        bool binary;
        unsigned int idlessId;
    };
    // A trigger without an id gets 0 from JSON, but from binary 4294967295, which is -1 as a
    // 32-bit unsigned number.
    const Case cases[] = {{false, 0}, {true, 4294967295u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.binary ? "binary" : "JSON");
        // This must come before the load, or the engine would take the triggers and the manager
        // would file nothing.
        RecordingScriptEngine::uninstall();
        ASSERT_NE(nullptr, load(triggers, c.binary));
        TriggerMng* mng = TriggerMng::getInstance();
        // Two entries, not three: the first trigger is filed once although it lists event 5 twice,
        // and the other 1 is the second trigger.
        EXPECT_EQ("1 1", filed(5));
        EXPECT_EQ("1", filed(0));
        EXPECT_EQ(std::to_string(c.idlessId), filed(7));
        EXPECT_EQ(3u, mng->getEventTable()->count());  // 5, 0 and 7; nothing for -1
        // The trigger table keeps the later of the two triggers with id 1.
        TriggerObj* one = mng->getTriggerObj(1);
        ASSERT_NE(nullptr, one);
        // Both triggers have id 1, so only the action's tag can tell which one the table kept.
        one->done();
        EXPECT_EQ("done a2", takeTriggerLog());
        ASSERT_NE(nullptr, mng->getTriggerObj(c.idlessId));

        // Emptying the event table tears down its triggers and keeps the trigger table.
        mng->removeAll();
        EXPECT_EQ(0u, mng->getEventTable()->count());
        // The first trigger is filed under both 5 and 0 but logs its removal once, because its
        // lists are already empty the second time.
        EXPECT_EQ("remove c1, remove a1, remove a2, remove a3", takeTriggerLog());
        EXPECT_EQ(one, mng->getTriggerObj(1));
        CCDictionary* table = mng->getEventTable();
        // A trigger can be filed again after the clearing, and it goes into the same dictionary,
        // not a new one.
        EXPECT_TRUE(mng->add(3, one));
        EXPECT_EQ(table, mng->getEventTable());
        EXPECT_EQ("1", filed(3));

        // Neither call has an expectation of its own; with no armature involved they just have to
        // return.
        mng->removeArmatureAllMovementCallBack(nullptr);
        mng->removeAllArmatureMovementCallBack();
        TriggerMng::destroyInstance();
        // Releases the autoreleased scene and triggers of this round before the next form is
        // loaded.
        CCPoolManager::sharedPoolManager()->pop();
        // The pointer is renewed because uninstall() removed the engine it referred to, and the
        // next round and TearDown expect one in place.
        engine = RecordingScriptEngine::install();
        engine->acceptAsserts = true;
    }
}

TEST_F(TriggerMngTest, TheLuaEngineHandsTheTriggerTextToOnParseConfig)
{
    // Holds only strings and integers, with "id" first in its event, so the binary rebuild gives
    // the very same text and one expectation serves both forms.
    const std::string triggers = R"([{"id":1,"conditions":[{"classname":"C","dataitems":[{"key":"n","value":2}]}],)"
                                 R"("actions":[],"events":[{"id":4}]}])";
    BindingScript lua;
    lua.install();
    // The function joins its two arguments into a global, which eval can read after the load.
    EXPECT_EQ("", lua.statements("function __onParseConfig(kind, text) got = kind .. ' ' .. text end"));
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "JSON");
        // Without this reset, a load that never called the function would pass on the value of the
        // round before.
        lua.statements("got = nil");
        ASSERT_NE(nullptr, load(triggers, binary));
        EXPECT_EQ("1 " + triggers, lua.eval("got"));
    }
    // Without the Lua function the engine says so and the scene is still built.
    lua.statements("__onParseConfig = nil");
    std::string log;
    EXPECT_NE(nullptr, load(triggers, false, &log));
    EXPECT_NE(std::string::npos, log.find("__onParseConfig")) << log;
    // The Lua engine is taken out before `lua` goes out of scope, and a recording engine is put
    // back for the fixture's TearDown.
    lua.uninstall();
    engine = RecordingScriptEngine::install();
    engine->acceptAsserts = true;
}

}  // namespace
