/*
 * Pairs a retained node with a touch id and finds that touch again in an event's set.
 */
#include "touch_dispatcher/CCTouchTargetNode.h"

#include "base_nodes/CCNode.h"
#include "cocoa/CCDeferredRelease.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_BEGIN

CCTouchTargetNode::CCTouchTargetNode(CCNode* node)
    : m_node(node)
    , m_touchMode(node->getTouchMode())
    , m_touchId(0)
{
    // The touch mode was read once above, so a later change on the node does not reach this
    // record.
    m_node->retain();
}

CCTouchTargetNode::~CCTouchTargetNode()
{
    CCDeferredRelease::release(m_node);
}

CCTouchTargetNode* CCTouchTargetNode::create(CCNode* node)
{
    CCTouchTargetNode* record = new CCTouchTargetNode(node);
    record->autorelease();
    // Autoreleased: a caller that keeps the record must retain it.
    return record;
}

CCTouch* CCTouchTargetNode::findTouch(CCSet* touches)
{
    return findTouchFromTouchesSet(touches, m_touchId);
}

CCTouch* CCTouchTargetNode::findTouchFromTouchesSet(CCSet* touches, int touchId)
{
    if (!touches)
    {
        return nullptr;
    }
    // Matches by id; an absent id gives null, like a null set.
    for (CCSetIterator it = touches->begin(); it != touches->end(); ++it)
    {
        CCTouch* touch = static_cast<CCTouch*>(*it);
        if (touch->getID() == touchId)
        {
            return touch;
        }
    }
    return nullptr;
}

NS_CC_END
