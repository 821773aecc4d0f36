#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <unordered_set>
#include <vector>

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

/** A shape's box as the next step sees it, with what decides whether it meets another. */
struct PairBox
{
    cpBB bb;
    cpBody* body;
    bool dynamic;
    cpShapeFilter filter;
};

void collectBox(cpShape* shape, void* data)
{
    cpBody* body = cpShapeGetBody(shape);
    const bool moves = cpBodyGetType(body) != CP_BODY_TYPE_STATIC;
    static_cast<std::vector<PairBox>*>(data)->push_back({moves ? cpShapeCacheBB(shape) : cpShapeGetBB(shape), body,
                                                         cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC,
                                                         cpShapeGetFilter(shape)});
}

/** Two shapes the step would test for contact: on two bodies, one dynamic, filters agreeing. */
bool meet(const PairBox& a, const PairBox& b)
{
    if (a.body == b.body || (!a.dynamic && !b.dynamic))
        return false;
    if (a.filter.group != CP_NO_GROUP && a.filter.group == b.filter.group)
        return false;
    return (a.filter.categories & b.filter.mask) && (b.filter.categories & a.filter.mask);
}

/** How many pairs of the boxes overlap along one axis (ends touching included). */
size_t overlapsAlong(const std::vector<PairBox>& boxes, cpFloat cpBB::*low, cpFloat cpBB::*high)
{
    std::vector<cpFloat> lows;
    std::vector<cpFloat> highs;
    lows.reserve(boxes.size());
    highs.reserve(boxes.size());
    for (const PairBox& box : boxes)
    {
        lows.push_back(box.bb.*low);
        highs.push_back(box.bb.*high);
    }
    std::sort(lows.begin(), lows.end());
    std::sort(highs.begin(), highs.end());
    // Pairs that do not overlap: one ends before the other starts.
    size_t apart = 0;
    size_t ended = 0;
    for (cpFloat start : lows)
    {
        while (ended < highs.size() && highs[ended] < start)
            ++ended;
        apart += ended;
    }
    const size_t n = boxes.size();
    return n * (n - 1) / 2 - apart;
}

void countMet(cpShape* other, void* data)
{
    PairCount* c = static_cast<PairCount*>(data);
    cpBody* body = cpShapeGetBody(c->shape);
    cpBody* otherBody = cpShapeGetBody(other);
    if (otherBody != body
        && (cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC || cpBodyGetType(otherBody) == CP_BODY_TYPE_DYNAMIC))
    {
        ++c->count;
    }
}

}  // namespace

size_t ChipmunkAdapter::countTouching(cpSpace* space, cpShape* shape)
{
    PairCount c{space, shape, 0, 0};
    cpSpaceBBQuery(space, cpShapeCacheBB(shape), cpShapeGetFilter(shape), countMet, &c);
    return c.count;
}

