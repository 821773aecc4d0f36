#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSBODY_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSBODY_H

#include <map>
#include <string>

#include <chipmunk/chipmunk.h>
#include <lua.hpp>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "external/chipmunk/lantern_support/ChipmunkAdapter.h"
#include "external/chipmunk/lantern_support/constraints/CCJoint.h"

NS_CC_BEGIN

class CCArray;
class CCDampedSpringJoint;
class CCNode;
class CCPointArray;
class CCPhysicsShape;
class CCPhysicsVector;
class CCPhysicsVectorArray;
class CCPhysicsWorld;
class CCPinJoint;
class CCPivotJoint;
class CCSlideJoint;

/**
 * One rigid body with its shapes and the joints that involve it, optionally bound to a node
 * that the world moves to the body after every step.
 *
 * The shapes are in the world's space while the world holds the body (from addBody to the step
 * after its removal), whoever else holds it: a body made and not added, or removed, collides
 * with nothing. A joint is in the space unless one of its bodies was removed; a body added
 * again brings its shapes and joints back.
 *
 * Angles are radians and rotations degrees, both clockwise like a node's rotation (the
 * library's own angles run counter-clockwise). A force set or applied stays until
 * resetForces. Values the library cannot take (non-finite numbers, a mass or moment that is
 * not positive, masses of bodies that are not dynamic) are refused with a log line and leave
 * the body unchanged.
 */
class CCPhysicsBody : public CCObject
{
public:
    static const int MAX_JOINT = 1024;

    /** Null, with a log line, unless mass and moment are finite and positive. */
    static CCPhysicsBody* create(CCPhysicsWorld* world, float mass, float moment);
    static CCPhysicsBody* createStaticBody(CCPhysicsWorld* world);
    /** A body over the space's own static body, which stays the space's. */
    static CCPhysicsBody* defaultStaticBody(CCPhysicsWorld* world);

    explicit CCPhysicsBody(CCPhysicsWorld* world);
    ~CCPhysicsBody() override;
    bool initWithBody(float mass, float moment);
    bool initWithStaticBody();
    bool initWithDefaultStaticBody();

