/*
 * Wraps a collision arbiter for the length of one callback and then outlives it. While the arbiter
 * is set, readings and writes go straight to it and bodies are looked up through the world.
 * forgetArbiter must run while the world and arbiter are still valid: it turns the two rigid
 * bodies into retained body objects, then clears both pointers. A null arbiter is what every
 * accessor tests to switch to its fallback value or to the kept bodies.
 */
#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"

#include <utility>

#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

namespace {

CCPoint pointOf(cpVect v)
{
    return CCPoint(static_cast<float>(v.x), static_cast<float>(v.y));
}

// Either pointer may be null when the caller wants only one coordinate.
void write(const CCPoint& p, float* x, float* y)
{
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
}

}  // namespace

CCPhysicsCollisionEvent* CCPhysicsCollisionEvent::create(CCPhysicsWorld* world, cpArbiter* arbiter, bool swapped)
{
    return ccCreateIfInit<CCPhysicsCollisionEvent>([&](CCPhysicsCollisionEvent* event) {
        event->initWithWorld(world);
        return true;
    }, arbiter, swapped);
}

CCPhysicsCollisionEvent::CCPhysicsCollisionEvent(cpArbiter* arbiter, bool swapped)
    : m_arbiter(arbiter), m_swapped(swapped)
{
}

CCPhysicsCollisionEvent::~CCPhysicsCollisionEvent()
{
    // Balances the retains made in forgetArbiter; both are null if it never ran.
    CC_SAFE_RELEASE(m_kept1);
    CC_SAFE_RELEASE(m_kept2);
}

void CCPhysicsCollisionEvent::listOwned(CCPhysicsCollisionEvent* event, CCOwnedObjects& owned)
{
    owned.add(event->m_kept1);
    owned.add(event->m_kept2);
}

namespace {
// The constant exists for its initializer, which registers listOwned during static initialization
// so that the ownership walk can follow the kept bodies.
const bool s_eventOwnedListed = CCOwnershipWalk::addKind(&CCPhysicsCollisionEvent::listOwned);
}  // namespace

bool CCPhysicsCollisionEvent::initWithWorld(CCPhysicsWorld* world)
{
    m_world = world;
    if (m_arbiter)
    {
        cpArbiterGetBodies(m_arbiter, &m_body1, &m_body2);
        // Swapping once here lets the body getters ignore the order; getNormal has to allow for it
        // separately.
        if (m_swapped)
            std::swap(m_body1, m_body2);
    }
    return true;
}

CCPhysicsWorld* CCPhysicsCollisionEvent::getWorld()
{
    if (m_arbiter)
        return m_world;
    // After the callback the world may be gone; the bodies know whether it still is.
    if (m_kept1 && m_kept1->getWorld())
        return m_kept1->getWorld();
    return m_kept2 ? m_kept2->getWorld() : nullptr;
}

// Once the arbiter is forgotten the rigid body pointer is not used, only the kept object, which
// may be null if none was found or it was refused.
CCPhysicsBody* CCPhysicsCollisionEvent::bodyOf(cpBody* body, CCPhysicsBody* kept)
{
    if (!m_arbiter)
        return kept;
    return m_world ? m_world->getBodyByCpBody(body) : nullptr;
}

CCPhysicsBody* CCPhysicsCollisionEvent::getBody1()
{
    return bodyOf(m_body1, m_kept1);
}

CCPhysicsBody* CCPhysicsCollisionEvent::getBody2()
{
    return bodyOf(m_body2, m_kept2);
}

void CCPhysicsCollisionEvent::forgetArbiter()
{
    // A second call stops here, so the kept bodies are not retained twice.
    if (!m_arbiter)
        return;
    if (m_world)
    {
        for (auto kept : {std::make_pair(&m_kept1, m_body1), std::make_pair(&m_kept2, m_body2)})
        {
            CCPhysicsBody* body = m_world->findBody(kept.second);
            // Only an event something holds besides the pool can be a body's (through its
            // node's user object): such a body is refused, with its line.
            if (body && retainCount() > 1
                && CCOwnershipWalk::closesRing(this, body, "CCPhysicsCollisionEvent::forgetArbiter"))
                body = nullptr;
            // The event's own reference keeps the body object alive after the callback, even if
            // the world drops it.
            CC_SAFE_RETAIN(body);
            *kept.first = body;
        }
    }
    // Cleared only after both lookups, which need the world; from here on bodyOf answers with the
    // kept bodies.
    m_arbiter = nullptr;
    m_world = nullptr;
}

