#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "cocoa/CCScopedRef.h"

#include <climits>
#include <cmath>

#include "CCDirector.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionProxy.h"
#include "external/chipmunk/lantern_support/CCPhysicsDebugNode.h"
#include "external/chipmunk/lantern_support/CCPhysicsShape.h"
#include "external/chipmunk/lantern_support/CCPhysicsVectorArray.h"
#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "external/chipmunk/lantern_support/constraints/CCJoint.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

CCArray* newArray()
{
    return ccNewIfInit<CCArray>([](CCArray* p) { return p->init(); });
}

/** Takes the array's objects out, still referenced, leaving the array empty. */
template <typename T>
std::vector<T*> takeAll(CCArray* array)
{
    std::vector<T*> objects;
    objects.reserve(array->count());
    for (unsigned int i = 0; i < array->count(); ++i)
    {
        CCObject* object = array->objectAtIndex(i);
        object->retain();
        objects.push_back(static_cast<T*>(object));
    }
    array->removeAllObjects();
    return objects;
}

void collectBody(cpBody* body, void* data)
{
    static_cast<std::vector<cpBody*>*>(data)->push_back(body);
}

/** The shapes of the bodies that are in the space, held. */
std::vector<CCScopedRef<CCPhysicsShape>> shapesInSpace(cpSpace* space, const std::vector<CCPhysicsBody*>& bodies)
{
    std::vector<CCScopedRef<CCPhysicsShape>> shapes;
    for (CCPhysicsBody* body : bodies)
    {
        CCArray* own = body ? body->getShapes() : nullptr;
        for (unsigned int i = 0; own && i < own->count(); ++i)
        {
            CCPhysicsShape* shape = static_cast<CCPhysicsShape*>(own->objectAtIndex(i));
            if (cpShapeGetSpace(shape->getShape()) == space)
            {
                shape->retain();
                shapes.emplace_back(shape);
            }
        }
    }
    return shapes;
}

/** Gives back a reference the world took on itself, without destroying the world inside the
 *  call that took it. */
void letGo(CCObject* object)
{
    if (object->retainCount() > 1)
        object->release();
    else
        object->autorelease();
}

}  // namespace

CCPhysicsWorld::CCPhysicsWorld()
    : m_space(nullptr)
    , m_stepInterval(0)
{
}

CCPhysicsWorld* CCPhysicsWorld::create()
{
    return ccCreateIfInit<CCPhysicsWorld>([](CCPhysicsWorld* w) { return w->init(); });
}

CCPhysicsWorld* CCPhysicsWorld::create(float gravityX, float gravityY)
{
    CCPhysicsWorld* world = create();
    if (world)
        world->setGravity(gravityX, gravityY);
    return world;
}

bool CCPhysicsWorld::init()
{
    if (!CCNode::init())
        return false;
    m_space = cpSpaceNew();
    cpSpaceSetGravity(m_space, cpvzero);
    cpSpaceSetUserData(m_space, this);
    m_stepInterval = static_cast<float>(CCDirector::sharedDirector()->getAnimationInterval());
    for (CCOwned<CCArray>* list : {&m_removedShapes, &m_addedBodies, &m_addedShapes, &m_listeners})
        list->adopt(this, newArray(), "CCPhysicsWorld::init");
    return true;
}

CCPhysicsWorld::~CCPhysicsWorld()
{
    if (m_space)
    {
        m_dying = true;
        removeAllCollisionListeners();
        removeAllBodies(true);
        emptySpace();
    }
    // A body still waiting to be added (made while the space was locked) carries the reference
    // the world takes over once it lists the body.
    for (unsigned int i = 0; m_addedBodies && i < m_addedBodies->count(); ++i)
        m_addedBodies->objectAtIndex(i)->release();
    for (CCPhysicsBody* body : m_bodiesList.takeAll())
        body->release();
    for (CCPhysicsBody* body : m_removedBodies.takeAll())
        body->release();
    // Before the space goes: what these hold may still reach it.
    m_removedShapes.reset();
    m_addedBodies.reset();
    m_addedShapes.reset();
    m_listeners.reset();
    if (m_space)
        cpSpaceFree(m_space);
    CCLogDebug("CCPhysicsWorld::~CCPhysicsWorld(void)");
}

