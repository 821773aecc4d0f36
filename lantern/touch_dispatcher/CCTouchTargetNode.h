#ifndef LANTERN_TOUCH_DISPATCHER_CCTOUCHTARGETNODE_H
#define LANTERN_TOUCH_DISPATCHER_CCTOUCHTARGETNODE_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCNode;
class CCSet;
class CCTouch;

/** A node taking part in a scene's touch sequence, with the touch it follows in one-by-one mode. */
class CCTouchTargetNode : public CCObject
{
public:
    explicit CCTouchTargetNode(CCNode* node);
    virtual ~CCTouchTargetNode();

    static CCTouchTargetNode* create(CCNode* node);

    CCNode* getNode() { return m_node; }
    int getTouchMode() { return m_touchMode; }
    int getTouchId() { return m_touchId; }
    void setTouchId(int touchId) { m_touchId = touchId; }

    CCTouch* findTouch(CCSet* touches);
    static CCTouch* findTouchFromTouchesSet(CCSet* touches, int touchId);

private:
    CCNode* m_node;  // owning
    int m_touchMode;
    int m_touchId;
};

NS_CC_END

#endif
