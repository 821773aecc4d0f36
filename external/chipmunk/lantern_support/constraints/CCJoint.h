#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCJOINT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CONSTRAINTS_CCJOINT_H

#include <chipmunk/chipmunk.h>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCPhysicsBody;
class CCPhysicsVector;
class CCPhysicsWorld;

enum JointType
{
    UNKNOWN = 0,
    PIN_JOINT = 1,
    SLIDE_JOINT = 2,
    PIVOT_JOINT = 3,
    GROOVE_JOINT = 4,
    DAMPED_SPRING = 5,
    DAMPED_ROTARY_SPRING = 6,
    ROTARY_LIMIT = 7,
    RATCHET_JOINT = 8,
    GEAR_JOINT = 9,
    SIMPLE_MOTOR = 10
};

/**
 * Ties two bodies together through one constraint in the world's space. A joint starts with
 * one reference of its own, which breakJoint gives back after both bodies have dropped theirs.
 * Anchors are in the owning body's local coordinates. The constraint is out of the space while
 * either body is dropped from its world after a removal, and back when that body is added
 * again. When the joint dies its constraint leaves the space (at the end of the step when the
 * space is locked) and is freed.
 */
class CCJoint : public CCObject
{
public:
    CCJoint(CCPhysicsWorld* world, CCPhysicsBody* bodyA, CCPhysicsBody* bodyB, JointType type);
    ~CCJoint() override;

    CCPhysicsBody* getBodyA() { return m_bodyA; }
    CCPhysicsBody* getBodyB() { return m_bodyB; }
    virtual cpConstraint* getConstraint() { return m_constraint; }
    virtual JointType getJointType() { return m_type; }
    /** Takes the joint off both bodies, takes its constraint out of the space and gives back
     *  its own reference; a second call does nothing. */
    virtual void breakJoint();
    virtual CCPhysicsVector* getAnchrA() = 0;
    virtual void setAnchrA(CCPhysicsVector* anchor) = 0;
    virtual CCPhysicsVector* getAnchrB() = 0;
    virtual void setAnchrB(CCPhysicsVector* anchor) = 0;

    /** Called by a world that dies first; it has freed the constraint. */
    void worldDestroyed();

protected:
    /** Adds the subclass's new constraint to the world's space and keeps it. */
    void attach(cpConstraint* constraint);
    /** Whether the joint may be built: false when either body already holds the most joints
     *  (an engine assertion reports it). */
    bool isAccepted() const { return m_accepted; }
    cpBody* rigidBodyA();
    cpBody* rigidBodyB();
    /** A new vector of the anchor, (0, 0) once the constraint is gone; its setter is refused
     *  then, with a log line. */
    CCPhysicsVector* anchor(cpVect (*get)(const cpConstraint*));
    void setAnchor(void (*set)(cpConstraint*, cpVect), CCPhysicsVector* anchor, const char* setter);
    /** The constraint for a setter; null, after a log line naming it, once the joint is broken
     *  or its world has ended. */
    cpConstraint* unbroken(const char* setter);

    CCPhysicsWorld* m_world;  // back-pointer: cleared by the world's destructor
    CCPhysicsBody* m_bodyA;  // back-pointer: cleared by breakJoint (at either body's end)
    CCPhysicsBody* m_bodyB;  // back-pointer: cleared by breakJoint (at either body's end)
    cpConstraint* m_constraint = nullptr;
    JointType m_type;

private:
    CCJoint(const CCJoint&) = delete;
    CCJoint& operator=(const CCJoint&) = delete;

    bool m_accepted = true;
    bool m_broken = false;
};

NS_CC_END

#endif
