/*
 * Keeps the animations of loaded layout files and looks them up for playing. Both loaders, JSON
 * and binary, work the same way: they cut the file name down to its base name, build one
 * ActionObject per entry of "actionlist" against the given root widget, and store the finished
 * list in the dictionary under that name. Lookup goes by that key and then by animation name, so a
 * file has to be loaded before its animations can be played. The manager itself is a lazily made
 * shared object that lives until purge.
 */
#include "extensions/Studio/Action/ActionManager.h"

#include <cstring>
#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Action/ActionObject.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

// Holds the one reference that new gives; purge releases it and sets the pointer back to null.
ActionManager* sharedActionManager = nullptr;

/** The file name after its last "/", logged as the key its list is stored under. */
std::string baseNameOf(const char* fileName)
{
    // A null name becomes the empty string, because building a std::string from null is undefined.
    std::string name = fileName != nullptr ? fileName : "";
    const std::string::size_type slash = name.rfind('/');
    // "ui/menu/main.json" becomes "main.json"; a name without a slash stays whole. Two files of
    // the same name in different folders therefore share one key, and the later load wins.
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    CCLogDebug("filename == %s", name.c_str());
    return name;
}

}  // namespace

ActionManager::ActionManager()
{
    m_pActionDic.set(this, CCDictionary::create(), "ActionManager::ActionManager");
}

ActionManager::~ActionManager()
{
    m_pActionDic->removeAllObjects();
}

ActionManager* ActionManager::shareManager()
{
    if (sharedActionManager == nullptr)
        sharedActionManager = new ActionManager();
    return sharedActionManager;
}

ActionManager* ActionManager::existingInstance()
{
    return sharedActionManager;
}

// The pointer is null afterwards, so a later shareManager starts over with an empty registry.
void ActionManager::purge()
{
    CC_SAFE_RELEASE_NULL(sharedActionManager);
}

void ActionManager::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, CCObject* root)
{
    const std::string name = baseNameOf(jsonName);
    CCArray* actions = CCArray::create();
    DictionaryHelper* helper = DictionaryHelper::shareHelper();
    const int count = helper->getArrayCount_json(dic, "actionlist");
    for (int i = 0; i < count; ++i)
    {
        ActionObject* action = ccCreateIfInit<ActionObject>([&](ActionObject* p) {
            p->initWithDictionary(helper->getDictionaryFromArray_json(dic, "actionlist", i), root);
            return true;
        });
        actions->addObject(action);
    }
    // Stored even when the list is empty, so loading a file that no longer has animations also
    // drops its earlier ones.
    m_pActionDic->setObject(actions, name);
}

void ActionManager::initWithBinary(const char* file, CCObject* root, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode)
{
    const std::string name = baseNameOf(file);
    CCArray* actions = CCArray::create();
    // A null node or one without children gives a count of 0, and an empty list is stored below.
    stExpCocoNode* members = pCocoNode != nullptr ? pCocoNode->GetChildArray(cocoLoader) : nullptr;
    const int memberCount = members != nullptr ? pCocoNode->GetChildNum() : 0;
    for (int i = 0; i < memberCount; ++i)
    {
        if (std::strcmp(members[i].GetName(cocoLoader), "actionlist") != 0)
            continue;
        stExpCocoNode* entries = members[i].GetChildArray(cocoLoader);
        const int count = entries != nullptr ? members[i].GetChildNum() : 0;
        for (int j = 0; j < count; ++j)
        {
            ActionObject* action = ccCreateIfInit<ActionObject>([&](ActionObject* p) {
                p->initWithBinary(cocoLoader, entries + j, root);
                return true;
            });
            actions->addObject(action);
        }
        // The first "actionlist" member is the one used; members after it are not looked at.
        break;
    }
    m_pActionDic->setObject(actions, name);
}

// The key is compared as given, without cutting off a path: after loading "ui/main.json",
// "main.json" finds the list and "ui/main.json" does not. Null arguments and unknown files give
// null.
ActionObject* ActionManager::getActionByName(const char* jsonName, const char* actionName)
{
    if (jsonName == nullptr || actionName == nullptr)
        return nullptr;
    CCArray* actions = static_cast<CCArray*>(m_pActionDic->objectForKey(std::string(jsonName)));
    if (actions == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < actions->count(); ++i)
    {
        ActionObject* action = static_cast<ActionObject*>(actions->objectAtIndex(i));
        if (std::strcmp(actionName, action->getName()) == 0)
            return action;
    }
    return nullptr;
}

ActionObject* ActionManager::playActionByName(const char* jsonName, const char* actionName)
{
    ActionObject* action = getActionByName(jsonName, actionName);
    if (action != nullptr)
        action->play();
    return action;
}

// An animation that is playing can outlive this call, because its schedule also holds a reference
// to it.
void ActionManager::releaseActions()
{
    m_pActionDic->removeAllObjects();
}

NS_CC_EXT_END
