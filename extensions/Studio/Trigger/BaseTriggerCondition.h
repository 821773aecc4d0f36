#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_BASETRIGGERCONDITION_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_BASETRIGGERCONDITION_H

#include <rapidjson/document.h>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/** The base of a trigger's conditions, made by class name through the object factory. */
class BaseTriggerCondition : public CCObject
{
public:
    BaseTriggerCondition();
    virtual ~BaseTriggerCondition();

    virtual bool init();
    /** Whether the condition holds. */
    virtual bool detect();
    /** Reads the condition's entry of a JSON trigger. */
    virtual void serialize(const rapidjson::Value& val);
    /** Reads the data items of a binary trigger's condition. */
    virtual void serialize(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);
    virtual void removeAll();
};

NS_CC_EXT_END

#endif
