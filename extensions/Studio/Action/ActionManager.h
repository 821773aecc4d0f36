#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONMANAGER_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONMANAGER_H

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

namespace lantern {
class CCDictionary;
}

NS_CC_EXT_BEGIN

class ActionObject;
class CocoLoader;
struct stExpCocoNode;

/**
 * The registry of the UI animations of loaded layout files: one list of animations per file,
 * stored under the file's base name (the part after its last "/"). Loading a file again
 * replaces its list.
 */
class ActionManager : public CCObject
{
public:
    ActionManager();
    virtual ~ActionManager();

    /** The shared instance, made on first use. */
    static ActionManager* shareManager();
    /** Drops the shared instance; nothing happens when there is none. */
    static void purge();
    /** The shared instance when one exists, without making one. */
    static ActionManager* existingInstance();

    /** Takes the "animation" value of a JSON layout file with its root widget. */
    void initWithDictionary(const char* jsonName, const rapidjson::Value& dic, CCObject* root);
    /** Takes the "animation" node of a binary layout file with its root widget. */
    void initWithBinary(const char* file, CCObject* root, CocoLoader* cocoLoader, stExpCocoNode* pCocoNode);

    /** The first animation of that name in the file stored under jsonName (a base name), or
     *  null. */
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    /** Plays the animation found by getActionByName and returns it (null when not found). */
    ActionObject* playActionByName(const char* jsonName, const char* actionName);
    /** Drops every stored list. */
    void releaseActions();

private:
    CCOwned<CCDictionary> m_pActionDic{this};
};

NS_CC_EXT_END

#endif