bool CCPhysicsCollisionEvent::isFirstContact()
{
    return m_arbiter && cpArbiterIsFirstContact(m_arbiter);
}

float CCPhysicsCollisionEvent::getElasticity()
{
    return m_arbiter ? static_cast<float>(cpArbiterGetRestitution(m_arbiter)) : 0.0f;
}

void CCPhysicsCollisionEvent::setElasticity(float elasticity)
{
    // A non-finite value is dropped silently and the arbiter keeps the one it had.
    if (m_arbiter && ChipmunkAdapter::isFinite(elasticity))
        cpArbiterSetRestitution(m_arbiter, elasticity);
}

float CCPhysicsCollisionEvent::getFriction()
{
    return m_arbiter ? static_cast<float>(cpArbiterGetFriction(m_arbiter)) : 0.0f;
}

void CCPhysicsCollisionEvent::setFriction(float friction)
{
    if (m_arbiter && ChipmunkAdapter::isFinite(friction))
        cpArbiterSetFriction(m_arbiter, friction);
}

CCPoint CCPhysicsCollisionEvent::getSurfaceVelocities()
{
    return m_arbiter ? pointOf(cpArbiterGetSurfaceVelocity(m_arbiter)) : CCPointZero;
}

void CCPhysicsCollisionEvent::getSurfaceVelocities(float* x, float* y)
{
    write(getSurfaceVelocities(), x, y);
}

void CCPhysicsCollisionEvent::setSurfaceVelocities(float x, float y)
{
    // The two components are checked together, so one non-finite number refuses both.
    if (m_arbiter && ChipmunkAdapter::isFinite(cpv(x, y)))
        cpArbiterSetSurfaceVelocity(m_arbiter, cpv(x, y));
}

void CCPhysicsCollisionEvent::setSurfaceVelocities(CCPoint velocity)
{
    setSurfaceVelocities(velocity.x, velocity.y);
}

int CCPhysicsCollisionEvent::getCount()
{
    return m_arbiter ? cpArbiterGetCount(m_arbiter) : 0;
}

bool CCPhysicsCollisionEvent::isContact(int i)
{
    // Guards the per-contact getters: a negative index, one at or past the count, or a forgotten
    // arbiter gives false, and the library is not asked.
    return m_arbiter && i >= 0 && i < cpArbiterGetCount(m_arbiter);
}

CCPoint CCPhysicsCollisionEvent::getNormal(int i)
{
    if (!isContact(i))
        return CCPointZero;
    // All contacts of an arbiter share one normal, so i only decides whether there is an answer.
    // For a swapped event it is negated to match the exchanged bodies: (0.6, 0.8) reads as (-0.6,
    // -0.8).
    const cpVect n = cpArbiterGetNormal(m_arbiter);
    return pointOf(m_swapped ? cpvneg(n) : n);
}

void CCPhysicsCollisionEvent::getNormal(int i, float* x, float* y)
{
    write(getNormal(i), x, y);
}

CCPoint CCPhysicsCollisionEvent::getPoint(int i)
{
    return isContact(i) ? pointOf(ChipmunkAdapter::contactPoint(m_arbiter, i)) : CCPointZero;
}

void CCPhysicsCollisionEvent::getPoint(int i, float* x, float* y)
{
    write(getPoint(i), x, y);
}

float CCPhysicsCollisionEvent::getDepth(int i)
{
    return isContact(i) ? static_cast<float>(cpArbiterGetDepth(m_arbiter, i)) : 0.0f;
}

void* CCPhysicsCollisionEvent::getUserData()
{
    return m_arbiter ? cpArbiterGetUserData(m_arbiter) : nullptr;
}

void CCPhysicsCollisionEvent::setUserData(void* userData)
{
    // The pointer is stored on the arbiter, not in the event, so a later event for the same
    // arbiter can read it back. The event takes no ownership of it.
    if (m_arbiter)
        cpArbiterSetUserData(m_arbiter, userData);
}

NS_CC_END
