/*
 * Checks a contact index against its collision event: with 2 contacts, 0 and 1 pass, while -1 and
 * 2 raise the assertion.
 */
#include "external/chipmunk/luabinding/CCPhysicsWorld_luabinding_manual.h"

#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

int luab_CCPhysicsWorld_luabinding_contactIndex(CCPhysicsCollisionEvent* event, int index, const char* message)
{
    if (index < 0 || index >= event->getCount())
        ccAssertFailed(message);
    return index;
}

NS_CC_END
