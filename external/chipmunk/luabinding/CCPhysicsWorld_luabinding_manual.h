#ifndef LANTERN_EXTERNAL_CHIPMUNK_LUABINDING_CCPHYSICSWORLD_LUABINDING_MANUAL_H
#define LANTERN_EXTERNAL_CHIPMUNK_LUABINDING_CCPHYSICSWORLD_LUABINDING_MANUAL_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCPhysicsCollisionEvent;

/** The contact index of a collision-event reading, handed on unchanged. An index that is not
 *  between 0 and the event's contact count minus 1 raises the engine assertion with message
 *  first (a Lua error inside a script call). */
int luab_CCPhysicsWorld_luabinding_contactIndex(CCPhysicsCollisionEvent* event, int index, const char* message);

NS_CC_END

#endif
