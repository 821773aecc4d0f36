#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"

#include <cmath>
#include <cstdint>

#include <chipmunk/chipmunk_structs.h>

NS_CC_BEGIN

namespace {

void integrateWithMotion(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt)
{
    const ChipmunkAdapter::BodyMotion* motion = static_cast<const ChipmunkAdapter::BodyMotion*>(body->userData);
    if (!motion)
    {
        cpBodyUpdateVelocity(body, gravity, damping, dt);
        return;
    }
    // Written to the fields: the library's setters would wake the body and keep it from idling.
    body->f = cpvadd(body->f, motion->force);
    body->t += motion->torque;
    cpBodyUpdateVelocity(body, gravity, damping, dt);
    if (motion->velocityLimit < INFINITY)
        body->v = cpvclamp(body->v, motion->velocityLimit);
    if (motion->angularVelocityLimit < INFINITY)
        body->w = cpfclamp(body->w, -motion->angularVelocityLimit, motion->angularVelocityLimit);
}

}  // namespace

void ChipmunkAdapter::attachMotion(cpBody* body, BodyMotion* motion)
{
    cpBodySetUserData(body, motion);
    cpBodySetVelocityUpdateFunc(body, integrateWithMotion);
}

void ChipmunkAdapter::detachMotion(cpBody* body)
{
    cpBodySetUserData(body, nullptr);
    cpBodySetVelocityUpdateFunc(body, cpBodyUpdateVelocity);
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
