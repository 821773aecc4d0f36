#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_BASETRIGGERACTION_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_BASETRIGGERACTION_H

#include <rapidjson/document.h>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/** The base of a trigger's actions, made by class name through the object factory. */
class BaseTriggerAction : public CCObject
{
public:
    BaseTriggerAction();
    virtual ~BaseTriggerAction();

    virtual bool init();
    /** Runs the action. */
    virtual void done();
    /** Reads the action's entry of a JSON trigger. */
    virtual void serialize(const rapidjson::Value& val);
    /** Reads the data items of a binary trigger's action. */
    virtual void serialize(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);
    virtual void removeAll();
};

NS_CC_EXT_END

#endif
