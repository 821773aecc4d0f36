#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSCOLLISIONEVENT_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSCOLLISIONEVENT_H

#include <chipmunk/chipmunk.h>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCOwnedObjects;
class CCPhysicsBody;
class CCPhysicsWorld;

/** The script's view of one colliding pair during one collision callback. Body 1 carries the
 *  shape of the listener's first collision type. Once the callback has returned the event
 *  forgets its arbiter: its readings are then 0, false or (0, 0), its writes do nothing, and
 *  its two bodies stay as they were found. */
class CCPhysicsCollisionEvent : public CCObject
{
public:
    /** swapped: the arbiter's order is the reverse of the listener's type order. */
    static CCPhysicsCollisionEvent* create(CCPhysicsWorld* world, cpArbiter* arbiter, bool swapped = false);
    CCPhysicsCollisionEvent(cpArbiter* arbiter, bool swapped);
    ~CCPhysicsCollisionEvent() override;
    bool initWithWorld(CCPhysicsWorld* world);

    CCPhysicsWorld* getWorld();
    CCPhysicsBody* getBody1();
    CCPhysicsBody* getBody2();

    bool isFirstContact();
    float getElasticity();
    void setElasticity(float elasticity);
    float getFriction();
    void setFriction(float friction);
    CCPoint getSurfaceVelocities();
    void getSurfaceVelocities(float* x, float* y);
    void setSurfaceVelocities(float x, float y);
    void setSurfaceVelocities(CCPoint velocity);
    int getCount();
    /** Contact i's normal, point and depth; (0, 0) or 0 for an index not below getCount(). */
    CCPoint getNormal(int i);
    void getNormal(int i, float* x, float* y);
    CCPoint getPoint(int i);
    void getPoint(int i, float* x, float* y);
    float getDepth(int i);
    void* getUserData();
    void setUserData(void* userData);

    /** Ends the event's use of its arbiter; called when its callback returns. */
    void forgetArbiter();

    /** The bodies an event keeps once its callback has returned. Listed by hand, not CCOwned
     *  members: they are kept at every callback's end, and the walk CCOwned asks for would
     *  double a listener's cost where nothing but the pool holds the event. */
    static void listOwned(CCPhysicsCollisionEvent* event, CCOwnedObjects& owned);

private:
    CCPhysicsCollisionEvent(const CCPhysicsCollisionEvent&) = delete;
    CCPhysicsCollisionEvent& operator=(const CCPhysicsCollisionEvent&) = delete;

    bool isContact(int i);
    CCPhysicsBody* bodyOf(cpBody* body, CCPhysicsBody* kept);

    CCPhysicsWorld* m_world = nullptr;  // back-pointer: cleared by forgetArbiter at the step's end
    cpArbiter* m_arbiter;
    cpBody* m_body1 = nullptr;
    cpBody* m_body2 = nullptr;
    bool m_swapped;
    // The bodies found when the arbiter was forgotten, retained.
    CCPhysicsBody* m_kept1 = nullptr;  // owning
    CCPhysicsBody* m_kept2 = nullptr;  // owning
};

NS_CC_END

#endif
