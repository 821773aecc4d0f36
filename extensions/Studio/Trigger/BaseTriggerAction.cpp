/*
 * Supplies neutral defaults for an action: init succeeds, done does nothing and both serialize
 * overloads discard their input, so a subclass overrides just what it needs.
 */
#include "extensions/Studio/Trigger/BaseTriggerAction.h"

NS_CC_EXT_BEGIN

BaseTriggerAction::BaseTriggerAction()
{
}

BaseTriggerAction::~BaseTriggerAction()
{
}

bool BaseTriggerAction::init()
{
    return true;
}

void BaseTriggerAction::done()
{
}

void BaseTriggerAction::serialize(const rapidjson::Value& val)
{
    CC_UNUSED_PARAM(val);
}

void BaseTriggerAction::serialize(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    CC_UNUSED_PARAM(pCocoLoader);
    CC_UNUSED_PARAM(pCocoNode);
}

void BaseTriggerAction::removeAll()
{
}

NS_CC_EXT_END