void CCPhysicsWorld::emptySpace()
{
    flushDeferred();
    std::vector<cpConstraint*> constraints;
    for (CCJoint* joint : m_liveJoints)
    {
        if (cpConstraint* constraint = joint->getConstraint())
            constraints.push_back(constraint);
    }
    ChipmunkAdapter::removeConstraints(m_space, constraints);
    for (CCJoint* joint : m_liveJoints)
    {
        if (cpConstraint* constraint = joint->getConstraint())
            cpConstraintFree(constraint);
        joint->worldDestroyed();
    }
    m_liveJoints.clear();

    std::vector<cpBody*> bodies;
    cpSpaceEachBody(m_space, collectBody, &bodies);
    ChipmunkAdapter::removeBodies(m_space, bodies);
    // Every shape goes at once, however many touch: no listener hears of it any more.
    ChipmunkAdapter::renewSpace(m_space);
    flushDeferred();

    // Everything made for the world forgets it: nothing calls back into it from here on.
    for (CCPhysicsBody* body : m_liveBodies)
        body->worldDestroyed();
    m_liveBodies.clear();
    for (CCPhysicsDebugNode* node : m_debugNodes)
        node->worldDestroyed();
    m_debugNodes.clear();
}

// Settings

void CCPhysicsWorld::getGravity(float* x, float* y)
{
    const cpVect g = cpSpaceGetGravity(m_space);
    if (x)
        *x = static_cast<float>(g.x);
    if (y)
        *y = static_cast<float>(g.y);
}

void CCPhysicsWorld::setGravity(float x, float y)
{
    if (!ChipmunkAdapter::isFinite(cpv(x, y)))
    {
        CCLog("CCPhysicsWorld::setGravity() - invalid gravity (%f, %f)", x, y);
        return;
    }
    cpSpaceSetGravity(m_space, cpv(x, y));
}

float CCPhysicsWorld::getDamping()
{
    return static_cast<float>(cpSpaceGetDamping(m_space));
}

void CCPhysicsWorld::setDamping(float damping)
{
    if (!ChipmunkAdapter::isFinite(damping) || damping < 0)
    {
        CCLog("CCPhysicsWorld::setDamping() - invalid damping %f", damping);
        return;
    }
    cpSpaceSetDamping(m_space, damping);
}

float CCPhysicsWorld::getIdleSpeedThreshold()
{
    return static_cast<float>(cpSpaceGetIdleSpeedThreshold(m_space));
}

void CCPhysicsWorld::setIdleSpeedThreshold(float threshold)
{
    if (std::isnan(threshold) || threshold < 0)
    {
        CCLog("CCPhysicsWorld::setIdleSpeedThreshold() - invalid threshold %f", threshold);
        return;
    }
    cpSpaceSetIdleSpeedThreshold(m_space, threshold);
}

bool CCPhysicsWorld::isLocked()
{
    return ChipmunkAdapter::isLocked(m_space);
}

CCPhysicsDebugNode* CCPhysicsWorld::createDebugNode()
{
    CCPhysicsDebugNode* node = CCPhysicsDebugNode::create(m_space);
    if (node)
    {
        node->setWorld(this);
        m_debugNodes.insert(node);
    }
    return node;
}

// Running

void CCPhysicsWorld::start()
{
    scheduleUpdateWithPriority(INT_MIN);
}

void CCPhysicsWorld::stop()
{
    unscheduleUpdate();
}

void CCPhysicsWorld::onExit()
{
    stop();
    CCNode::onExit();
}

void CCPhysicsWorld::update(float dt)
{
    step(m_stepInterval);
}

