#ifndef LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSVECTOR_H
#define LANTERN_EXTERNAL_CHIPMUNK_LANTERN_SUPPORT_CCPHYSICSVECTOR_H

#include <chipmunk/chipmunk.h>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/** A reference-counted 2-D vector of doubles with the library's vector arithmetic. Float
 *  arguments are widened, float results narrowed. Angles are counter-clockwise radians, and
 *  rotations clockwise degrees as nodes use them. */
class CCPhysicsVector : public CCObject
{
public:
    static CCPhysicsVector* create(float x, float y);
    static CCPhysicsVector* create(cpVect v);
    static CCPhysicsVector* create(CCPoint p);
    /** (cos r, sin r). */
    static CCPhysicsVector* createForAngle(float radians);
    /** The unit vector of a clockwise rotation in degrees. */
    static CCPhysicsVector* createForRotation(float degrees);

    explicit CCPhysicsVector(cpVect v) : m_vector(v) {}

    cpVect getVector() const { return m_vector; }
    void getValue(float* x, float* y) const;

    bool equal(CCPhysicsVector* other) const;
    bool equal(float x, float y) const;

    // In place.
    void add(CCPhysicsVector* other);
    void add(float x, float y);
    void sub(CCPhysicsVector* other);
    void sub(float x, float y);
    void negate();
    void multi(float s);
    /** Complex multiplication: (x·rx − y·ry, x·ry + y·rx). */
    void rotate(CCPhysicsVector* r);
    void rotate(float rx, float ry);

    float dot(CCPhysicsVector* other) const;
    float dot(float x, float y) const;
    float cross(CCPhysicsVector* other) const;
    float cross(float x, float y) const;
    /** New vectors: (−y, x) and (y, −x). */
    CCPhysicsVector* perp() const;
    CCPhysicsVector* rperp() const;

    float length() const;
    float lengthsq() const;
    float dist(CCPhysicsVector* other) const;
    float dist(float x, float y) const;
    float distsq(CCPhysicsVector* other) const;
    float distsq(float x, float y) const;
    float angle() const;
    float rotation() const;
    /** |x| + |y| of the components narrowed to float. */
    float sum() const;

private:
    cpVect m_vector;
};

NS_CC_END

#endif
