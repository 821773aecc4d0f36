#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSSUPPORT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSSUPPORT_H

// The values the physics classes hand to scripts and take from them.
#include "external/chipmunk/lantern_support/CCPhysicsCollisionDelegate.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionProxy.h"
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"
#include "external/chipmunk/lantern_support/CCPhysicsVectorArray.h"

#endif
