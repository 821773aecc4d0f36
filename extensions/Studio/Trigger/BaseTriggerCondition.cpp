/*
 * Supplies neutral defaults for a condition: init succeeds, detect reports that the condition
 * holds and both serialize overloads discard their input, so a subclass overrides just what it
 * needs.
 */
#include "extensions/Studio/Trigger/BaseTriggerCondition.h"

NS_CC_EXT_BEGIN

BaseTriggerCondition::BaseTriggerCondition()
{
}

BaseTriggerCondition::~BaseTriggerCondition()
{
}

bool BaseTriggerCondition::init()
{
    return true;
}

bool BaseTriggerCondition::detect()
{
    return true;
}

void BaseTriggerCondition::serialize(const rapidjson::Value& val)
{
    CC_UNUSED_PARAM(val);
}

void BaseTriggerCondition::serialize(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    CC_UNUSED_PARAM(pCocoLoader);
    CC_UNUSED_PARAM(pCocoNode);
}

void BaseTriggerCondition::removeAll()
{
}

NS_CC_EXT_END
