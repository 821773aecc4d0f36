/*
 * Supplies what the trigger tests share: a condition and an action that write every call to one
 * log, a reader for their data items in JSON and in binary form, and a fixture that registers both
 * classes with the object factory. A test composes its JSON with entry(), lets the code under test
 * create and serialize the objects, and compares the text from takeTriggerLog() with the calls it
 * expects. The log is one list for the whole process, so it is emptied on reading and again in
 * SetUp.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_TRIGGER_TRIGGERFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_TRIGGER_TRIGGERFIXTURE_H

#include <cstring>
#include <string>
#include <vector>

#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/BaseTriggerAction.h"
#include "extensions/Studio/Trigger/BaseTriggerCondition.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "extensions/Studio/Trigger/TriggerMng.h"
#include "support/DirectorFixture.h"

namespace lantern {
namespace test {

/** What the test conditions and actions were asked, in order. */
inline std::vector<std::string>& triggerLog()
{
    // A static inside an inline function is one object for the whole program, so each source file
    // including this header sees the same log.
    static std::vector<std::string> log;
    return log;
}

// Joins the entries and empties the log, so "detect x" and "done a" come back as "detect x, done
// a" and a second call gives an empty string.
inline std::string takeTriggerLog()
{
    std::string out;
    for (const std::string& s : triggerLog())
        out += (out.empty() ? "" : ", ") + s;
    triggerLog().clear();
    return out;
}

/** Reads the data items "tag" (a name for the log) and "holds" (1: the condition holds) from
 *  either form. */
struct TestItems
{
    std::string tag;
    bool holds = false;

    void read(const rapidjson::Value& entry)
    {
        extension::DictionaryHelper* h = extension::DictionaryHelper::shareHelper();
        for (int i = 0; i < h->getArrayCount_json(entry, "dataitems", 0); ++i)
        {
            const rapidjson::Value& item = h->getSubDictionary_json(entry, "dataitems", i);
            const char* key = h->getStringValue_json(item, "key", "");
            if (std::strcmp(key, "tag") == 0)
                tag = h->getStringValue_json(item, "value", "");
            else if (std::strcmp(key, "holds") == 0)
                holds = h->getIntValue_json(item, "value", 0) != 0;
        }
    }
    // Takes the data items node itself, where the JSON overload takes the whole entry. Members are
    // found by position, key first and value second, so the source text must keep that order.
    void read(extension::CocoLoader* loader, extension::stExpCocoNode* dataItems)
    {
        extension::stExpCocoNode* items = dataItems->GetChildArray(loader);
        for (int i = 0; i < dataItems->GetChildNum(); ++i)
        {
            // With fewer than two members there is no kv[1] to read.
            if (items[i].GetChildNum() < 2)
                continue;
            extension::stExpCocoNode* kv = items[i].GetChildArray(loader);
            const std::string key = kv[0].GetValue(loader);
            // Values arrive as text here, so only exactly "1" makes the condition hold, while the
            // JSON overload accepts any non-zero integer.
            if (key == "tag")
                tag = kv[1].GetValue(loader);
            else if (key == "holds")
                holds = std::strcmp(kv[1].GetValue(loader), "1") == 0;
        }
    }
};

class TestCondition : public extension::BaseTriggerCondition
{
public:
    static CCObject* createInstance()
    {
        TestCondition* c = new TestCondition();
        // The caller gets no ownership; whoever keeps the object must retain it.
        c->autorelease();
        return c;
    }
    // Logs before answering, so conditions that do not hold show up too, and the log reveals where
    // the asking stopped.
    bool detect() override
    {
        triggerLog().push_back("detect " + items.tag);
        return items.holds;
    }
    void serialize(const rapidjson::Value& val) override { items.read(val); }
    void serialize(extension::CocoLoader* loader, extension::stExpCocoNode* node) override { items.read(loader, node); }
    void removeAll() override { triggerLog().push_back("remove " + items.tag); }
    TestItems items;
};

class TestAction : public extension::BaseTriggerAction
{
public:
    static CCObject* createInstance()
    {
        TestAction* a = new TestAction();
        a->autorelease();
        return a;
    }
    void done() override { triggerLog().push_back("done " + items.tag); }
    void serialize(const rapidjson::Value& val) override { items.read(val); }
    void serialize(extension::CocoLoader* loader, extension::stExpCocoNode* node) override { items.read(loader, node); }
    void removeAll() override { triggerLog().push_back("remove " + items.tag); }
    TestItems items;
};

/** A director with the test trigger classes registered and an empty trigger log. */
class TriggerFixture : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // Registration outlasts these locals. Repeating it at each SetUp changes nothing, since
        // the first creator of a name stays.
        extension::ObjectFactory::TInfo condition("TestCondition", &TestCondition::createInstance);
        extension::ObjectFactory::TInfo action("TestAction", &TestAction::createInstance);
        triggerLog().clear();
    }
    void TearDown() override
    {
        // Drops the manager and its tables while the director still stands, so no trigger carries
        // over into the next test.
        extension::TriggerMng::destroyInstance();
        DirectorFixture::TearDown();
    }

    /** A condition or action entry with its data items. */
    static std::string entry(const std::string& cls, const std::string& tag, int holds = 0)
    {
        // entry("TestCondition", "x", 1) gives
        // {"classname":"TestCondition","dataitems":[{"key":"tag","value":"x"},{"key":"holds","value":1}]}.
        // The strings are pasted in unescaped, so they must not contain quotes or backslashes.
        return R"({"classname":")" + cls + R"(","dataitems":[{"key":"tag","value":")" + tag
               + R"("},{"key":"holds","value":)" + std::to_string(holds) + "}]}";
    }
};

}  // namespace test
}  // namespace lantern

#endif
