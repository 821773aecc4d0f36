#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSSHAPE_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSSHAPE_H

#include <chipmunk/chipmunk.h>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** Owns one collision shape attached to a body's rigid body, and frees it when destroyed.
 *  Setters refuse values the library cannot take (negative or non-finite elasticity and
 *  friction) with a log line and leave the shape unchanged. Every setter but the
 *  elasticity's wakes the shape's body. */
class CCPhysicsShape : public CCObject
{
public:
    static CCPhysicsShape* create(cpShape* shape);
    explicit CCPhysicsShape(cpShape* shape);
    ~CCPhysicsShape() override;

    cpShape* getShape() { return m_shape; }

    float getElasticity();
    void setElasticity(float elasticity);
    float getFriction();
    void setFriction(float friction);
    bool isSensor();
    void setIsSensor(bool isSensor);
    int getCollisionType();
    void setCollisionType(int type);
    int getCollisionGroup();
    void setCollisionGroup(int group);
    /** A bit mask; shapes collide when their masks share a bit. All bits (-1) by default. */
    int getCollisionLayers();
    void setCollisionLayers(int layers);

private:
    CCPhysicsShape(const CCPhysicsShape&) = delete;
    CCPhysicsShape& operator=(const CCPhysicsShape&) = delete;

    cpShape* m_shape;
};

NS_CC_END

#endif