size_t ChipmunkAdapter::countTouchingPairs(cpSpace* space, size_t limit)
{
    // Boxes as the step will see them: a moved body's shapes are not yet reindexed (reindexing
    // them would make the library's record of every pair this count is to bound). A sweep
    // along the axis on which fewer boxes overlap; candidates past a multiple of the limit
    // count as past it.
    std::vector<PairBox> boxes;
    cpSpaceEachShape(space, collectBox, &boxes);
    const size_t xOverlaps = overlapsAlong(boxes, &cpBB::l, &cpBB::r);
    const size_t yOverlaps = overlapsAlong(boxes, &cpBB::b, &cpBB::t);
    const bool alongX = xOverlaps <= yOverlaps;
    cpFloat cpBB::*low = alongX ? &cpBB::l : &cpBB::b;
    cpFloat cpBB::*high = alongX ? &cpBB::r : &cpBB::t;
    cpFloat cpBB::*crossLow = alongX ? &cpBB::b : &cpBB::l;
    cpFloat cpBB::*crossHigh = alongX ? &cpBB::t : &cpBB::r;
    // Strips across the sweep, a few boxes high: two boxes are compared only in the strip where
    // both start to overlap across it, so that a field of boxes apart (a grid) costs its
    // neighbours, not its rows. A box across too many strips falls back to one strip for all.
    std::vector<cpFloat> extents;
    extents.reserve(boxes.size());
    cpFloat from = INFINITY;
    cpFloat to = -INFINITY;
    for (const PairBox& box : boxes)
    {
        extents.push_back(box.bb.*crossHigh - box.bb.*crossLow);
        from = std::min(from, box.bb.*crossLow);
        to = std::max(to, box.bb.*crossHigh);
    }
    std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
    const cpFloat span = to - from;
    cpFloat height =
        boxes.empty() ? 1 : std::max(2 * extents[extents.size() / 2], span / static_cast<cpFloat>(boxes.size()));
    if (!(height > 0) || !std::isfinite(span / height))
        height = INFINITY;
    const auto stripOf = [&](cpFloat v) {
        return std::isinf(height) ? size_t(0) : static_cast<size_t>((v - from) / height);
    };
    std::vector<std::vector<size_t>> strips(std::isinf(height) ? 1 : stripOf(to) + 1);
    size_t memberships = 0;
    for (size_t i = 0; i < boxes.size() && memberships <= 8 * boxes.size() + 1024; ++i)
    {
        for (size_t s = stripOf(boxes[i].bb.*crossLow); s <= stripOf(boxes[i].bb.*crossHigh); ++s)
        {
            strips[s].push_back(i);
            ++memberships;
        }
    }
    if (memberships > 8 * boxes.size() + 1024)
    {
        strips.assign(1, std::vector<size_t>());
        for (size_t i = 0; i < boxes.size(); ++i)
            strips[0].push_back(i);
        height = INFINITY;
    }
    const size_t maxCandidates = 32 * limit + 1024;
    size_t count = 0;
    size_t candidates = 0;
    for (size_t s = 0; s < strips.size(); ++s)
    {
        std::vector<size_t>& strip = strips[s];
        std::sort(strip.begin(), strip.end(), [&](size_t a, size_t b) { return boxes[a].bb.*low < boxes[b].bb.*low; });
        for (size_t i = 0; i < strip.size(); ++i)
        {
            const PairBox& a = boxes[strip[i]];
            for (size_t j = i + 1; j < strip.size() && boxes[strip[j]].bb.*low <= a.bb.*high; ++j)
            {
                if (++candidates > maxCandidates)
                    return limit + 1;
                const PairBox& b = boxes[strip[j]];
                if (b.bb.*crossLow <= a.bb.*crossHigh && a.bb.*crossLow <= b.bb.*crossHigh
                    && stripOf(std::max(a.bb.*crossLow, b.bb.*crossLow)) == s && meet(a, b) && ++count > limit)
                    return count;
            }
        }
    }
    return count;
}

bool ChipmunkAdapter::isLocked(cpSpace* space)
{
    return space && cpSpaceIsLocked(space);
}

bool ChipmunkAdapter::isInSpace(cpSpace* space, cpBody* body)
{
    return space && body && cpSpaceContainsBody(space, body);
}

namespace {

/** Removes the targets found in one of the space's lists, lowest place first. The library finds
 *  an object by a scan of its list from the front and fills the gap with the last one. */
template <typename T>
void removeInListOrder(cpSpace* space, cpArray* list, const std::unordered_set<T*>& targets,
                       void (*remove)(cpSpace*, T*))
{
    std::vector<T*> places(reinterpret_cast<T**>(list->arr), reinterpret_cast<T**>(list->arr) + list->num);
    std::set<size_t> waiting;
    for (size_t i = 0; i < places.size(); ++i)
    {
        if (targets.count(places[i]))
            waiting.insert(i);
    }
    while (!waiting.empty())
    {
        const size_t place = *waiting.begin();
        waiting.erase(waiting.begin());
        remove(space, places[place]);
        const size_t last = places.size() - 1;
        if (place != last && waiting.erase(last))
            waiting.insert(place);
        places[place] = places[last];
        places.pop_back();
    }
}

void collectShapeOf(cpShape* shape, void* data)
{
    static_cast<std::vector<cpShape*>*>(data)->push_back(shape);
}

}  // namespace

void ChipmunkAdapter::removeBodies(cpSpace* space, const std::vector<cpBody*>& bodies)
{
    // Removal wakes a sleeping body, whose group then joins the list of moving bodies: woken
    // first, the lists stay as read below.
    std::unordered_set<cpBody*> targets;
    for (cpBody* body : bodies)
    {
        if (body && body != cpSpaceGetStaticBody(space) && isInSpace(space, body) && targets.insert(body).second)
            cpBodyActivate(body);
    }
    for (cpArray* list : {space->dynamicBodies, space->staticBodies})
        removeInListOrder(space, list, targets, cpSpaceRemoveBody);
    // Any the lists did not show (the order above is only the cheap one).
    for (cpBody* body : targets)
    {
        if (cpSpaceContainsBody(space, body))
            cpSpaceRemoveBody(space, body);
    }
}

