/*
 * Shows a physics space on screen by turning its shapes and joints into draw node geometry. On
 * every draw the space hands each shape and constraint to a static callback, which casts the user
 * pointer back to the node and calls the member that appends dots, segments and polygons; the base
 * class then renders them. The node and the world that made it point at each other without owning,
 * and whichever dies first tells the other to forget it.
 */
#include "external/chipmunk/lantern_support/CCPhysicsDebugNode.h"

#include <algorithm>
#include <vector>

#include "cocoa/ccCreateIfInit.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"

NS_CC_BEGIN

namespace {

const ccColor4F kRestingColor = {0.5f, 0.5f, 0.5f, 0.5f};
const ccColor4F kIdleColor = {0.33f, 0.33f, 0.33f, 0.5f};
const ccColor4F kActiveColor = {1.0f, 0.0f, 0.0f, 0.5f};
const ccColor4F kJointColor = {0.0f, 1.0f, 0.0f, 0.5f};

CCPoint pointOf(cpVect v)
{
    return CCPoint(static_cast<float>(v.x), static_cast<float>(v.y));
}

ccColor4F colorOf(cpSpace* space, cpBody* body)
{
    // The world does not add static bodies to the space, so a body outside the space counts as
    // resting too. Sleep is tested before the idle time below, or a sleeping body could get the
    // idle colour.
    if (!ChipmunkAdapter::isInSpace(space, body) || cpBodyGetType(body) == CP_BODY_TYPE_STATIC ||
        cpBodyIsSleeping(body))
        return kRestingColor;
    // Chipmunk's default threshold is infinity, so this colour appears only once a finite
    // threshold is set on the space.
    if (ChipmunkAdapter::idleTime(body) > cpSpaceGetSleepTimeThreshold(space))
        return kIdleColor;
    return kActiveColor;
}

}  // namespace

CCPhysicsDebugNode* CCPhysicsDebugNode::create(cpSpace* space)
{
    return ccCreateIfInit<CCPhysicsDebugNode>([space](CCPhysicsDebugNode* node) {
        if (!node->init())
            return false;
        // Borrowed. Without a later setWorld the node is not told when the space ends, so its
        // maker must keep the space alive.
        node->m_space = space;
        return true;
    });
}

CCPhysicsDebugNode::~CCPhysicsDebugNode()
{
    if (m_world)
        m_world->debugNodeDestroyed(this);
}

void CCPhysicsDebugNode::worldDestroyed()
{
    m_world = nullptr;
    m_space = nullptr;
}

void CCPhysicsDebugNode::draw()
{
    if (!m_space)
        return;
    // Chipmunk locks the space while it iterates, so the callbacks may only read it.
    cpSpaceEachShape(m_space, drawShapeOf, this);
    cpSpaceEachConstraint(m_space, drawConstraintOf, this);
    CCDrawNode::draw();
    // Without this, each draw would add its geometry to that of the draws before.
    clear();
}

void CCPhysicsDebugNode::drawShapeOf(cpShape* shape, void* node)
{
    static_cast<CCPhysicsDebugNode*>(node)->drawShape(shape);
}

void CCPhysicsDebugNode::drawConstraintOf(cpConstraint* constraint, void* node)
{
    static_cast<CCPhysicsDebugNode*>(node)->drawConstraint(constraint);
}

void CCPhysicsDebugNode::drawShape(cpShape* shape)
{
    cpBody* body = cpShapeGetBody(shape);
    const ccColor4F color = colorOf(m_space, body);
    switch (ChipmunkAdapter::shapeKind(shape))
    {
    case ChipmunkAdapter::kShapeCircle: {
        const cpVect center = cpBodyLocalToWorld(body, cpCircleShapeGetOffset(shape));
        const cpFloat radius = cpCircleShapeGetRadius(shape);
        // The minimum of 1 is for the dot alone. The line below keeps the true radius and shows
        // the body's angle: with radius 10 and rotation (0, 1) it ends 10 above the centre.
        drawDot(pointOf(center), static_cast<float>(std::max(radius, 1.0)), color);
        drawSegment(pointOf(center), pointOf(cpvadd(center, cpvmult(cpBodyGetRotation(body), radius))), 1.0f,
                    color);
        break;
    }
    case ChipmunkAdapter::kShapeSegment:
        // A segment of radius 0 is drawn with radius 2, so that it stays visible.
        drawSegment(pointOf(cpBodyLocalToWorld(body, cpSegmentShapeGetA(shape))),
                    pointOf(cpBodyLocalToWorld(body, cpSegmentShapeGetB(shape))),
                    static_cast<float>(std::max(cpSegmentShapeGetRadius(shape), 2.0)), color);
        break;
    case ChipmunkAdapter::kShapePolygon: {
        const int count = cpPolyShapeGetCount(shape);
        std::vector<CCPoint> verts(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            verts[static_cast<size_t>(i)] = pointOf(cpBodyLocalToWorld(body, cpPolyShapeGetVert(shape, i)));
        ccColor4F border = color;
        // Half way between the fill's alpha and opaque: 0.5 gives 0.75.
        border.a = color.a * 0.5f + 0.5f;
        drawPolygon(verts.data(), static_cast<unsigned int>(count), color, 1.0f, border);
        break;
    }
    }
}

void CCPhysicsDebugNode::drawConstraint(cpConstraint* constraint)
{
    cpBody* a = cpConstraintGetBodyA(constraint);
    cpBody* b = cpConstraintGetBodyB(constraint);
    // Anchors are local to their own body, so each goes through the transform of that body. A
    // constraint that matches no branch is not drawn.
    if (cpConstraintIsPinJoint(constraint) || cpConstraintIsSlideJoint(constraint))
    {
        const bool pin = cpConstraintIsPinJoint(constraint);
        const CCPoint pa = pointOf(cpBodyLocalToWorld(
            a, pin ? cpPinJointGetAnchorA(constraint) : cpSlideJointGetAnchorA(constraint)));
        const CCPoint pb = pointOf(cpBodyLocalToWorld(
            b, pin ? cpPinJointGetAnchorB(constraint) : cpSlideJointGetAnchorB(constraint)));
        drawDot(pa, 3.0f, kJointColor);
        drawDot(pb, 3.0f, kJointColor);
        drawSegment(pa, pb, 1.0f, kJointColor);
    }
    else if (cpConstraintIsPivotJoint(constraint))
    {
        drawDot(pointOf(cpBodyLocalToWorld(a, cpPivotJointGetAnchorA(constraint))), 3.0f, kJointColor);
        drawDot(pointOf(cpBodyLocalToWorld(b, cpPivotJointGetAnchorB(constraint))), 3.0f, kJointColor);
    }
    else if (cpConstraintIsGrooveJoint(constraint))
    {
        drawDot(pointOf(cpBodyLocalToWorld(b, cpGrooveJointGetAnchorB(constraint))), 3.0f, kJointColor);
        // The groove lies on body A, while the anchor that slides along it belongs to body B.
        drawSegment(pointOf(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveA(constraint))),
                    pointOf(cpBodyLocalToWorld(a, cpGrooveJointGetGrooveB(constraint))), 1.0f, kJointColor);
    }
}

NS_CC_END
