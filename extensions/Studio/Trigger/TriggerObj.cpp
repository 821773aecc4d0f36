/*
 * Builds a trigger from scene data, either a JSON value or a binary node tree, then tests its
 * conditions and runs its actions. create() runs init(), which makes the two lists; this has to
 * come before serialize(), since the reading code adds to them without a check. Both forms of
 * serialize() pass conditions and actions through take() and event ids through addEvent(). done()
 * does not ask detect() first, so that decision stays with the caller.
 */
#include "extensions/Studio/Trigger/TriggerObj.h"

#include <climits>
#include <cstring>

#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Components/ComponentEntry.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/BaseTriggerAction.h"
#include "extensions/Studio/Trigger/BaseTriggerCondition.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

TriggerObj::TriggerObj()
    : _id(UINT_MAX)
{
}

TriggerObj::~TriggerObj() {}

TriggerObj* TriggerObj::create()
{
    return ccCreateIfInit<TriggerObj>([](TriggerObj* p) { return p->init(); });
}

bool TriggerObj::init()
{
    // New arrays close no ring.
    _cons.set(this, CCArray::create(), "TriggerObj::init");
    _acts.set(this, CCArray::create(), "TriggerObj::init");
    return _cons != nullptr && _acts != nullptr;
}

bool TriggerObj::detect()
{
    if (_cons == nullptr || _cons->count() == 0)
        return true;
    bool ret = false;
    // With results false, true, false the loop asks indexes 0 and 1 and never reaches 2, so a
    // condition's detect() must not be relied on to run each time.
    for (unsigned int i = 0; i < _cons->count() && !ret; ++i)
        ret = static_cast<BaseTriggerCondition*>(_cons->objectAtIndex(i))->detect();
    return ret;
}

void TriggerObj::done()
{
    if (_acts == nullptr)
        return;
    // The count is read again on every pass, so the index stays within the list even if an action
    // shortens it.
    for (unsigned int i = 0; i < _acts->count(); ++i)
        static_cast<BaseTriggerAction*>(_acts->objectAtIndex(i))->done();
}

// The id and the event ids stay. With both lists empty, detect() returns true and done() does
// nothing.
void TriggerObj::removeAll()
{
    if (_cons != nullptr)
    {
        // Each condition tears itself down while the list still holds it; emptying the list first
        // would drop the only reference kept here.
        for (unsigned int i = 0; i < _cons->count(); ++i)
            static_cast<BaseTriggerCondition*>(_cons->objectAtIndex(i))->removeAll();
        _cons->removeAllObjects();
    }
    if (_acts != nullptr)
    {
        for (unsigned int i = 0; i < _acts->count(); ++i)
            static_cast<BaseTriggerAction*>(_acts->objectAtIndex(i))->removeAll();
        _acts->removeAllObjects();
    }
}

// The factory's result is autoreleased; the list holds the only reference kept. A result of
// another class is left to the pool.
template <typename T, typename Read>
void TriggerObj::take(CCArray* list, const char* className, Read read)
{
    // The cast gives null both when the factory returns nothing and when the object has another
    // base type, so one test covers both.
    T* obj = dynamic_cast<T*>(ObjectFactory::getInstance()->createObject(className));
    if (obj == nullptr)
    {
        ccAssertFailed("class named classname can not implement!");
        return;
    }
    // The data goes in before init(), so an init() override sees the fields already read.
    read(obj);
    obj->init();
    list->addObject(obj);
}

template <typename T>
void TriggerObj::takeAll(CCArray* list, const rapidjson::Value& val, const char* key)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    const int count = h->getArrayCount_json(val, key, 0);
    for (int i = 0; i < count; ++i)
    {
        const rapidjson::Value& sub = h->getSubDictionary_json(val, key, i);
        if (const char* className = h->getStringValue_json(sub, "classname"))
            take<T>(list, className, [&](T* obj) { obj->serialize(sub); });
    }
}

void TriggerObj::addEvent(int id)
{
    if (id >= 0)
        _vInt.push_back(id);
}

void TriggerObj::serialize(const rapidjson::Value& val)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    // A missing id reads as 0 here, whereas the binary form then leaves the UINT_MAX set by the
    // constructor.
    _id = static_cast<unsigned int>(h->getIntValue_json(val, "id", 0));

    takeAll<BaseTriggerCondition>(_cons, val, "conditions");
    takeAll<BaseTriggerAction>(_acts, val, "actions");

    const int events = h->getArrayCount_json(val, "events", 0);
    for (int i = 0; i < events; ++i)
        addEvent(h->getIntValue_json(h->getSubDictionary_json(val, "events", i), "id", 0));
}

void TriggerObj::serialize(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    if (pCocoLoader == nullptr || pCocoNode == nullptr)
        return;
    stExpCocoNode* members = pCocoNode->GetChildArray(pCocoLoader);
    for (int i = 0; i < pCocoNode->GetChildNum(); ++i)
    {
        // Members are matched by name, so their order does not matter; the fields inside an item
        // are found by position.
        stExpCocoNode& member = members[i];
        const char* key = member.GetName(pCocoLoader);
        stExpCocoNode* items = member.GetChildArray(pCocoLoader);
        const int count = member.GetChildNum();
        if (std::strcmp(key, "id") == 0)
        {
            _id = static_cast<unsigned int>(ComponentEntry::toInt(member.GetValue(pCocoLoader)));
        }
        else if (std::strcmp(key, "conditions") == 0 || std::strcmp(key, "actions") == 0)
        {
            // The key is already known to be one of two words, so its first letter is enough to
            // tell them apart.
            const bool conditions = key[0] == 'c';
            for (int j = 0; j < count; ++j)
            {
                // The class name, then the data items.
                if (items[j].GetChildNum() < 2)
                    continue;
                stExpCocoNode* fields = items[j].GetChildArray(pCocoLoader);
                const char* className = fields[0].GetValue(pCocoLoader);
                if (className[0] == '\0')
                    continue;
                // Points at the second field, which exists because items with fewer than two were
                // skipped above.
                stExpCocoNode* dataItems = &fields[1];
                if (conditions)
                    take<BaseTriggerCondition>(_cons, className, [&](BaseTriggerCondition* con) {
                        con->serialize(pCocoLoader, dataItems);
                    });
                else
                    take<BaseTriggerAction>(_acts, className, [&](BaseTriggerAction* act) {
                        act->serialize(pCocoLoader, dataItems);
                    });
            }
        }
        else if (std::strcmp(key, "events") == 0)
        {
            for (int j = 0; j < count; ++j)
            {
                // The id is the value of the item's first child, so an item without children has
                // none to give.
                if (items[j].GetChildNum() < 1)
                    continue;
                addEvent(ComponentEntry::toInt(items[j].GetChildArray(pCocoLoader)[0].GetValue(pCocoLoader)));
            }
        }
    }
}

NS_CC_EXT_END