void ChipmunkAdapter::removeConstraints(cpSpace* space, const std::vector<cpConstraint*>& constraints)
{
    std::unordered_set<cpConstraint*> targets;
    for (cpConstraint* constraint : constraints)
    {
        if (constraint && cpSpaceContainsConstraint(space, constraint))
            targets.insert(constraint);
    }
    removeInListOrder(space, space->constraints, targets, cpSpaceRemoveConstraint);
}

bool ChipmunkAdapter::holdsOnly(cpSpace* space, size_t shapes)
{
    return space->dynamicBodies->num == 0 && space->staticBodies->num == 0 && space->sleepingComponents->num == 0
           && space->constraints->num == 0
           && static_cast<size_t>(cpSpatialIndexCount(space->dynamicShapes) + cpSpatialIndexCount(space->staticShapes))
                  == shapes;
}

void ChipmunkAdapter::reportSeparations(cpSpace* space, const std::vector<cpShape*>& shapes)
{
    // A space never stepped has no contact; otherwise every contact of the last step is older
    // than this step, which reports the pairs it finds apart.
    const cpFloat dt = cpSpaceGetCurrentTimeStep(space);
    if (!(dt > 0))
        return;
    std::vector<cpShapeFilter> filters;
    filters.reserve(shapes.size());
    for (cpShape* shape : shapes)
    {
        filters.push_back(cpShapeGetFilter(shape));
        cpShapeSetFilter(shape, CP_SHAPE_FILTER_NONE);
    }
    cpSpaceStep(space, dt);
    // A handler may have set a filter of its own meanwhile: that one stays.
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const cpShapeFilter now = cpShapeGetFilter(shapes[i]);
        if (now.group == CP_SHAPE_FILTER_NONE.group && now.categories == CP_SHAPE_FILTER_NONE.categories
            && now.mask == CP_SHAPE_FILTER_NONE.mask)
            cpShapeSetFilter(shapes[i], filters[i]);
    }
}

void ChipmunkAdapter::renewSpace(cpSpace* space)
{
    // Each shape forgets the space, as its removal would leave it, but without the removal's
    // filter of the cached contacts; the contacts go with the space's internals, so the bodies
    // forget theirs too.
    std::vector<cpShape*> shapes;
    cpSpaceEachShape(space, collectShapeOf, &shapes);
    for (cpShape* shape : shapes)
    {
        cpBody* body = shape->body;
        body->shapeList = nullptr;
        body->arbiterList = nullptr;
        shape->space = nullptr;
        shape->next = shape->prev = nullptr;
        shape->hashid = 0;
    }
    cpBody* staticBody = cpSpaceGetStaticBody(space);
    const cpVect staticPosition = cpBodyGetPosition(staticBody);
    const cpFloat staticAngle = cpBodyGetAngle(staticBody);
    const int iterations = cpSpaceGetIterations(space);
    const cpVect gravity = cpSpaceGetGravity(space);
    const cpFloat damping = cpSpaceGetDamping(space);
    const cpFloat idleSpeed = cpSpaceGetIdleSpeedThreshold(space);
    const cpFloat sleepTime = cpSpaceGetSleepTimeThreshold(space);
    const cpFloat slop = cpSpaceGetCollisionSlop(space);
    const cpFloat bias = cpSpaceGetCollisionBias(space);
    const cpTimestamp persistence = cpSpaceGetCollisionPersistence(space);
    const cpDataPointer userData = cpSpaceGetUserData(space);

    cpSpaceDestroy(space);
    // As cpSpaceAlloc hands it over.
    memset(static_cast<void*>(space), 0, sizeof(cpSpace));
    cpSpaceInit(space);

    cpSpaceSetIterations(space, iterations);
    cpSpaceSetGravity(space, gravity);
    cpSpaceSetDamping(space, damping);
    cpSpaceSetIdleSpeedThreshold(space, idleSpeed);
    cpSpaceSetSleepTimeThreshold(space, sleepTime);
    cpSpaceSetCollisionSlop(space, slop);
    cpSpaceSetCollisionBias(space, bias);
    cpSpaceSetCollisionPersistence(space, persistence);
    cpSpaceSetUserData(space, userData);
    cpBodySetPosition(staticBody, staticPosition);
    cpBodySetAngle(staticBody, staticAngle);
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
