#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"

#include <cmath>
#include <cstdint>

#include <chipmunk/chipmunk_structs.h>

#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

bool sound(cpFloat v)
{
    return std::isfinite(v) && std::fabs(v) <= ChipmunkAdapter::kMaxMagnitude;
}

bool sound(cpVect v)
{
    return sound(v.x) && sound(v.y);
}

bool soundState(const cpBody* body)
{
    return sound(body->p) && sound(body->a) && sound(body->v) && sound(body->w) && sound(body->f) &&
           sound(body->t) && sound(body->v_bias) && sound(body->w_bias);
}

/** Whether the body's state, and what one step of dt makes of it, stay sound. */
bool soundForStep(const cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt)
{
    if (!soundState(body))
        return false;
    const cpVect v = cpvadd(cpvmult(body->v, damping), cpvmult(cpvadd(gravity, cpvmult(body->f, body->m_inv)), dt));
    const cpFloat w = body->w * damping + body->t * body->i_inv * dt;
    return sound(v) && sound(w) && sound(cpvadd(body->p, cpvmult(cpvadd(v, body->v_bias), dt))) &&
           sound(body->a + (w + body->w_bias) * dt);
}

/** Stops a diverged body where it last was. Written to the fields: the library's setters check
 *  the whole state and would end the process on the parts not yet mended. */
void stopDiverged(cpBody* body, ChipmunkAdapter::BodyMotion* motion)
{
    if (!motion->divergenceLogged)
    {
        CCLog("lantern: CCPhysicsWorld: a body's step diverged (velocity %g, %g); the body stops where it was",
              body->v.x, body->v.y);
        motion->divergenceLogged = true;
    }
    body->v = body->v_bias = body->f = cpvzero;
    body->w = body->w_bias = body->t = 0;
    if (!sound(body->p))
        body->p = motion->lastPosition;
    if (!sound(body->a))
        body->a = motion->lastAngle;
}

void integrateWithMotion(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt)
{
    ChipmunkAdapter::BodyMotion* motion = static_cast<ChipmunkAdapter::BodyMotion*>(body->userData);
    if (!motion)
    {
        cpBodyUpdateVelocity(body, gravity, damping, dt);
        return;
    }
    // Written to the fields: the library's setters would wake the body and keep it from idling.
    body->f = cpvadd(body->f, motion->force);
    body->t += motion->torque;
    if (cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC && !soundForStep(body, gravity, damping, dt))
    {
        stopDiverged(body, motion);
        // The step's damping (the world's to the power of the step) may be what overflowed:
        // times the stopped velocity it would still make no number.
        if (!sound(damping))
            damping = 0;
    }
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    if (motion->velocityLimit < INFINITY)
        body->v = cpvclamp(body->v, motion->velocityLimit);
    if (motion->angularVelocityLimit < INFINITY)
        body->w = cpfclamp(body->w, -motion->angularVelocityLimit, motion->angularVelocityLimit);
}

void integratePosition(cpBody* body, cpFloat dt)
{
    ChipmunkAdapter::BodyMotion* motion = static_cast<ChipmunkAdapter::BodyMotion*>(body->userData);
    if (motion && cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC && !soundForStep(body, cpvzero, 1, dt))
        stopDiverged(body, motion);
    cpBodyUpdatePosition(body, dt);
    if (motion)
    {
        motion->lastPosition = body->p;
        motion->lastAngle = body->a;
    }
}

}  // namespace

void ChipmunkAdapter::attachMotion(cpBody* body, BodyMotion* motion)
{
    motion->lastPosition = cpBodyGetPosition(body);
    motion->lastAngle = cpBodyGetAngle(body);
    cpBodySetUserData(body, motion);
    cpBodySetVelocityUpdateFunc(body, integrateWithMotion);
    cpBodySetPositionUpdateFunc(body, integratePosition);
}

void ChipmunkAdapter::detachMotion(cpBody* body)
{
    cpBodySetUserData(body, nullptr);
    cpBodySetVelocityUpdateFunc(body, cpBodyUpdateVelocity);
    cpBodySetPositionUpdateFunc(body, cpBodyUpdatePosition);
}

void ChipmunkAdapter::settle(cpBody* body)
{
    ChipmunkAdapter::BodyMotion* motion = static_cast<ChipmunkAdapter::BodyMotion*>(body->userData);
    if (motion && cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC && !soundState(body))
        stopDiverged(body, motion);
}

