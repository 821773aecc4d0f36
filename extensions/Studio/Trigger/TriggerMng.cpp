/*
 * Loads triggers from JSON or binary scene data and files them for lookup by event and by id. When
 * a script engine is present, both parse overloads send it the triggers as JSON text and make no
 * TriggerObj; the binary form is first rebuilt as JSON by buildJson. Otherwise each trigger is
 * created, serialized and passed to keep, which fills the two tables. Parsing adds to what is
 * already there and clears nothing. The manager also holds one reference to each armature's
 * movement dispatcher. It is a single instance, made on first use and freed by destroyInstance.
 */
#include "extensions/Studio/Trigger/TriggerMng.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "extensions/Studio/Components/ComponentEntry.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Trigger/ArmatureMovementDispatcher.h"
#include "extensions/Studio/Trigger/TriggerObj.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"

NS_CC_EXT_BEGIN

namespace {

// The trigger array's position in a binary root object's member list.
const int kTriggerMember = 13;

// JSON type numbers of binary nodes.
const int kTypeString = 5;
// The type decides how buildEntry writes a value: strings are copied as text, numbers go through
// numberValue, and other types are left out.
const int kTypeNumber = 6;

bool named(CocoLoader* loader, stExpCocoNode& node, const char* name)
{
    return std::strcmp(node.GetName(loader), name) == 0;
}

// A number's text as an integer when it reads as one within single precision, else as a
// double; a value out of the double range is left out.
bool numberValue(const char* text, rapidjson::Value& out)
{
    // Both readings of the text are compared. If toInt gives 3 for "3", the difference is 0 and an
    // integer is stored; if it gives 2 for "2.5", the difference is 0.5 and the double is kept.
    const int i = ComponentEntry::toInt(text);
    const double d = std::strtod(text, nullptr);
    // strtod returns infinity for text such as "1e999", which JSON cannot express.
    if (!std::isfinite(d))
        return false;
    // The range test must come first, because converting a double beyond FLT_MAX to float is
    // undefined. Comparing as floats also means that a fraction too fine for single precision is
    // dropped: 16777216.5 becomes 16777216 as a float and so matches that integer.
    if (std::fabs(d) <= FLT_MAX
        && std::fabs(static_cast<double>(static_cast<float>(i)) - static_cast<double>(static_cast<float>(d))) < 1e-7)
        out.SetInt(i);
    else
        out.SetDouble(d);
    return true;
}

// A condition or action: its class name and data items.
void buildEntry(rapidjson::Value& entry, CocoLoader* loader, stExpCocoNode& node,
                rapidjson::Document::AllocatorType& allocator)
{
    // AddMember needs an object, and the caller passes in a null value.
    entry.SetObject();
    stExpCocoNode* members = node.GetChildArray(loader);
    for (int i = 0; i < node.GetChildNum(); ++i)
    {
        stExpCocoNode& member = members[i];
        if (named(loader, member, "classname"))
        {
            // The text is copied into the document's allocator, so the JSON does not depend on the
            // loader's memory. AddMember then moves the value out of the local variable.
            rapidjson::Value text(member.GetValue(loader), allocator);
            entry.AddMember("classname", text, allocator);
        }
        else if (named(loader, member, "dataitems"))
        {
            rapidjson::Value items(rapidjson::kArrayType);
            stExpCocoNode* children = member.GetChildArray(loader);
            for (int j = 0; j < member.GetChildNum(); ++j)
            {
                rapidjson::Value item(rapidjson::kObjectType);
                stExpCocoNode* fields = children[j].GetChildArray(loader);
                for (int k = 0; k < children[j].GetChildNum(); ++k)
                {
                    stExpCocoNode& field = fields[k];
                    const char* text = field.GetValue(loader);
                    // Just the name "key" is tested; a field with any other name is written as
                    // "value".
                    if (named(loader, field, "key"))
                    {
                        rapidjson::Value key(text, allocator);
                        item.AddMember("key", key, allocator);
                        continue;
                    }
                    rapidjson::Value value;
                    const int type = field.GetType(loader);
                    // When a value is skipped here, its item is still added to the list, with
                    // whatever other fields it has.
                    if (type == kTypeString)
                        value.SetString(text, allocator);
                    else if (type != kTypeNumber || !numberValue(text, value))
                        continue;
                    item.AddMember("value", value, allocator);
                }
                items.PushBack(item, allocator);
            }
            entry.AddMember("dataitems", items, allocator);
        }
    }
}

}  // namespace

// Null before the first getInstance and again after destroyInstance, so a later getInstance starts
// with an empty manager.
TriggerMng* TriggerMng::_sharedTriggerMng = nullptr;

TriggerMng::TriggerMng()
    : _eventTriggers(nullptr)
    , _triggerObjs(CCDictionary::create())
    , _movementDispatches(new std::map<CCArmature*, ArmatureMovementDispatcher*>())
{
    // create returns an autoreleased dictionary; without this reference it would be gone once the
    // pool drains.
    CC_SAFE_RETAIN(_triggerObjs);
}