void CCPhysicsWorld::step(float dt)
{
    // Time does not run back: the library's solver divides by the step and raises the damping
    // to its power.
    if (!ChipmunkAdapter::isFinite(dt) || dt < 0)
    {
        CCLog("CCPhysicsWorld::step() - invalid time step %f", dt);
        return;
    }
    if (isLocked())
    {
        CCLog("CCPhysicsWorld::step() - the world is already stepping");
        return;
    }
    // Every pair of shapes whose boxes touch may take room for its contacts in the step. Past
    // the bound, the removed bodies waiting for the step go first.
    bool refused = tooManyTouchingPairs();
    if (refused && m_removedBodies.count())
    {
        dropRemovedBodies();
        refused = tooManyTouchingPairs();
    }
    if (refused)
    {
        CCLog("CCPhysicsWorld::step() - more than %u pairs of shapes touch (MAX_CONTACT_PAIRS); the step is refused",
              MAX_CONTACT_PAIRS);
        return;
    }
    // A listener may drop the last reference to the world; it dies after the step, not in it.
    retain();
    m_touchingPairsCounted = false;
    cpSpaceStep(m_space, dt);
    flushDeferred();

    for (auto& entry : m_bodies)
    {
        ChipmunkAdapter::settle(entry.second->getBody());
        entry.second->update(dt);
    }

    if (m_removedShapes->count())
    {
        for (CCPhysicsShape* shape : takeAll<CCPhysicsShape>(m_removedShapes))
        {
            if (cpSpaceContainsShape(m_space, shape->getShape()))
                cpSpaceRemoveShape(m_space, shape->getShape());
            shape->release();
        }
    }
    if (m_addedBodies->count())
    {
        for (CCPhysicsBody* body : takeAll<CCPhysicsBody>(m_addedBodies))
        {
            registerBody(body);
            body->release();
        }
    }
    dropRemovedBodies();
    if (m_addedShapes->count())
    {
        for (CCPhysicsShape* shape : takeAll<CCPhysicsShape>(m_addedShapes))
        {
            // A shape of a body dropped meanwhile comes back with the body.
            CCPhysicsBody* body = shape->getBody();
            if (!cpShapeGetSpace(shape->getShape()) && (!body || body->isInSpace()))
                cpSpaceAddShape(m_space, shape->getShape());
            shape->release();
        }
    }
    letGo(this);
}

void CCPhysicsWorld::dropRemovedBodies()
{
    // Not again while the bodies taken out are let go: what they reach is removed next time.
    if (!m_removedBodies.count() || !m_drainingBodies.empty())
        return;
    m_drainingBodies = m_removedBodies.takeAll();
    m_drainingByRigid.reserve(m_drainingBodies.size());
    for (CCPhysicsBody* body : m_drainingBodies)
        m_drainingByRigid[body->getBody()] = body;
    // The separations the removal reports may drop the last reference to the world.
    const bool hold = !m_dying;
    if (hold)
        retain();
    takeOutOfSpace(m_drainingBodies);
    // One at a time: a body destroyed here may reach listeners that look bodies up.
    for (size_t i = 0; i < m_drainingBodies.size(); ++i)
    {
        CCPhysicsBody* body = m_drainingBodies[i];
        m_drainingBodies[i] = nullptr;
        m_drainingByRigid.erase(body->getBody());
        body->release();
    }
    m_drainingBodies.clear();
    if (hold)
        letGo(this);
}

void CCPhysicsWorld::takeOutOfSpace(const std::vector<CCPhysicsBody*>& bodies)
{
    std::vector<cpConstraint*> constraints;
    std::vector<cpBody*> rigids;
    rigids.reserve(bodies.size());
    for (CCPhysicsBody* body : bodies)
    {
        if (!body->isInSpace())
            continue;
        // Dropped first: what a separation listener adds to the body waits for its return.
        body->m_place = CCPhysicsBody::kDropped;
        rigids.push_back(body->getBody());
        for (unsigned int i = 0; i < body->m_joints->count(); ++i)
        {
            cpConstraint* constraint = static_cast<CCJoint*>(body->m_joints->objectAtIndex(i))->getConstraint();
            if (constraint && cpSpaceContainsConstraint(m_space, constraint))
                constraints.push_back(constraint);
        }
    }
    ChipmunkAdapter::removeConstraints(m_space, constraints);
    ChipmunkAdapter::removeBodies(m_space, rigids);
    m_touchingPairsCounted = false;
    std::vector<CCScopedRef<CCPhysicsShape>> shapes = shapesInSpace(m_space, bodies);
    if (shapes.empty())
        return;
    // Nothing else left in the space: its shapes go at once, not each through the library's
    // filter of every cached contact.
    if (ChipmunkAdapter::holdsOnly(m_space, shapes.size()))
    {
        if (!m_dying && m_listeners->count())
        {
            std::vector<cpShape*> raw;
            raw.reserve(shapes.size());
            for (const CCScopedRef<CCPhysicsShape>& shape : shapes)
                raw.push_back(shape->getShape());
            ChipmunkAdapter::reportSeparations(m_space, raw);
            // The listeners may have changed what is in the space.
            shapes = shapesInSpace(m_space, bodies);
        }
        if (ChipmunkAdapter::holdsOnly(m_space, shapes.size()))
        {
            ChipmunkAdapter::renewSpace(m_space);
            for (unsigned int i = 0; i < m_listeners->count(); ++i)
            {
                CCPhysicsCollisionProxy* proxy = static_cast<CCPhysicsCollisionProxy*>(m_listeners->objectAtIndex(i));
                installHandler(proxy->getCollisionTypeA(), proxy->getCollisionTypeB());
            }
            return;
        }
    }
    // A removal calls separate listeners, which may take out shapes of the list themselves.
    for (const CCScopedRef<CCPhysicsShape>& shape : shapes)
    {
        if (cpShapeGetSpace(shape->getShape()) == m_space)
            cpSpaceRemoveShape(m_space, shape->getShape());
    }
}