bool ChipmunkAdapter::isFinite(double v)
{
    return std::isfinite(v);
}

bool ChipmunkAdapter::isValidPolygon(int count, const cpVect* verts)
{
    if (count < 3 || !verts)
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (!isFinite(verts[i]))
            return false;
    }
    bool turns = false;
    for (int i = 0; i < count; ++i)
    {
        const cpVect a = verts[i];
        const cpVect b = verts[(i + 1) % count];
        const cpVect c = verts[(i + 2) % count];
        const cpFloat cross = cpvcross(cpvsub(b, a), cpvsub(c, b));
        if (cross > 0.0)
            return false;
        if (cross < 0.0)
            turns = true;
    }
    return turns;
}

namespace {

struct PairCount
{
    cpSpace* space;
    cpShape* shape;
    size_t count;
    size_t limit;
};

void countPairWith(cpShape* other, void* data)
{
    PairCount* c = static_cast<PairCount*>(data);
    cpBody* body = cpShapeGetBody(c->shape);
    cpBody* otherBody = cpShapeGetBody(other);
    // A pair of two dynamic shapes is counted once, from the lower address.
    if (other == c->shape || otherBody == body
        || (cpBodyGetType(otherBody) == CP_BODY_TYPE_DYNAMIC && other < c->shape))
    {
        return;
    }
    ++c->count;
}

void countPairsOf(cpShape* shape, void* data)
{
    PairCount* c = static_cast<PairCount*>(data);
    if (c->count > c->limit || cpBodyGetType(cpShapeGetBody(shape)) != CP_BODY_TYPE_DYNAMIC)
    {
        return;
    }
    c->shape = shape;
    cpSpaceBBQuery(c->space, cpShapeCacheBB(shape), cpShapeGetFilter(shape), countPairWith, c);
}

}  // namespace

size_t ChipmunkAdapter::countTouchingPairs(cpSpace* space, size_t limit)
{
    PairCount c{space, nullptr, 0, limit};
    cpSpaceEachShape(space, countPairsOf, &c);
    return c.count;
}

bool ChipmunkAdapter::isLocked(cpSpace* space)
{
    return space && cpSpaceIsLocked(space);
}

bool ChipmunkAdapter::isInSpace(cpSpace* space, cpBody* body)
{
    return space && body && cpSpaceContainsBody(space, body);
}

cpCollisionType ChipmunkAdapter::toCollisionType(int type)
{
    return static_cast<cpCollisionType>(static_cast<uint32_t>(type));
}

int ChipmunkAdapter::fromCollisionType(cpCollisionType type)
{
    return static_cast<int>(static_cast<uint32_t>(type));
}

int ChipmunkAdapter::getGroup(cpShape* shape)
{
    return static_cast<int>(static_cast<uint32_t>(cpShapeGetFilter(shape).group));
}

void ChipmunkAdapter::setGroup(cpShape* shape, int group)
{
    cpShapeFilter filter = cpShapeGetFilter(shape);
    filter.group = static_cast<cpGroup>(static_cast<uint32_t>(group));
    cpShapeSetFilter(shape, filter);
}

int ChipmunkAdapter::getLayers(cpShape* shape)
{
    return static_cast<int>(static_cast<uint32_t>(cpShapeGetFilter(shape).categories));
}

void ChipmunkAdapter::setLayers(cpShape* shape, int layers)
{
    cpShapeFilter filter = cpShapeGetFilter(shape);
    filter.categories = static_cast<cpBitmask>(static_cast<uint32_t>(layers));
    filter.mask = filter.categories;
    cpShapeSetFilter(shape, filter);
}

void ChipmunkAdapter::setElasticity(cpShape* shape, cpFloat elasticity)
{
    shape->e = elasticity;
}

cpVect ChipmunkAdapter::contactPoint(const cpArbiter* arbiter, int i)
{
    return cpvlerp(cpArbiterGetPointA(arbiter, i), cpArbiterGetPointB(arbiter, i), 0.5);
}

ChipmunkAdapter::ShapeKind ChipmunkAdapter::shapeKind(const cpShape* shape)
{
    switch (shape->klass->type)
    {
    case CP_CIRCLE_SHAPE:
        return kShapeCircle;
    case CP_SEGMENT_SHAPE:
        return kShapeSegment;
    default:
        return kShapePolygon;
    }
}

cpFloat ChipmunkAdapter::idleTime(const cpBody* body)
{
    return body->sleeping.idleTime;
}

NS_CC_END
