#include "actions/ActionHelpers.h"

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

void ccMoveStacked(CCNode* pTarget, CCPoint& start, CCPoint& previous, const CCPoint& offset)
{
    start = start + (pTarget->getPosition() - previous);
    const CCPoint next = start + offset;
    pTarget->setPosition(next);
    previous = next;
}

NS_CC_END
