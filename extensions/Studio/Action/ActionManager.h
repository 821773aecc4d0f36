#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONMANAGER_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONMANAGER_H

#include <rapidjson/document.h>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/** The registry of the UI animations of loaded layout files. It keeps nothing yet. */
class ActionManager : public CCObject
{
public:
    /** The shared instance, made on first use. */
    static ActionManager* shareManager();

    /** Takes the "animation" value of a JSON layout file with its root widget. */
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, CCObject* root);
    /** Takes the "animation" node of a binary layout file with its root widget. */
    void initWithBinary(const char* file, CCObject* root, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode);
};

NS_CC_EXT_END

#endif
