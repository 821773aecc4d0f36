#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSCOLLISIONDELEGATE_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSCOLLISIONDELEGATE_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCPhysicsCollisionEvent;

/** The four collision callbacks of a pair of collision types. Begin and pre-solve decide
 *  whether the collision is processed; by default it is. */
class CCPhysicsCollisionDelegate
{
public:
    virtual ~CCPhysicsCollisionDelegate() = default;
    virtual bool collisionBegin(CCPhysicsCollisionEvent* event) { return true; }
    virtual bool collisionPreSolve(CCPhysicsCollisionEvent* event) { return true; }
    virtual void collisionPostSolve(CCPhysicsCollisionEvent* event) {}
    virtual void collisionSeparate(CCPhysicsCollisionEvent* event) {}
};

NS_CC_END

#endif
