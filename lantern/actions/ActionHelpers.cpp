#include "actions/ActionHelpers.h"

#include <cstdlib>

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

int ccRandomOffset(int range)
{
    if (range <= 0)
    {
        return 0;
    }
    const unsigned int span = 2u * static_cast<unsigned int>(range);
    return static_cast<int>(static_cast<unsigned int>(rand()) % span) - range;
}

void ccMoveStacked(CCNode* pTarget, CCPoint& start, CCPoint& previous, const CCPoint& offset)
{
    start = start + (pTarget->getPosition() - previous);
    const CCPoint next = start + offset;
    pTarget->setPosition(next);
    previous = next;
}

NS_CC_END