// Deferred changes

void CCPhysicsWorld::destroyConstraint(cpConstraint* constraint)
{
    m_deferredConstraints.push_back(constraint);
    flushDeferred();
}

void CCPhysicsWorld::destroyRigidBody(cpBody* body)
{
    if (!body || body == cpSpaceGetStaticBody(m_space))
        return;
    m_deferredRigidBodies.push_back(body);
    flushDeferred();
}

void CCPhysicsWorld::flushDeferred()
{
    if (m_deferredConstraints.empty() && m_deferredRigidBodies.empty())
        return;
    if (isLocked())
    {
        if (!m_flushScheduled)
            m_flushScheduled = cpSpaceAddPostStepCallback(m_space, flushDeferredAfterStep, this, this);
        return;
    }
    if (m_flushing)
        return;
    m_flushing = true;
    while (!m_deferredConstraints.empty() || !m_deferredRigidBodies.empty())
    {
        std::vector<cpConstraint*> constraints;
        constraints.swap(m_deferredConstraints);
        for (cpConstraint* constraint : constraints)
        {
            if (cpSpaceContainsConstraint(m_space, constraint))
                cpSpaceRemoveConstraint(m_space, constraint);
            cpConstraintFree(constraint);
        }
        // A rigid body is freed only once no queued shape refers to it.
        for (CCPhysicsShape* shape : takeAll<CCPhysicsShape>(m_removedShapes))
        {
            if (cpSpaceContainsShape(m_space, shape->getShape()))
                cpSpaceRemoveShape(m_space, shape->getShape());
            shape->release();
        }
        if (!m_deferredConstraints.empty())
            continue;
        std::vector<cpBody*> bodies;
        bodies.swap(m_deferredRigidBodies);
        for (cpBody* body : bodies)
        {
            if (ChipmunkAdapter::isInSpace(m_space, body))
                cpSpaceRemoveBody(m_space, body);
            cpBodyFree(body);
        }
    }
    m_flushing = false;
}

void CCPhysicsWorld::flushDeferredAfterStep(cpSpace* space, void* key, void* data)
{
    CCPhysicsWorld* world = static_cast<CCPhysicsWorld*>(data);
    world->m_flushScheduled = false;
    world->flushDeferred();
}

// Bodies

void CCPhysicsWorld::bodyCreated(CCPhysicsBody* body)
{
    m_liveBodies.insert(body);
}

void CCPhysicsWorld::bodyDestroyed(CCPhysicsBody* body)
{
    m_liveBodies.erase(body);
}

void CCPhysicsWorld::jointCreated(CCJoint* joint)
{
    m_liveJoints.insert(joint);
}

void CCPhysicsWorld::jointDestroyed(CCJoint* joint)
{
    m_liveJoints.erase(joint);
}

void CCPhysicsWorld::debugNodeDestroyed(CCPhysicsDebugNode* node)
{
    m_debugNodes.erase(node);
}

unsigned int CCPhysicsWorld::liveCount(Kind kind) const
{
    switch (kind)
    {
    case kBody:
        return static_cast<unsigned int>(m_liveBodies.size());
    case kShape:
        return *m_liveShapes;
    case kJoint:
        return static_cast<unsigned int>(m_liveJoints.size());
    }
    return 0;
}

bool CCPhysicsWorld::tooManyTouchingPairs()
{
    const size_t shapes = *m_liveShapes;
    if (shapes * (shapes - 1) / 2 <= MAX_CONTACT_PAIRS)
    {
        return false;
    }
    m_touchingPairs = ChipmunkAdapter::countTouchingPairs(m_space, MAX_CONTACT_PAIRS);
    m_touchingPairsCounted = true;
    m_pairsSinceCount = 0;
    return m_touchingPairs > MAX_CONTACT_PAIRS;
}

