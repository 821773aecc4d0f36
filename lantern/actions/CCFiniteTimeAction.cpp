/*
 * Supplies the fallback reverse, so callers must be ready for null.
 */
#include "actions/CCFiniteTimeAction.h"

NS_CC_BEGIN

CCFiniteTimeAction* CCFiniteTimeAction::reverse()
{
    CCLOG("lantern: FiniteTimeAction#reverse: Implement me");
    return nullptr;
}

NS_CC_END
