#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSDEBUGNODE_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSDEBUGNODE_H

#include <chipmunk/chipmunk.h>

#include "draw_nodes/CCDrawNode.h"

NS_CC_BEGIN

class CCPhysicsWorld;

/** Draws the shapes and joints of one space as translucent geometry, rebuilt on every draw:
 *  grey for static and sleeping bodies, dark grey for bodies idle longer than the space's
 *  sleep time threshold, red for the others, green for joints. Draws nothing without a space,
 *  and loses its space when the world that made it dies. */
class CCPhysicsDebugNode : public CCDrawNode
{
public:
    static CCPhysicsDebugNode* create(cpSpace* space);
    ~CCPhysicsDebugNode() override;

    void draw() override;

    cpSpace* getSpace() { return m_space; }
    /** The world that made the node and forgets it when the node dies. */
    void setWorld(CCPhysicsWorld* world) { m_world = world; }
    /** Called by that world when it dies. */
    void worldDestroyed();

private:
    void drawShape(cpShape* shape);
    void drawConstraint(cpConstraint* constraint);
    static void drawShapeOf(cpShape* shape, void* node);
    static void drawConstraintOf(cpConstraint* constraint, void* node);

    cpSpace* m_space = nullptr;
    CCPhysicsWorld* m_world = nullptr;  // back-pointer: cleared by the world's destructor
};

NS_CC_END

#endif