bool CCPhysicsWorld::hasRoomForPairsOf(cpShape* shape)
{
    // Counted again only when the sum since the last count would pass the bound, and then once
    // a step or a removal came, or a quarter of the bound was added since: shapes made where
    // others are and moved away are made without end, each count paid for by the queries of a
    // quarter of the bound, and a pile is refused without another count.
    const size_t meets = ChipmunkAdapter::countTouching(m_space, shape);
    if (m_touchingPairs + meets > MAX_CONTACT_PAIRS
        && (!m_touchingPairsCounted || m_pairsSinceCount >= MAX_CONTACT_PAIRS / 4))
    {
        m_touchingPairs = ChipmunkAdapter::countTouchingPairs(m_space, MAX_CONTACT_PAIRS);
        m_touchingPairsCounted = true;
        m_pairsSinceCount = 0;
    }
    if (m_touchingPairs + meets <= MAX_CONTACT_PAIRS)
    {
        m_touchingPairs += meets;
        m_pairsSinceCount += meets;
        return true;
    }
    CCLog("CCPhysicsWorld: a world makes room for at most %u pairs of touching shapes (MAX_CONTACT_PAIRS); this "
          "shape is refused",
          MAX_CONTACT_PAIRS);
    return false;
}

unsigned int CCPhysicsWorld::heldBodies() const
{
    return static_cast<unsigned int>(m_bodies.size()) + m_addedBodies->count() + m_removedBodies.count();
}

bool CCPhysicsWorld::hasRoomFor(Kind kind)
{
    static const struct
    {
        unsigned int limit;
        const char* what;
        const char* name;
    } kLimits[] = {{MAX_BODIES, "bodies", "MAX_BODIES"},
                   {MAX_SHAPES, "shapes", "MAX_SHAPES"},
                   {MAX_JOINTS, "joints", "MAX_JOINTS"}};
    const auto& limit = kLimits[kind];
    if (kind == kBody && heldBodies() >= limit.limit && !isLocked() && !m_dying)
        dropRemovedBodies();
    if ((kind == kBody ? heldBodies() : liveCount(kind)) < limit.limit)
        return true;
    CCLog("CCPhysicsWorld: a world holds at most %u %s (%s); this one is refused", limit.limit, limit.what, limit.name);
    return false;
}

CCPhysicsBody* CCPhysicsWorld::createCircleBody(float mass, float radius, float offsetX, float offsetY)
{
    CCPhysicsBody* body;
    if (mass <= 0)
    {
        body = CCPhysicsBody::createStaticBody(this);
    }
    else
    {
        const cpFloat moment = cpMomentForCircle(mass, 0, radius, cpv(offsetX, offsetY));
        body = CCPhysicsBody::create(this, mass, static_cast<float>(moment));
    }
    if (!body || !body->addCircleShape(radius, offsetX, offsetY))
        return nullptr;
    addBody(body);
    return body;
}

CCPhysicsBody* CCPhysicsWorld::createBoxBody(float mass, float width, float height)
{
    CCPhysicsBody* body;
    if (mass <= 0)
        body = CCPhysicsBody::createStaticBody(this);
    else
        body = CCPhysicsBody::create(this, mass, static_cast<float>(cpMomentForBox(mass, width, height)));
    if (!body || !body->addBoxShape(width, height, 0, 0))
        return nullptr;
    addBody(body);
    return body;
}

CCPhysicsBody* CCPhysicsWorld::createPolygonBody(float mass, CCPointArray* vertexes, float offsetX, float offsetY)
{
    return createPolygonBody(mass, CCPhysicsVectorArray::createFromCCPointArray(vertexes), offsetX, offsetY);
}

CCPhysicsBody* CCPhysicsWorld::createPolygonBody(float mass, int luaTableIndex, float offsetX, float offsetY,
                                                 lua_State* L)
{
    return createPolygonBody(mass, CCPhysicsVectorArray::createFromLuaTable(luaTableIndex, L), offsetX, offsetY);
}

