#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_TRIGGERMNG_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_TRIGGERMNG_H

#include <map>

#include <rapidjson/document.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
class CCDictionary;
NS_CC_END

NS_CC_EXT_BEGIN

class ArmatureMovementDispatcher;
class CCArmature;
class CocoLoader;
class TriggerObj;
struct stExpCocoNode;

/**
 * Receives the trigger data of each loaded scene. With a script engine installed the trigger
 * array goes to it as compact JSON text (configuration type 1) and nothing is kept here;
 * without one each entry becomes a TriggerObj, kept by trigger id and filed under its events.
 * The tables hold the only references to what they keep.
 */
class TriggerMng
{
public:
    static TriggerMng* getInstance();
    static void destroyInstance();
    static const char* triggerMngVersion();

    virtual ~TriggerMng();

    /** The triggers of a JSON scene's root object ("Triggers"). */
    void parse(const rapidjson::Value& root);
    /** The triggers of a binary scene: the root object's member list, whose member 13 is the
     *  trigger array. A list that is not the loader's root members, or has fewer than 14, holds
     *  no triggers. */
    void parse(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);
    /** Rebuilds a binary trigger array as a JSON array in the document (an empty array when
     *  the member list holds none). */
    void buildJson(rapidjson::Document& document, CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);

    /** Files a trigger under an event id, once. */
    bool add(unsigned int event, TriggerObj* pObj);
    /** Tears down the triggers filed under events and empties the event table; the trigger
     *  table is left as it is. */
    void removeAll();
    void alloc();
    void removeArmatureAllMovementCallBack(CCArmature* pAr);
    void removeAllArmatureMovementCallBack();

    /** The trigger stored under an id, or null. */
    TriggerObj* getTriggerObj(unsigned int id);
    /** The triggers filed under an event id (a CCArray), or null. */
    CCDictionary* getEventTable() { return _eventTriggers; }

private:
    TriggerMng();
    /** The trigger array of a root member list, or null. */
    static stExpCocoNode* triggerArray(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);
    void keep(TriggerObj* obj);

    CCDictionary* _eventTriggers;  // owning
    CCDictionary* _triggerObjs;  // owning
    std::map<CCArmature*, ArmatureMovementDispatcher*>* _movementDispatches;

    static TriggerMng* _sharedTriggerMng;
};

NS_CC_EXT_END

#endif
