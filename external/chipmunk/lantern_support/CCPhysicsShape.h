#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSSHAPE_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSSHAPE_H

#include <memory>

#include <chipmunk/chipmunk.h>

#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"

NS_CC_BEGIN

class CCPhysicsBody;

/** Owns one collision shape attached to a body's rigid body, and frees it when destroyed.
 *  Setters refuse values the library cannot take (negative or non-finite elasticity and
 *  friction) with a log line and leave the shape unchanged. Every setter but the
 *  elasticity's wakes the shape's body.
 *
 *  A shape a script keeps may outlive its place on the body: once it has left the body
 *  (removed from it, or the body has ended, whose rigid body the library frees) every setter
 *  is refused with a log line, and the getters read the values it had. */
class CCPhysicsShape : public CCObject
{
public:
    /** A shape on `body` (null: on none, every setter refused). `worldShapes`, when given, is
     *  the count of live shapes of the body's world: one more while this shape lives. */
    static CCPhysicsShape* create(cpShape* shape, CCPhysicsBody* body = nullptr,
                                  std::shared_ptr<unsigned int> worldShapes = nullptr);
    explicit CCPhysicsShape(cpShape* shape);
    ~CCPhysicsShape() override;

    cpShape* getShape() { return m_shape; }
    /** The body the shape is on; null once it has left it. */
    CCPhysicsBody* getBody() const;
    /** Called by the body the shape leaves. */
    void leaveBody() { m_body.reset(); }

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

    /** The shape for a setter, whose library call reads the rigid body; null, after the log
     *  line, once the shape has left its body. */
    cpShape* onBody(const char* setter);

    // Owning.
    cpShape* m_shape;
    // Weak: the body owns its shapes and outlives none of them it holds; it lets go of a shape
    // it removes.
    CCWeakRef<CCPhysicsBody> m_body;
    std::shared_ptr<unsigned int> m_worldShapes;
};

NS_CC_END

#endif