CCPhysicsBody* CCPhysicsWorld::createPolygonBody(float mass, CCPhysicsVectorArray* vertexes, float offsetX,
                                                 float offsetY)
{
    if (!vertexes)
        return nullptr;
    // Fewer than three vertices make no polygon, whatever the mass: refused before the library
    // sees them.
    if (vertexes->count() < 3)
    {
        ccAssertFailed("CCPhysicsWorld::createPolygonBody() - Invalid vertexes, Polygon is concave or has a "
                       "reversed winding.");
        return nullptr;
    }
    return createPolygonBody(mass, static_cast<int>(vertexes->count()), vertexes->data(), offsetX, offsetY);
}

CCPhysicsBody* CCPhysicsWorld::createPolygonBody(float mass, int numVertexes, cpVect* vertexes, float offsetX,
                                                 float offsetY)
{
    CCPhysicsBody* body;
    if (mass <= 0)
    {
        body = CCPhysicsBody::createStaticBody(this);
    }
    else
    {
        if (!ChipmunkAdapter::isValidPolygon(numVertexes, vertexes))
        {
            ccAssertFailed("CCPhysicsWorld::createPolygonBody() - Invalid vertexes, Polygon is concave or has a "
                           "reversed winding.");
            return nullptr;
        }
        const float moment =
            static_cast<float>(cpMomentForPoly(mass, numVertexes, vertexes, cpv(offsetX, offsetY), 0.0));
        if (std::isnan(moment))
        {
            ccAssertFailed("CCPhysicsWorld::createPolygonBody() - Invalid moment");
            return nullptr;
        }
        body = CCPhysicsBody::create(this, mass, moment);
    }
    if (!body || !body->addPolygonShape(numVertexes, vertexes, offsetX, offsetY))
        return nullptr;
    addBody(body);
    return body;
}

void CCPhysicsWorld::registerBody(CCPhysicsBody* body)
{
    cpBody* rigid = body->getBody();
    // Two bodies over the space's own static body, both added while the space was locked: the
    // second is refused as addBody refuses it, and gives back the reference addBody took.
    const auto entry = m_bodies.emplace(rigid, body);
    if (!entry.second)
    {
        CCLog("CCPhysicsWorld::addBody() - the body is already in the world");
        body->release();
        return;
    }
    body->m_bodyMapEntry = entry.first;
    enterSpace(body);
    m_bodiesList.add(body);
    // Taken out and back in before its removal was applied: it simply stays in the space.
    if (m_removedBodies.take(body))
        body->release();
}

void CCPhysicsWorld::enterSpace(CCPhysicsBody* body)
{
    cpBody* rigid = body->getBody();
    if (cpBodyGetType(rigid) != CP_BODY_TYPE_STATIC && !cpSpaceContainsBody(m_space, rigid))
        cpSpaceAddBody(m_space, rigid);
    body->m_place = CCPhysicsBody::kInSpace;
    for (unsigned int i = 0; i < body->m_shapes->count(); ++i)
        addShape(static_cast<CCPhysicsShape*>(body->m_shapes->objectAtIndex(i)));
    for (unsigned int i = 0; i < body->m_joints->count(); ++i)
    {
        CCJoint* joint = static_cast<CCJoint*>(body->m_joints->objectAtIndex(i));
        CCPhysicsBody* other = joint->getBodyA() == body ? joint->getBodyB() : joint->getBodyA();
        cpConstraint* constraint = joint->getConstraint();
        if (constraint && !cpSpaceContainsConstraint(m_space, constraint) && !(other && other->isDropped()))
            cpSpaceAddConstraint(m_space, constraint);
    }
}

void CCPhysicsWorld::addBody(CCPhysicsBody* body)
{
    if (!body)
        return;
    if (body->getWorld() != this || !body->getBody())
    {
        CCLog("CCPhysicsWorld::addBody() - the body was not made for this world");
        return;
    }
    if (m_bodies.count(body->getBody()) || m_addedBodies->containsObject(body))
    {
        CCLog("CCPhysicsWorld::addBody() - the body is already in the world");
        return;
    }
    // A body taken out and not yet dropped keeps its room; another one needs room.
    if (!m_removedBodies.contains(body) && !hasRoomFor(kBody))
        return;
    // A body bound to the world, or to a node above it.
    if (CCOwnershipWalk::closesRing(this, body, "CCPhysicsWorld::addBody"))
        return;
    body->retain();
    if (isLocked())
    {
        m_addedBodies->addObject(body);
        return;
    }
    registerBody(body);
}

CCPhysicsBody* CCPhysicsWorld::getBodyByTag(int tag)
{
    for (auto& entry : m_bodies)
    {
        if (entry.second->getTag() == tag)
            return entry.second;
    }
    return nullptr;
}

