#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSCOLLISIONPROXY_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSCOLLISIONPROXY_H

#include "cocoa/CCObject.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionDelegate.h"

NS_CC_BEGIN

class CCPhysicsWorld;

/** A collision listener that calls a script handler with (event name, event): "begin",
 *  "preSolve", "postSolve" or "separate" and the event typed "CCPhysicsCollisionEvent".
 *  Begin and pre-solve accept the collision when the handler's result is non-zero. The
 *  handler is given back to the script engine when the proxy dies. */
class CCPhysicsCollisionProxy : public CCPhysicsCollisionDelegate, public CCObject
{
public:
    static CCPhysicsCollisionProxy* createWithScriptHandler(CCPhysicsWorld* world, int handler, int collisionTypeA,
                                                            int collisionTypeB);
    CCPhysicsCollisionProxy(int collisionTypeA, int collisionTypeB);
    ~CCPhysicsCollisionProxy() override;
    bool initWithScriptHandler(CCPhysicsWorld* world, int handler);

    CCPhysicsWorld* getWorld() { return m_world; }
    int getCollisionTypeA() const { return m_typeA; }
    int getCollisionTypeB() const { return m_typeB; }
    int getScriptHandler() const { return m_handler; }

    bool collisionBegin(CCPhysicsCollisionEvent* event) override;
    bool collisionPreSolve(CCPhysicsCollisionEvent* event) override;
    void collisionPostSolve(CCPhysicsCollisionEvent* event) override;
    void collisionSeparate(CCPhysicsCollisionEvent* event) override;

private:
    int callHandler(const char* name, CCPhysicsCollisionEvent* event);

    CCPhysicsWorld* m_world = nullptr;  // weak: the world that lists it; no script reaches a proxy
    int m_handler = 0;
    int m_typeA;
    int m_typeB;
};

NS_CC_END

#endif
