#ifndef LANTERN_EXTENSIONS_STUDIO_TRIGGER_TRIGGEROBJ_H
#define LANTERN_EXTENSIONS_STUDIO_TRIGGER_TRIGGEROBJ_H

#include <vector>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN
class CCArray;
NS_CC_END

NS_CC_EXT_BEGIN

class CocoLoader;
struct stExpCocoNode;

/**
 * One trigger of a scene: an id, the event ids that concern it, and its conditions and
 * actions, made by class name through the object factory and held only by the two lists.
 */
class TriggerObj : public CCObject
{
public:
    TriggerObj();
    virtual ~TriggerObj();

    static TriggerObj* create();

    virtual bool init();
    /** True when there are no conditions or at least one holds; stops at the first that holds. */
    virtual bool detect();
    /** Runs every action in order. */
    virtual void done();
    /** Tears down and empties both lists. */
    virtual void removeAll();
    /** Reads one entry of a JSON trigger array. */
    virtual void serialize(const rapidjson::Value& val);
    /** Reads one trigger node of a binary trigger array. */
    virtual void serialize(CocoLoader* pCocoLoader, stExpCocoNode* pCocoNode);

    unsigned int getId() const { return _id; }
    /** The event ids, in file order; never negative. */
    std::vector<int>* getEvents() { return &_vInt; }

private:
    /** Makes the object of a class name and, when it has the base type T, has read fill it,
     *  initialises it and files it in the list. */
    template <typename T, typename Read>
    void take(CCArray* list, const char* className, Read read);
    /** take for every entry with a class name of the JSON array under key. */
    template <typename T>
    void takeAll(CCArray* list, const rapidjson::Value& val, const char* key);
    void addEvent(int id);

    CCOwned<CCArray> _cons{this};
    CCOwned<CCArray> _acts{this};
    unsigned int _id;
    std::vector<int> _vInt;
};

NS_CC_EXT_END

#endif