void CCPhysicsWorld::removeBodyByTag(int tag, bool unbindNodes)
{
    if (CCPhysicsBody* body = getBodyByTag(tag))
        removeBody(body, unbindNodes);
}

void CCPhysicsWorld::removeBody(CCPhysicsBody* body, bool unbindNodes)
{
    // A listed body is the one in the map under its rigid body, at the entry it keeps.
    if (!body || !m_bodiesList.contains(body))
        return;
    const auto it = body->m_bodyMapEntry;
    // Room for every listed body at the first: the queue's index is not grown step by step.
    if (!m_removedBodies.count())
        m_removedBodies.reserve(m_bodiesList.count());
    m_removedBodies.add(body);
    if (m_bodiesList.take(body))
        body->release();
    if (unbindNodes)
        body->unbind();
    m_bodies.erase(it);
    body->release();
}

void CCPhysicsWorld::removeAllBodies(bool unbindNodes)
{
    // As removeBody of each in map order, the lists changed at once: nothing here calls out
    // before the nodes are let go.
    std::vector<CCPhysicsBody*> bodies;
    bodies.reserve(m_bodies.size());
    for (auto& entry : m_bodies)
        bodies.push_back(entry.second);
    m_bodies.clear();
    m_removedBodies.reserve(m_removedBodies.count() + static_cast<unsigned int>(bodies.size()));
    for (CCPhysicsBody* body : bodies)
        m_removedBodies.add(body);
    // The list's references, and those addBody took: the removed list holds each body.
    for (CCPhysicsBody* body : m_bodiesList.takeAll())
        body->release();
    for (CCPhysicsBody* body : bodies)
    {
        if (unbindNodes)
            body->unbind();
        body->release();
    }
}

CCPhysicsBody* CCPhysicsWorld::findBody(cpBody* body)
{
    auto it = m_bodies.find(body);
    if (it != m_bodies.end())
        return it->second;
    if (CCPhysicsBody* removed = m_removedBodies.find(body))
        return removed;
    auto draining = m_drainingByRigid.find(body);
    return draining == m_drainingByRigid.end() ? nullptr : draining->second;
}

CCPhysicsBody* CCPhysicsWorld::getBodyByCpBody(cpBody* body)
{
    CCPhysicsBody* found = findBody(body);
    if (!found)
        CCLog("NOT FOUND BODY %p", static_cast<void*>(body));
    return found;
}

// Shapes

void CCPhysicsWorld::addShape(CCPhysicsShape* shape)
{
    if (!shape || cpShapeGetSpace(shape->getShape()))
        return;
    if (ChipmunkAdapter::isLocked(m_space))
    {
        if (!m_addedShapes->containsObject(shape))
            m_addedShapes->addObject(shape);
        return;
    }
    cpSpaceAddShape(m_space, shape->getShape());
}

void CCPhysicsWorld::removeShape(CCPhysicsShape* shape)
{
    if (!shape)
        return;
    // A shape still waiting to be added never reached the space: it only leaves its queue.
    if (m_addedShapes->containsObject(shape))
    {
        m_addedShapes->removeObject(shape);
        return;
    }
    if (!cpSpaceContainsShape(m_space, shape->getShape()))
        return;
    if (ChipmunkAdapter::isLocked(m_space))
    {
        if (!m_removedShapes->containsObject(shape))
            m_removedShapes->addObject(shape);
        return;
    }
    // Removal calls the separate listeners, which may drop the last reference to the world.
    const bool hold = !m_dying;
    if (hold)
        retain();
    m_touchingPairsCounted = false;
    cpSpaceRemoveShape(m_space, shape->getShape());
    if (hold)
        letGo(this);
}

// Collision listeners

void CCPhysicsWorld::addCollisionScriptListener(int handler, int collisionTypeA, int collisionTypeB)
{
    removeCollisionScriptListener(collisionTypeA, collisionTypeB);
    // Not autoreleased: a replaced or removed listener gives its handler back at once.
    CCScopedRef<CCPhysicsCollisionProxy> proxy = ccScopedIfInit<CCPhysicsCollisionProxy>(
        [&](CCPhysicsCollisionProxy* p) {
            p->initWithScriptHandler(this, handler);
            return true;
        },
        collisionTypeA, collisionTypeB);
    m_listeners->addObject(proxy.get());
    installHandler(collisionTypeA, collisionTypeB);
}

