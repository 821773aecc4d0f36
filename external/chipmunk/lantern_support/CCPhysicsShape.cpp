/*
 * Wraps one Chipmunk shape so that scripts can read and change it, and frees it with the wrapper.
 * Setters get the shape from onBody, which hands it out only while the wrapper still has a body;
 * getters read it directly. Elasticity and friction are checked before that, so a bad value logs
 * one line and goes no further. A counter shared with the world goes up in create and down in the
 * destructor.
 */
#include "external/chipmunk/lantern_support/CCPhysicsShape.h"

#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

bool isSurfaceValue(float v)
{
    // The finite test is what stops positive infinity, which would pass v >= 0. Zero is accepted
    // and there is no upper limit.
    return ChipmunkAdapter::isFinite(v) && v >= 0;
}

}  // namespace

CCPhysicsShape* CCPhysicsShape::create(cpShape* shape, CCPhysicsBody* body, std::shared_ptr<unsigned int> worldShapes)
{
    CCPhysicsShape* wrapper = new CCPhysicsShape(shape);
    wrapper->autorelease();
    wrapper->m_body = body;
    // Shared, because a script may keep the shape longer than the world lives and the destructor
    // still writes to the count.
    wrapper->m_worldShapes = std::move(worldShapes);
    if (wrapper->m_worldShapes)
        ++*wrapper->m_worldShapes;
    return wrapper;
}

CCPhysicsShape::CCPhysicsShape(cpShape* shape) : m_shape(shape)
{
}

CCPhysicsShape::~CCPhysicsShape()
{
    // Done before the early returns below, so a shape left unfreed in a locked space also leaves
    // the count.
    if (m_worldShapes)
        --*m_worldShapes;
    if (!m_shape)
        return;
    cpSpace* space = cpShapeGetSpace(m_shape);
    if (space)
    {
        // The world removes shapes before dropping them; a shape still in a space is only let
        // go of when the space can be changed, otherwise it is kept rather than freed in use.
        if (ChipmunkAdapter::isLocked(space))
        {
            CCLog("CCPhysicsShape: shape %p destroyed while its space is locked, not freed", m_shape);
            return;
        }
        // Must come before the free, or the space would keep a pointer to freed memory.
        cpSpaceRemoveShape(space, m_shape);
    }
    cpShapeFree(m_shape);
}

CCPhysicsBody* CCPhysicsShape::getBody() const { return m_body.get(); }

cpShape* CCPhysicsShape::onBody(const char* setter)
{
    if (m_body)
        return m_shape;
    CCLog("CCPhysicsShape::%s() - the shape has left its body; nothing is set", setter);
    return nullptr;
}

float CCPhysicsShape::getElasticity()
{
    return static_cast<float>(cpShapeGetElasticity(m_shape));
}

void CCPhysicsShape::setElasticity(float elasticity)
{
    if (!isSurfaceValue(elasticity))
    {
        CCLog("CCPhysicsShape::setElasticity() - invalid elasticity %f", elasticity);
        return;
    }
    if (cpShape* shape = onBody("setElasticity"))
        ChipmunkAdapter::setElasticity(shape, elasticity);
}

float CCPhysicsShape::getFriction()
{
    return static_cast<float>(cpShapeGetFriction(m_shape));
}

void CCPhysicsShape::setFriction(float friction)
{
    if (!isSurfaceValue(friction))
    {
        CCLog("CCPhysicsShape::setFriction() - invalid friction %f", friction);
        return;
    }
    if (cpShape* shape = onBody("setFriction"))
        cpShapeSetFriction(shape, friction);
}

bool CCPhysicsShape::isSensor()
{
    return cpShapeGetSensor(m_shape);
}

void CCPhysicsShape::setIsSensor(bool isSensor)
{
    if (cpShape* shape = onBody("setIsSensor"))
        cpShapeSetSensor(shape, isSensor);
}

int CCPhysicsShape::getCollisionType()
{
    return ChipmunkAdapter::fromCollisionType(cpShapeGetCollisionType(m_shape));
}

void CCPhysicsShape::setCollisionType(int type)
{
    // The world installs its listeners through the same conversion, so the int set here is the one
    // to give when adding a listener.
    if (cpShape* shape = onBody("setCollisionType"))
        cpShapeSetCollisionType(shape, ChipmunkAdapter::toCollisionType(type));
}

int CCPhysicsShape::getCollisionGroup()
{
    return ChipmunkAdapter::getGroup(m_shape);
}

void CCPhysicsShape::setCollisionGroup(int group)
{
    if (cpShape* shape = onBody("setCollisionGroup"))
        ChipmunkAdapter::setGroup(shape, group);
}

int CCPhysicsShape::getCollisionLayers()
{
    return ChipmunkAdapter::getLayers(m_shape);
}

void CCPhysicsShape::setCollisionLayers(int layers)
{
    // No range check, unlike friction: any int is a possible mask, 5 for example being bits 0 and
    // 2.
    if (cpShape* shape = onBody("setCollisionLayers"))
        ChipmunkAdapter::setLayers(shape, layers);
}

NS_CC_END
