#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_TRIGGERMNG_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_TRIGGERMNG_H

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/** Receives the trigger data of each loaded scene. */
class TriggerMng
{
public:
    static TriggerMng* getInstance();
    static void destroyInstance();

    virtual ~TriggerMng();

    /** The triggers of a JSON scene's root object. */
    void parse(const rapidjson::Value& root);
    /** The triggers of a binary scene: the root object's member list. */
    void parse(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);

private:
    TriggerMng();

    static TriggerMng* _sharedTriggerMng;
};

NS_CC_EXT_END

#endif
