#include "extensions/Studio/Action/ActionManager.h"

NS_CC_EXT_BEGIN

ActionManager* ActionManager::shareManager()
{
    static ActionManager* sharedManager = new ActionManager();
    return sharedManager;
}

void ActionManager::initWithDictionary(const char*, const rapidjson::Value&, CCObject*)
{
}

void ActionManager::initWithBinary(const char*, CCObject*, CocoLoader*, stExpCocoNode*)
{
}

NS_CC_EXT_END