    cpBody* getBody() { return m_body; }
    /** The world the body was made for; null once that world is gone. */
    CCPhysicsWorld* getWorld() { return m_world; }
    const char* getName() const { return m_name.c_str(); }
    void setName(const char* name) { m_name = name ? name : ""; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void bind(CCNode* node);
    void unbind();
    CCNode* getNode() { return m_node; }
    float dist(CCPhysicsBody* other);

    bool isSleeping();
    /** Puts the body to sleep now unless the space is locked, and keeps asking at the end of
     *  every step while it is bound. A body the library cannot put to sleep (one that is not
     *  dynamic or not in the space, or a space without a sleep time threshold) stays awake,
     *  with a log line. */
    void sleep();
    void activate();

    float getMass();
    void setMass(float mass);
    float getInertia();
    void setInertia(float inertia);
    void getVelocity(float* x, float* y);
    void setVelocity(const CCPoint& velocity);
    void setVelocity(CCPhysicsVector* velocity);
    void setVelocity(float x, float y);
    float getVelocityLimit();
    void setVelocityLimit(float limit);
    float getAngleVelocity();
    void setAngleVelocity(float velocity);
    float getAngleVelocityLimit();
    void setAngleVelocityLimit(float limit);
    void getForce(float* x, float* y);
    void setForce(const CCPoint& force);
    void setForce(CCPhysicsVector* force);
    void setForce(float x, float y);
    float getTorque();
    void setTorque(float torque);
    void resetForces();
    void applyForce(float forceX, float forceY, float offsetX, float offsetY);
    void applyForce(const CCPoint& force, float offsetX, float offsetY);
    void applyForce(CCPhysicsVector* force, float offsetX, float offsetY);
    void applyImpulse(float impulseX, float impulseY, float offsetX, float offsetY);
    void applyImpulse(const CCPoint& impulse, float offsetX, float offsetY);
    void applyImpulse(CCPhysicsVector* impulse, float offsetX, float offsetY);

    CCPoint getPosition();
    void getPosition(float* x, float* y);
    float getPositionX();
    float getPositionY();
    void setPosition(const CCPoint& position);
    void setPosition(float x, float y);
    void setPositionX(float x);
    void setPositionY(float y);
    float getAngle();
    void setAngle(float angle);
    float getRotation();
    void setRotation(float degrees);

    /** The largest over the shapes, -99999 without shapes. */
    float getElasticity();
    void setElasticity(float elasticity);
    float getFriction();
    void setFriction(float friction);
    bool isSensor();
    void setIsSensor(bool isSensor);
    /** The first shape's value, 0 without shapes. */
    int getCollisionType();
    void setCollisionType(int type);
    int getCollisionGroup();
    void setCollisionGroup(int group);
    int getCollisionLayers();
    void setCollisionLayers(int layers);

    /** Takes ownership of the shape; null for a null shape. */
    CCPhysicsShape* addShape(cpShape* shape);
    /** The shape operations give null, with a log line, for geometry the library cannot take:
     *  non-finite numbers, a negative radius, or a polygon that is not convex and clockwise. */
    CCPhysicsShape* addCircleShape(float radius, float offsetX, float offsetY);
    CCPhysicsShape* addSegmentShape(const CCPoint& from, const CCPoint& to, float radius);
    CCPhysicsShape* addBoxShape(float width, float height, float offsetX, float offsetY);
    CCPhysicsShape* addPolygonShape(int numVertexes, cpVect* vertexes, float offsetX, float offsetY);
    CCPhysicsShape* addPolygonShape(CCPointArray* vertexes, float offsetX, float offsetY);
    CCPhysicsShape* addPolygonShape(int luaTableIndex, float offsetX, float offsetY, lua_State* L = nullptr);
    void removeShapeAtIndex(unsigned int index);
    void removeShape(CCPhysicsShape* shape);
    void removeAllShape();
    CCArray* getShapes() { return m_shapes; }

    /** The joint operations give null when the joint is refused: an engine assertion for a
     *  null body, the body itself and a full joint list, a log line for bodies of different
     *  or gone worlds, non-finite parameters and joints asked for while the space is locked. */
    CCPinJoint* pinJoint(CCPhysicsBody* other);
    CCPinJoint* pinJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB);
    CCSlideJoint* slideJoint(CCPhysicsBody* other, double min, double max);
    CCSlideJoint* slideJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB, double min,
                             double max);
    CCPivotJoint* pivotJoint(CCPhysicsBody* other);
    CCPivotJoint* pivotJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB);
    CCPivotJoint* pivotJoint(CCPhysicsBody* other, CCPhysicsVector* pivot);
    CCDampedSpringJoint* dampedSpringJoint(CCPhysicsBody* other, double restLength, double stiffness,
                                           double damping);
    CCDampedSpringJoint* dampedSpringJoint(CCPhysicsBody* other, CCPhysicsVector* anchorA, CCPhysicsVector* anchorB,
                                           double restLength, double stiffness, double damping);
    void addJoint(CCJoint* joint);
    /** Whether the body holds fewer than MAX_JOINT joints; an engine assertion reports a full
     *  one. */
    static bool hasRoomForJoint(CCPhysicsBody* body);
    void removeJoint(CCJoint* joint);
    void breakAllJoints();
    void breakJointByType(JointType type);
    CCArray* getJointsWith(CCPhysicsBody* other);
    /** The checks every joint operation makes first; false after reporting the failure. */
    bool checkJointWith(CCPhysicsBody* other, JointType type);
    CCArray* getJoints() { return m_joints; }

    void removeSelf(bool unbindNode = true);

    /** Called by the world after every step: moves the bound node and applies the requested
     *  sleep state. */
    void update(float dt) override;

    /** Called by the world that dies before the body: the body then makes no world calls. */
    void worldDestroyed();

    /** Whether the body's shapes are in its world's space: from its addBody on, until the step
     *  that drops it after its removal (and again from its next addBody). */
    bool isInSpace() const { return m_place == kInSpace; }
    /** Whether the world has dropped the body after its removal, and it has not been added
     *  again: its joints are out of the space too. */
    bool isDropped() const { return m_place == kDropped; }

private:
    CCPhysicsBody(const CCPhysicsBody&) = delete;
    CCPhysicsBody& operator=(const CCPhysicsBody&) = delete;

    bool isDynamic();
    bool canMakeJoint(CCPhysicsBody* other, const cpVect* anchors, int anchorCount, const double* params,
                      int paramCount);
    template <typename Joint, typename... Args>
    Joint* makeJoint(CCPhysicsBody* other, const cpVect* anchors, int anchorCount, const double* params,
                     int paramCount, Args... args);
    CCPhysicsShape* addCheckedShape(cpShape* shape);
    CCPhysicsShape* addPolygonShape(CCPhysicsVectorArray* vertexes, float offsetX, float offsetY);
    void breakJoints(bool all, JointType type);
    bool trySleep();
    void wakeForForce();

    CCPhysicsWorld* m_world;  // back-pointer: cleared by the world's destructor
    cpSpace* m_space;
    cpBody* m_body = nullptr;
    CCOwned<CCArray> m_shapes{this};
    CCOwned<CCArray> m_joints{this};
    CCOwned<CCNode> m_node{this};
    int m_tag = 0;
    std::string m_name;
    int m_sleepRequest = 0;
    bool m_ownsBody = true;
    // The body's place in each list of its world (CCPhysicsBodyList::Role).
    unsigned int m_listPlaces[2] = {~0u, ~0u};
    // Its entry in the world's body map while it is listed.
    std::map<cpBody*, CCPhysicsBody*>::iterator m_bodyMapEntry;
    friend class CCPhysicsBodyList;
    friend class CCPhysicsWorld;
    bool m_sleepRefusalLogged = false;
    // Where the body's shapes and joints are; set by the world.
    enum Place
    {
        kNotAdded,
        kInSpace,
        kDropped
    } m_place = kNotAdded;
    ChipmunkAdapter::BodyMotion m_motion;
};

NS_CC_END

#endif
