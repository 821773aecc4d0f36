/*
 * Builds single triggers from one entry and checks their id, their events and which conditions and
 * actions run. read() hides whether the entry arrives as JSON or as binary, so one table of cases
 * serves both forms. The test condition and action write to the shared log, and that log shows the
 * order of the calls and where detect() stopped asking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/TriggerFixture.h"
#include "extensions/Studio/Trigger/TriggerObj.h"
#include "support/CsbWriter.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class TriggerObjTest : public TriggerFixture
{
protected:
    // A trigger read from the JSON text of one entry, or from its binary twin.
    TriggerObj* read(const std::string& json, bool binary)
    {
        TriggerObj* obj = TriggerObj::create();
        if (!binary)
        {
            // The document dies when this function returns, so the trigger must have copied
            // whatever it needs by then.
            rapidjson::Document doc;
            EXPECT_TRUE(DictionaryHelper::parseJson(doc, json.c_str(), json.size())) << json;
            obj->serialize(doc);
            return obj;
        }
        // The entry is wrapped in an object with one member, which makes the root's first child
        // the trigger node itself. Image and loader are members so that they outlive this call,
        // until the next binary read replaces them.
        image = CsbWriter::fromJson("{\"t\":" + json + "}");
        loader.reset(new CocoLoader());
        EXPECT_TRUE(loader->ReadCocoBinBuff(&image[0], image.size()));
        obj->serialize(loader.get(), loader->GetRootCocoNode()->GetChildArray(loader.get()));
        return obj;
    }
    static std::string events(TriggerObj* obj)
    {
        std::string out;
        for (int e : *obj->getEvents())
            out += (out.empty() ? "" : " ") + std::to_string(e);
        return out;
    }

    std::string image;
    std::unique_ptr<CocoLoader> loader;
};

TEST_F(TriggerObjTest, EntriesOfBothFormsBuildConditionsActionsAndEvents)
{
    struct Case
    {
        const char* what;
        std::string json;
        unsigned int jsonId;
        unsigned int binaryId;
        std::string events;
        std::string detect;  // the log of detect, then of done
        // Set where a named class cannot serve in its list. Such an entry is dropped with an
        // assert and the trigger is still built, while an entry without a class name is skipped
        // silently.
        bool asserts = false;
    };
    // In the second case x does not hold and y does, so z is never asked and the log ends at y.
    // Without an id, the JSON form gives 0 and the binary form 4294967295.
    const Case cases[] = {
        {"no conditions", R"({"id":2,"actions":[)" + entry("TestAction", "a") + "]}", 2, 2, "", "done a"},
        {"any condition that holds, asked in order",
         R"({"id":3,"conditions":[)" + entry("TestCondition", "x") + "," + entry("TestCondition", "y", 1) + ","
             + entry("TestCondition", "z") + "]}",
         3, 3, "", "detect x, detect y"},
        {"no condition holds", R"({"conditions":[)" + entry("TestCondition", "x") + "]}", 0, 4294967295u, "",
         "detect x"},
        {"events, negative ones dropped", R"({"id":1,"events":[{"id":-1},{"id":3},{"id":0}]})", 1, 1, "3 0", ""},
        {"entries without a class name are skipped", R"({"id":1,"conditions":[{"dataitems":[]}],"actions":[{}]})", 1,
         1, "", ""},
        {"a class that is no condition", R"({"id":1,"conditions":[)" + entry("Button", "b") + "]}", 1, 1, "", "",
         true},
        {"an unknown class", R"({"id":1,"actions":[)" + entry("NoSuchAction", "n") + "]}", 1, 1, "", "", true},
        {"an action class as a condition", R"({"id":1,"conditions":[)" + entry("TestAction", "t") + "]}", 1, 1, "",
         "", true},
    };
    for (const Case& c : cases)
    {
        for (bool binary : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (binary ? ", binary" : ", JSON"));
            engine->asserts.clear();
            TriggerObj* obj = read(c.json, binary);
            EXPECT_EQ(binary ? c.binaryId : c.jsonId, obj->getId());
            EXPECT_EQ(c.events, events(obj));
            const bool holds = obj->detect();
            obj->done();
            EXPECT_EQ(c.detect, takeTriggerLog());
            // The expected answer is derived from the log: true if no condition was asked, or if
            // the asking reached y, the only condition made to hold. "done a" gives true and
            // "detect x" gives false.
            EXPECT_EQ(c.detect.find("detect") == std::string::npos || c.detect.find("detect y") != std::string::npos,
                      holds);
            EXPECT_EQ(c.asserts, asserted("class named classname can not implement!"));
        }
    }
}

TEST_F(TriggerObjTest, RemoveAllEmptiesBothListsAndShortBinaryEntriesAreSkipped)
{
    TriggerObj* obj = read(R"({"id":1,"conditions":[)" + entry("TestCondition", "c") + R"(],"actions":[)"
                               + entry("TestAction", "a") + "]}",
                           false);
    // The condition does not hold, so detect() can change to true below only if the condition is
    // really gone from the list.
    EXPECT_FALSE(obj->detect());
    // Throws away the "detect c" entry, leaving just what removeAll() logs for the next check.
    takeTriggerLog();
    obj->removeAll();
    EXPECT_EQ("remove c, remove a", takeTriggerLog());
    EXPECT_TRUE(obj->detect());
    obj->done();
    EXPECT_EQ("", takeTriggerLog());

    // A condition with only its class name, and an event without members.
    TriggerObj* shortOne = read(R"({"id":1,"conditions":[{"classname":"TestCondition"}],"events":[{}]})", true);
    // Had the condition been created, its default of not holding would make this false and leave a
    // "detect" entry in the log.
    EXPECT_TRUE(shortOne->detect());
    EXPECT_EQ("", takeTriggerLog());
    EXPECT_EQ("", events(shortOne));
}

}  // namespace
