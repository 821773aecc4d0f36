#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CHIPMUNKADAPTER_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CHIPMUNKADAPTER_H

#include <cstddef>

#include <vector>

#include <chipmunk/chipmunk.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/*
 * The physics classes were written against the Chipmunk 6 API; the library linked is Chipmunk
 * 7.0.3, built with its debug checks on, so every failed library assertion ends the process.
 * This adapter is the one place where the two differ. What it keeps, and how:
 *
 * - Forces persist. Chipmunk 7 clears a body's force and torque after every step; Chipmunk 6
 *   kept them until they were reset. Each dynamic body keeps its own accumulated force and
 *   torque (BodyMotion) and a velocity callback hands them to the integrator on every step.
 * - Velocity limits. Chipmunk 7 has none; the same callback clamps the linear and angular
 *   velocity after integration, as Chipmunk 6 did. Unlimited is INFINITY.
 * - Groups and layers become a shape filter: group g is the filter group (0 is no group),
 *   layers L are both the categories and the mask, so two shapes collide when their layer
 *   masks share a bit, as before. The default filter reads back as layers -1.
 * - Collision types travel through uint32_t both ways, so -1 stays -1 and never meets the
 *   library's wildcard type.
 * - Polygons. Chipmunk 7 has no polygon validation and silently builds the convex hull of any
 *   vertex list; isValidPolygon is the old test (at least 3 finite vertices, every turn
 *   clockwise or straight) plus a refusal of lists that enclose no area.
 * - Setting a shape's elasticity leaves a sleeping body asleep (the library's setter wakes it).
 * - Static and rogue bodies. Chipmunk 7 has body types and gives the space's own static body a
 *   space; "rogue" here means "not contained in the space", and the space's static body is
 *   never removed from its space nor freed.
 * - Collision handlers cannot be removed in Chipmunk 7 and (a, b) and (b, a) are one handler.
 *   The world installs one handler per unordered pair whose data is the world itself, and the
 *   callbacks look up the live listener of the pair on every call.
 * - The arbiter gives one normal for all contacts and two points per contact; contactPoint is
 *   their midpoint. The arbiter's "elasticity" is its restitution.
 * - Everything the library asserts on (non-finite numbers, negative friction or elasticity,
 *   mass or moment not positive, sleeping without a sleep time threshold, changes to a locked
 *   space) is checked by the physics classes before the library sees it.
 * - Clearing a world. The library's removal of a shape filters the space's whole table of cached
 *   contacts, and the table never shrinks: removing every shape of a dense space one by one costs
 *   the product of shapes and contacts. When nothing else is left in the space, its shapes are
 *   let go of all at once instead (renewSpace): each forgets the space, the space's internals are
 *   made anew in place (the same address, its settings and its static body's place kept). The
 *   separations that removal would report are reported first by one step in which the shapes
 *   meet nothing (reportSeparations).
 * - A step that diverges (a stiff or negatively damped spring, a huge impulse) would hand the
 *   library's integrators a body whose state is not finite, and its check ends the process.
 *   Before each integration of a dynamic body, and after each step, a state past kMaxMagnitude
 *   or not finite stops the body where it last was (logged once per body); the world goes on.
 */
class ChipmunkAdapter
{
public:
    /** What a dynamic body keeps between steps, beside the library's state. */
    struct BodyMotion
    {
        cpVect force = cpvzero;
        cpFloat torque = 0;
        cpFloat velocityLimit = INFINITY;
        cpFloat angularVelocityLimit = INFINITY;
        /** Where the body was after its last sound step. */
        cpVect lastPosition = cpvzero;
        cpFloat lastAngle = 0;
        bool divergenceLogged = false;
    };

    /** The largest position, velocity, force or angle component (and its angular kin) a body's
     *  step accepts; far beyond any scene, and small enough that floats and squares hold it. */
    static constexpr cpFloat kMaxMagnitude = 1e30;

    /** Makes the body integrate with the motion's persistent force and its velocity limits,
     *  and stop where it was when its step diverges. The motion must outlive the body's stay
     *  in a space, or be detached first. */
    static void attachMotion(cpBody* body, BodyMotion* motion);
    static void detachMotion(cpBody* body);
    /** After a step: stops an attached body whose state the step's solver left unsound, so
     *  that no script reads it and no library setter checks it. */
    static void settle(cpBody* body);

    static bool isFinite(double v);
    static bool isFinite(const cpVect& v) { return isFinite(v.x) && isFinite(v.y); }

    /** At least 3 finite vertices, every three consecutive ones (cyclically) turning clockwise
     *  or running straight, and not all of them on one line. */
    static bool isValidPolygon(int count, const cpVect* verts);

    /** Whether the space is inside a step or a callback: any change to it must wait. */
    static bool isLocked(cpSpace* space);
    /** Whether the body is one the space simulates (false for static bodies never added). */
    static bool isInSpace(cpSpace* space, cpBody* body);
    /** Removes each of the bodies that is in the unlocked space (the space's own static body
     *  stays). The library finds a body by a scan of its list of bodies from the front, and
     *  fills the gap with the last: the bodies go lowest place first, so that removing every
     *  body, or the oldest ones, costs each removal a scan of a few places, not of the list. */
    static void removeBodies(cpSpace* space, const std::vector<cpBody*>& bodies);
    /** Removes each of the constraints that is in the unlocked space, in the same cheap order. */
    static void removeConstraints(cpSpace* space, const std::vector<cpConstraint*>& constraints);

    /** Whether the space holds no body, no constraint and `shapes` shapes. */
    static bool holdsOnly(cpSpace* space, size_t shapes);
    /** Calls the separate handlers of every pair of the shapes that touched at the last step, as
     *  their removal would: one step of the last step's length in which they meet nothing. The
     *  space is unlocked and holds no body, no constraint and no other shape. */
    static void reportSeparations(cpSpace* space, const std::vector<cpShape*>& shapes);
    /** Lets go of every shape in the unlocked space, which holds no body and no constraint, and
     *  makes the space anew at its address: settings, user data and the static body's position
     *  and angle kept, no collision handler, no contact. Each shape is then in no space, ready to
     *  be added again. */
    static void renewSpace(cpSpace* space);

    /** The pairs of shapes in the space that a step would test for contact: their boxes touch,
     *  they are on two bodies, one of them dynamic, and their filters let them meet. Counted
     *  up to limit + 1 (the count stops there), each dynamic shape's box read anew. */
    static size_t countTouchingPairs(cpSpace* space, size_t limit);
    /** The shapes in the space that a shape not yet in it would make such pairs with. */
    static size_t countTouching(cpSpace* space, cpShape* shape);

    static cpCollisionType toCollisionType(int type);
    static int fromCollisionType(cpCollisionType type);

    static int getGroup(cpShape* shape);
    static void setGroup(cpShape* shape, int group);
    static int getLayers(cpShape* shape);
    static void setLayers(cpShape* shape, int layers);
    /** Writes the elasticity without waking the shape's body. */
    static void setElasticity(cpShape* shape, cpFloat elasticity);

    /** The contact point i: the midpoint of the points on the two surfaces. */
    static cpVect contactPoint(const cpArbiter* arbiter, int i);

    enum ShapeKind
    {
        kShapeCircle,
        kShapeSegment,
        kShapePolygon
    };
    static ShapeKind shapeKind(const cpShape* shape);
    /** How long the body has been idle, in seconds. */
    static cpFloat idleTime(const cpBody* body);
};

NS_CC_END

#endif
