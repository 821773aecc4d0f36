#include "extensions/Studio/Trigger/TriggerMng.h"

#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

TriggerMng* TriggerMng::_sharedTriggerMng = nullptr;

TriggerMng::TriggerMng()
{
}

TriggerMng::~TriggerMng()
{
}

TriggerMng* TriggerMng::getInstance()
{
    if (_sharedTriggerMng == nullptr)
        _sharedTriggerMng = new TriggerMng();
    return _sharedTriggerMng;
}

void TriggerMng::destroyInstance()
{
    delete _sharedTriggerMng;
    _sharedTriggerMng = nullptr;
}

// No trigger objects are built yet: the data is accepted and left alone.
void TriggerMng::parse(const rapidjson::Value& root)
{
    CC_UNUSED_PARAM(root);
}

void TriggerMng::parse(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode)
{
    CC_UNUSED_PARAM(pCocoLoader);
    CC_UNUSED_PARAM(pCocoNode);
}

NS_CC_EXT_END
