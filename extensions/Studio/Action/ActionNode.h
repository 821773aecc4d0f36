#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONNODE_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONNODE_H

#include <string>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

namespace lantern {
class CCArray;
class CCNode;
class CCSequence;
class CCSpawn;
}  // namespace lantern

NS_CC_EXT_BEGIN

class ActionFrame;
class CocoLoader;
struct stExpCocoNode;

/**
 * The part of a UI animation that drives one widget, found in the layout by its action tag.
 * Keeps the key frames in one list per frame kind, each in frame-index order, and builds
 * from them a spawn of one sequence per non-empty list.
 *
 * The driven widget is retained, so a node whose layout has been let go still drives a live
 * (detached) widget; it is released when the node binds another widget and when the node dies.
 */
class ActionNode : public CCObject
{
public:
    ActionNode();
    virtual ~ActionNode();

    void setActionTag(int tag) { m_nActionTag = tag; }
    int getActionTag() const { return m_nActionTag; }
    /** Binds the object to drive (retained; null unbinds). */
    void setObject(CCObject* node);
    /** A unit time that is negative or not finite counts as 0. Rebuilds the actions. */
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }

    /** Shows every kind's state at time t without running anything; true when the last list
     *  that decided found t at or after its first frame. */
    virtual bool updateActionToTimeLine(float fTime);
    virtual void playAction();
    virtual void stopAction();
    virtual void initWithDictionary(const rapidjson::Value& dic, CCObject* root);
    virtual void initWithBinary(CocoLoader* cocoLoader, stExpCocoNode* pCocoNode, CCObject* root);
    /** True when there is no run, or the last run has ended. */
    virtual bool isActionDoneOnce();
    /** The driven object as a node, or null. */
    virtual CCNode* getActionNode();
    /** Rebuilds the spawn from the frame lists; null without an object or without frames. */
    virtual CCSpawn* refreshActionProperty();
    virtual void runAction();
    /** Binds the widget of this node's action tag under the root, when the root is a widget
     *  and has one. */
    virtual void initActionNodeFromRoot(CCObject* root);
    /** Sets the object's property once: the destination's action from the source (may be
     *  null) over the duration, at the given progress. */
    virtual void easingToFrame(float duration, float delayTime, ActionFrame* srcFrame, ActionFrame* destFrame);

    static int valueToInt(const std::string& value);
    static float valueToFloat(const std::string& value);

private:
    void addFrame(ActionFrame* frame, int listIndex);
    /** Puts every list in frame-index order, keeping file order among equal indices. */
    void sortFrames();
    CCArray* frameList(int listIndex);

    float m_fUnitTime;
    int m_nActionTag;
    CCOwned<CCObject> m_pObject{this};
    CCOwned<CCSpawn> m_pActionSpawn{this};
    CCOwned<CCSequence> m_pAction{this};
    CCOwned<CCArray> m_pFrameArray{this};
    int m_nFrameArrayNum;
};

NS_CC_EXT_END

#endif
