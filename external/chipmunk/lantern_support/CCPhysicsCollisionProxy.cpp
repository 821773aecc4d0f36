/*
 * Turns the collision callbacks of a physics world into calls of one script handler. The world
 * keeps a proxy for a pair of collision types, looks it up by that pair, and each callback then
 * goes through callHandler with its own event name. A handler number of 0 stands for no handler:
 * nothing is called and nothing is given back.
 */
#include "external/chipmunk/lantern_support/CCPhysicsCollisionProxy.h"

#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "script_support/CCScriptSupport.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCPhysicsCollisionProxy* CCPhysicsCollisionProxy::createWithScriptHandler(CCPhysicsWorld* world, int handler,
                                                                          int collisionTypeA, int collisionTypeB)
{
    return ccCreateIfInit<CCPhysicsCollisionProxy>([&](CCPhysicsCollisionProxy* proxy) {
        proxy->initWithScriptHandler(world, handler);
        return true;
    }, collisionTypeA, collisionTypeB);
}

CCPhysicsCollisionProxy::CCPhysicsCollisionProxy(int collisionTypeA, int collisionTypeB)
    : m_typeA(collisionTypeA), m_typeB(collisionTypeB)
{
}

CCPhysicsCollisionProxy::~CCPhysicsCollisionProxy()
{
    if (m_handler == 0)
        return;
    // With no engine set there is nothing to give the handler back to.
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        engine->removeScriptHandler(m_handler);
}

bool CCPhysicsCollisionProxy::initWithScriptHandler(CCPhysicsWorld* world, int handler)
{
    m_world = world;
    // To be set once per proxy, because the destructor gives back only the number held last.
    m_handler = handler;
    return true;
}

int CCPhysicsCollisionProxy::callHandler(const char* name, CCPhysicsCollisionEvent* event)
{
    if (m_handler == 0)
        return 0;
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (!engine)
        return 0;
    // The Lua engine pushes the name and the event and calls the handler with both; a result
    // counts through its integer value, a boolean as 0 or 1, anything else or an error as 0.
    return engine->executeEvent(m_handler, name, event, "CCPhysicsCollisionEvent");
}

bool CCPhysicsCollisionProxy::collisionBegin(CCPhysicsCollisionEvent* event)
{
    // callHandler also returns 0 without a handler or an engine, so the collision is refused in
    // those cases too.
    return callHandler("begin", event) != 0;
}

bool CCPhysicsCollisionProxy::collisionPreSolve(CCPhysicsCollisionEvent* event)
{
    return callHandler("preSolve", event) != 0;
}

void CCPhysicsCollisionProxy::collisionPostSolve(CCPhysicsCollisionEvent* event)
{
    callHandler("postSolve", event);
}

void CCPhysicsCollisionProxy::collisionSeparate(CCPhysicsCollisionEvent* event)
{
    // Can also come outside a step, when the world removes a shape that still touches another.
    callHandler("separate", event);
}

NS_CC_END