TriggerMng::~TriggerMng()
{
    // This has to come before the releases below, since it walks the event table to reach the
    // triggers.
    removeAll();
    // Both tables are reference counted (the event table may still sit in a pool): released,
    // never deleted.
    CC_SAFE_RELEASE_NULL(_eventTriggers);
    CC_SAFE_RELEASE_NULL(_triggerObjs);
    // The dispatchers are released through the map, so this must precede its deletion.
    removeAllArmatureMovementCallBack();
    delete _movementDispatches;
    _movementDispatches = nullptr;
}

TriggerMng* TriggerMng::getInstance()
{
    if (_sharedTriggerMng == nullptr)
        _sharedTriggerMng = new TriggerMng();
    return _sharedTriggerMng;
}

void TriggerMng::destroyInstance()
{
    // Pointers obtained from getInstance earlier are invalid after this.
    delete _sharedTriggerMng;
    _sharedTriggerMng = nullptr;
}

const char* TriggerMng::triggerMngVersion()
{
    return "1.0.0.0";
}

// Files one trigger under each of its events and once under its id. The trigger must already be
// serialized, because both are read from it here. The tables' references are what keep it alive
// after parsing.
void TriggerMng::keep(TriggerObj* obj)
{
    std::vector<int>* events = obj->getEvents();
    for (int event : *events)
        add(static_cast<unsigned int>(event), obj);
    _triggerObjs->setObject(obj, static_cast<intptr_t>(obj->getId()));
}

void TriggerMng::parse(const rapidjson::Value& root)
{
    CCLogDebug("%s", triggerMngVersion());
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    const int count = h->getArrayCount_json(root, "Triggers", 0);
    // With a script engine the triggers belong to the script side, so the tables here stay
    // untouched, even when the count is 0.
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
    {
        // The count is 0 when there is no "Triggers" array, so this check also guards the direct
        // member access below.
        if (count > 0)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            root["Triggers"].Accept(writer);
            engine->parseConfig(CCScriptEngineProtocol::STUDIO, std::string(buffer.GetString(), buffer.GetSize()));
        }
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        TriggerObj* obj = TriggerObj::create();
        if (obj == nullptr)
            continue;
        // serialize has to run before keep, which reads the trigger's events and id.
        obj->serialize(h->getSubDictionary_json(root, "Triggers", i));
        keep(obj);
    }
}

// Finds the trigger array by position, not by name. pCocoNode must be the root's own member list,
// since that is the one list whose length can be checked here.
stExpCocoNode* TriggerMng::triggerArray(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    if (pCocoLoader == nullptr || pCocoNode == nullptr)
        return nullptr;
    // The member count is the root's: a list of anything else is refused.
    stExpCocoNode* root = pCocoLoader->GetRootCocoNode();
    // Index 13 needs at least 14 members: a root with 13 is refused, as the access below would run
    // past its end.
    if (root == nullptr || root->GetChildArray(pCocoLoader) != pCocoNode || root->GetChildNum() <= kTriggerMember)
        return nullptr;
    return pCocoNode + kTriggerMember;
}

void TriggerMng::parse(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    CCLogDebug("%s", triggerMngVersion());
    stExpCocoNode* triggers = triggerArray(pCocoLoader, pCocoNode);
    const int count = triggers != nullptr ? triggers->GetChildNum() : 0;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
    {
        if (count > 0)
        {
            rapidjson::Document document;
            // buildJson takes the root's member list, not the trigger node, because it finds the
            // array again itself. The result is a bare array, the same shape as the "Triggers"
            // value that the JSON overload sends.
            buildJson(document, pCocoLoader, pCocoNode);
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            document.Accept(writer);
            engine->parseConfig(CCScriptEngineProtocol::STUDIO, std::string(buffer.GetString(), buffer.GetSize()));
        }
        return;
    }
    // The pointer stays null for a count of 0, when the loop below does not run.
    stExpCocoNode* children = count > 0 ? triggers->GetChildArray(pCocoLoader) : nullptr;
    for (int i = 0; i < count; ++i)
    {
        TriggerObj* obj = TriggerObj::create();
        if (obj == nullptr)
            continue;
        obj->serialize(pCocoLoader, &children[i]);
        keep(obj);
    }
}

