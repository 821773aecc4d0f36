/*
 * Scrolls child nodes at different speeds to give an impression of depth. Each child added with a
 * ratio gets a record in m_pParallaxArray beside its entry in the base class's child list. The
 * visit step moves the children from those records, but only when the node's absolute position has
 * changed. Records do not retain their child, so both removal methods drop the record before the
 * base class lets the child go.
 */
#include "tilemap_parallax_nodes/CCParallaxNode.h"

#include "tilemap_parallax_nodes/CCPointObject.h"

NS_CC_BEGIN

CCParallaxNode::CCParallaxNode()
    : m_pParallaxArray(ccArrayNew(5))
    , m_tLastPosition(-100, -100)
{
}

CCParallaxNode::~CCParallaxNode()
{
    if (m_pParallaxArray)
    {
        ccArrayFree(m_pParallaxArray);
        m_pParallaxArray = nullptr;
    }
}

CCParallaxNode* CCParallaxNode::create()
{
    CCParallaxNode* node = new CCParallaxNode();
    node->autorelease();
    return node;
}

void CCParallaxNode::addChild(CCNode* child, unsigned int zOrder, int tag)
{
    CCAssert(false, "ParallaxNode: use addChild:z:parallaxRatio:positionOffset instead");
}

void CCParallaxNode::addChild(CCNode* child, unsigned int zOrder, const CCPoint& ratio, const CCPoint& offset)
{
    CCAssertOrReturn(child != nullptr, "Argument must be non-nil");
    // A record for a child the base would refuse would outlive that child.
    CCAssertOrReturn(child->getParent() == nullptr, "child already added. It can't be added again");
    CCPointObject* record = CCPointObject::pointWithCCPoint(ratio, offset);
    record->setChild(child);
    ccArrayAppendObjectWithResize(m_pParallaxArray, record);

    CCPoint pos = m_obPosition;
    pos.x = pos.x * ratio.x + offset.x;
    pos.y = pos.y * ratio.y + offset.y;
    child->setPosition(pos);

    CCNode::addChild(child, static_cast<int>(zOrder), child->getTag());
}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup)
{
    for (unsigned int i = 0; i < m_pParallaxArray->num; ++i)
    {
        CCPointObject* record = static_cast<CCPointObject*>(m_pParallaxArray->arr[i]);
        if (record->getChild()->isEqual(child))
        {
            // The record goes first: after the base call the child may be gone, and visit would
            // follow a dangling pointer.
            ccArrayRemoveObjectAtIndex(m_pParallaxArray, i, true);
            break;
        }
    }
    CCNode::removeChild(child, cleanup);
}

void CCParallaxNode::removeAllChildrenWithCleanup(bool cleanup)
{
    ccArrayRemoveAllObjects(m_pParallaxArray);
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

CCPoint CCParallaxNode::absolutePosition()
{
    // Adds plain positions up the tree and ignores scale and rotation: a node at (10, 0) in a
    // parent at (5, 0) gives (15, 0).
    CCPoint ret = m_obPosition;
    for (CCNode* node = this; node->getParent() != nullptr; node = node->getParent())
    {
        ret = ret + node->getParent()->getPosition();
    }
    return ret;
}

void CCParallaxNode::visit()
{
    const CCPoint pos = absolutePosition();
    if (!pos.equals(m_tLastPosition))
    {
        for (unsigned int i = 0; i < m_pParallaxArray->num; ++i)
        {
            CCPointObject* record = static_cast<CCPointObject*>(m_pParallaxArray->arr[i]);
            // Subtracting pos cancels the shift the child inherits. With pos.x 100, ratio 0.5 and
            // offset 20 the child is set to -100 + 50 + 20 = -30 and shows at 70, which is 100 *
            // 0.5 + 20.
            const float x = -pos.x + pos.x * record->getRatio().x + record->getOffset().x;
            const float y = -pos.y + pos.y * record->getRatio().y + record->getOffset().y;
            record->getChild()->setPosition(CCPoint(x, y));
        }
        m_tLastPosition = pos;
    }
    CCNode::visit();
}

NS_CC_END
