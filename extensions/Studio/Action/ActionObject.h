#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONOBJECT_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONOBJECT_H

#include <string>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

namespace lantern {
class CCArray;
class CCScheduler;
}  // namespace lantern

NS_CC_EXT_BEGIN

class ActionNode;
class CocoLoader;
struct stExpCocoNode;

/**
 * One named UI animation of a layout file: action nodes, each driving one widget, sharing a
 * loop flag and a unit time (seconds per editor frame). Playing runs every node's action and
 * checks once per frame whether all have ended; a looping animation then plays again.
 */
class ActionObject : public CCObject
{
public:
    ActionObject();
    virtual ~ActionObject();

    void setName(const char* name) { m_name = name != nullptr ? name : ""; }
    const char* getName() const { return m_name.c_str(); }
    void setLoop(bool bLoop) { m_loop = bLoop; }
    bool getLoop() const { return m_loop; }
    /** Passes the unit time on to every node; a negative or not finite one counts as 0. */
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    void setCurrentTime(float fTime) { m_CurrentTime = fTime; }
    float getCurrentTime() const { return m_CurrentTime; }
    /** Reports false: no operation marks the animation as playing. */
    bool isPlaying() const { return m_bPlaying; }
    /** Marks the animation paused; a running pass goes on. */
    void pause() { m_bPause = true; }

    void initWithDictionary(const rapidjson::Value& dic, CCObject* root);
    void initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, CCObject* root);

    /** Text conversions of binary values; out-of-range numbers saturate. */
    static int valueToInt(const std::string& value);
    static float valueToFloat(const std::string& value);
    /** True exactly when the value reads as the number 1. */
    static bool valueToBool(const std::string& value);

    /** Appends the node and gives it this animation's unit time; null is ignored. */
    void addActionNode(ActionNode* node);
    void removeActionNode(ActionNode* node);

    /** Stops, shows time 0, runs every node and starts the per-frame check. */
    void play();
    /** Stops every node and the per-frame check. */
    void stop();
    /** Shows every node's state at the time, without playing. */
    void updateToFrameByTime(float fTime);
    /** The per-frame check: once every node has run through, a looping animation plays again. */
    void simulationActionUpdate(float dt);

private:
    CCOwned<CCArray> m_ActionNodeList{this};
    std::string m_name;
    bool m_loop;
    bool m_bPause;
    bool m_bPlaying;
    float m_fUnitTime;
    float m_CurrentTime;
    CCScheduler* m_pScheduler;  // owning
};

NS_CC_EXT_END

#endif