void TriggerMng::buildJson(rapidjson::Document& document, CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    // Set before the lookup, so that refused input still leaves a valid empty array.
    document.SetArray();
    // Every nested value is allocated from here and lives as long as the document.
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    stExpCocoNode* triggers = triggerArray(pCocoLoader, pCocoNode);
    if (triggers == nullptr)
        return;
    stExpCocoNode* children = triggers->GetChildArray(pCocoLoader);
    for (int i = 0; i < triggers->GetChildNum(); ++i)
    {
        rapidjson::Value trigger(rapidjson::kObjectType);
        stExpCocoNode* members = children[i].GetChildArray(pCocoLoader);
        for (int j = 0; j < children[i].GetChildNum(); ++j)
        {
            stExpCocoNode& member = members[j];
            const char* key = member.GetName(pCocoLoader);
            stExpCocoNode* items = member.GetChildArray(pCocoLoader);
            // Both lists have the same layout, so they share this branch and keep their own key.
            // Members with names not handled in this chain are left out of the JSON.
            if (std::strcmp(key, "actions") == 0 || std::strcmp(key, "conditions") == 0)
            {
                rapidjson::Value list(rapidjson::kArrayType);
                for (int k = 0; k < member.GetChildNum(); ++k)
                {
                    rapidjson::Value entry;
                    buildEntry(entry, pCocoLoader, items[k], allocator);
                    list.PushBack(entry, allocator);
                }
                // The key is copied because it is the loader's text, unlike the string literals
                // used as names elsewhere here.
                rapidjson::Value name(key, allocator);
                trigger.AddMember(name, list, allocator);
            }
            else if (std::strcmp(key, "events") == 0)
            {
                rapidjson::Value list(rapidjson::kArrayType);
                for (int k = 0; k < member.GetChildNum(); ++k)
                {
                    // An event without children has no first field to read, so it is skipped.
                    if (items[k].GetChildNum() < 1)
                        continue;
                    // The id is looked for in the first field alone; an event that stores it later
                    // in its list is left out.
                    stExpCocoNode& first = items[k].GetChildArray(pCocoLoader)[0];
                    if (!named(pCocoLoader, first, "id"))
                        continue;
                    rapidjson::Value event(rapidjson::kObjectType);
                    event.AddMember("id", ComponentEntry::toInt(first.GetValue(pCocoLoader)), allocator);
                    list.PushBack(event, allocator);
                }
                trigger.AddMember("events", list, allocator);
            }
            else if (std::strcmp(key, "id") == 0)
            {
                trigger.AddMember("id", ComponentEntry::toInt(member.GetValue(pCocoLoader)), allocator);
            }
        }
        document.PushBack(trigger, allocator);
    }
}

bool TriggerMng::add(unsigned int event, TriggerObj* pObj)
{
    CCAssertOrReturn(pObj != nullptr, "Argument must be non-nil", false);
    if (_eventTriggers == nullptr)
        alloc();
    // The event is widened as unsigned. An event of -1 arrives from keep as 4294967295 and, where
    // intptr_t has 64 bits, stays that number as the key, so lookups must convert in the same way.
    const intptr_t key = static_cast<intptr_t>(event);
    // A missing entry gives null, which leads to a new list for the first trigger of an event.
    CCArray* list = dynamic_cast<CCArray*>(_eventTriggers->objectForKey(key));
    if (list == nullptr)
        list = CCArray::create();
    // A trigger that names the same event twice is listed once.
    if (!list->containsObject(pObj))
    {
        list->addObject(pObj);
        // A new list is autoreleased, so it must be stored in the table to outlive the pool.
        _eventTriggers->setObject(list, key);
    }
    return true;
}

// Calls removeAll on the triggers filed under events and then empties that table. The id table is
// left as it is, so getTriggerObj still finds these triggers afterwards.
void TriggerMng::removeAll()
{
    if (_eventTriggers == nullptr)
        return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(_eventTriggers, element)
    {
        CCArray* list = dynamic_cast<CCArray*>(element->getObject());
        for (unsigned int i = 0; list != nullptr && i < list->count(); ++i)
        {
            // A trigger filed under two events is reached twice, so TriggerObj::removeAll has to
            // tolerate repeated calls.
            if (TriggerObj* obj = dynamic_cast<TriggerObj*>(list->objectAtIndex(i)))
                obj->removeAll();
        }
    }
    // Emptied after the walk, because this drops the lists being walked.
    _eventTriggers->removeAllObjects();
}

void TriggerMng::alloc()
{
    // Without this check a second call would replace the table and lose its retained reference.
    if (_eventTriggers != nullptr)
        return;
    _eventTriggers = CCDictionary::create();
    CC_SAFE_RETAIN(_eventTriggers);
}

TriggerObj* TriggerMng::getTriggerObj(unsigned int id)
{
    // Gives null for an unknown id. The result is borrowed from the table, so a caller that keeps
    // it must retain it.
    return dynamic_cast<TriggerObj*>(_triggerObjs->objectForKey(static_cast<intptr_t>(id)));
}

void TriggerMng::removeArmatureAllMovementCallBack(CCArmature* pAr)
{
    if (pAr == nullptr)
        return;
    std::map<CCArmature*, ArmatureMovementDispatcher*>::iterator it = _movementDispatches->find(pAr);
    if (it == _movementDispatches->end())
        return;
    // Released before the erase, which invalidates the iterator.
    CC_SAFE_RELEASE(it->second);
    _movementDispatches->erase(it);
}

void TriggerMng::removeAllArmatureMovementCallBack()
{
    for (auto& entry : *_movementDispatches)
        CC_SAFE_RELEASE(entry.second);
    // Clearing drops the released pointers, so a second call, such as the destructor's, does not
    // release them again.
    _movementDispatches->clear();
}

NS_CC_EXT_END