void CCPhysicsWorld::installHandler(int collisionTypeA, int collisionTypeB)
{
    cpCollisionHandler* h = cpSpaceAddCollisionHandler(m_space, ChipmunkAdapter::toCollisionType(collisionTypeA),
                                                       ChipmunkAdapter::toCollisionType(collisionTypeB));
    h->beginFunc = onBegin;
    h->preSolveFunc = onPreSolve;
    h->postSolveFunc = onPostSolve;
    h->separateFunc = onSeparate;
    h->userData = this;
}

void CCPhysicsWorld::removeCollisionScriptListener(int collisionTypeA, int collisionTypeB)
{
    for (unsigned int i = m_listeners->count(); i-- > 0;)
    {
        CCPhysicsCollisionProxy* proxy = static_cast<CCPhysicsCollisionProxy*>(m_listeners->objectAtIndex(i));
        const int a = proxy->getCollisionTypeA();
        const int b = proxy->getCollisionTypeB();
        if ((a == collisionTypeA && b == collisionTypeB) || (a == collisionTypeB && b == collisionTypeA))
            m_listeners->removeObjectAtIndex(i);
    }
}

void CCPhysicsWorld::removeAllCollisionListeners()
{
    while (m_listeners->count())
        m_listeners->removeLastObject();
}

CCPhysicsCollisionProxy* CCPhysicsWorld::getCollisionListener(int collisionTypeA, int collisionTypeB)
{
    for (unsigned int i = 0; i < m_listeners->count(); ++i)
    {
        CCPhysicsCollisionProxy* proxy = static_cast<CCPhysicsCollisionProxy*>(m_listeners->objectAtIndex(i));
        const int a = proxy->getCollisionTypeA();
        const int b = proxy->getCollisionTypeB();
        if ((a == collisionTypeA && b == collisionTypeB) || (a == collisionTypeB && b == collisionTypeA))
            return proxy;
    }
    return nullptr;
}

template <typename Call>
void CCPhysicsWorld::dispatch(cpArbiter* arbiter, void* data, Call call)
{
    CCPhysicsWorld* world = static_cast<CCPhysicsWorld*>(data);
    if (world->m_dying)
        return;
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    const int typeA = ChipmunkAdapter::fromCollisionType(cpShapeGetCollisionType(a));
    const int typeB = ChipmunkAdapter::fromCollisionType(cpShapeGetCollisionType(b));
    CCPhysicsCollisionProxy* proxy = world->getCollisionListener(typeA, typeB);
    if (!proxy)
        return;
    // The listener may remove itself, or every listener, while it runs.
    proxy->retain();
    const CCScopedRef<CCPhysicsCollisionProxy> held(proxy);
    CCPhysicsCollisionEvent* event =
        CCPhysicsCollisionEvent::create(world, arbiter, proxy->getCollisionTypeA() != typeA);
    // The arbiter is the step's: an event a script keeps never reads it after the call.
    struct Forget
    {
        CCPhysicsCollisionEvent* event;  // weak: the autorelease pool holds it past the call
        ~Forget() { event->forgetArbiter(); }
    } const forget{event};
    call(proxy, event);
}

cpBool CCPhysicsWorld::onBegin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data)
{
    bool accepted = true;
    dispatch(arbiter, data, [&accepted](CCPhysicsCollisionProxy* p, CCPhysicsCollisionEvent* e) {
        accepted = p->collisionBegin(e);
    });
    return accepted;
}

cpBool CCPhysicsWorld::onPreSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data)
{
    bool accepted = true;
    dispatch(arbiter, data, [&accepted](CCPhysicsCollisionProxy* p, CCPhysicsCollisionEvent* e) {
        accepted = p->collisionPreSolve(e);
    });
    return accepted;
}

void CCPhysicsWorld::onPostSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data)
{
    dispatch(arbiter, data, [](CCPhysicsCollisionProxy* p, CCPhysicsCollisionEvent* e) { p->collisionPostSolve(e); });
}

void CCPhysicsWorld::onSeparate(cpArbiter* arbiter, cpSpace* space, cpDataPointer data)
{
    dispatch(arbiter, data, [](CCPhysicsCollisionProxy* p, CCPhysicsCollisionEvent* e) { p->collisionSeparate(e); });
}

NS_CC_END
