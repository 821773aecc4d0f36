/*
 * Gives scripts Chipmunk's vector arithmetic on a reference-counted object. Arguments come as
 * another vector or as two floats; valueOf and widen turn both forms into a cpVect, so the paired
 * overloads share the same library call. Arithmetic methods change the vector in place, while perp
 * and rperp return a new one. Calculation is in the library's precision, and scalar results are
 * narrowed to float at the end, except in sum.
 */
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"

#include <cmath>

NS_CC_BEGIN

namespace {

cpVect valueOf(CCPhysicsVector* v)
{
    // A null operand counts as (0, 0): add and sub then change nothing, rotate gives (0, 0) and
    // dist gives the length.
    return v ? v->getVector() : cpvzero;
}

cpVect widen(float x, float y)
{
    return cpv(static_cast<cpFloat>(x), static_cast<cpFloat>(y));
}

}  // namespace

CCPhysicsVector* CCPhysicsVector::create(cpVect v)
{
    CCPhysicsVector* vector = new CCPhysicsVector(v);
    vector->autorelease();
    return vector;
}

CCPhysicsVector* CCPhysicsVector::create(float x, float y)
{
    return create(widen(x, y));
}

CCPhysicsVector* CCPhysicsVector::create(CCPoint p)
{
    return create(widen(p.x, p.y));
}

CCPhysicsVector* CCPhysicsVector::createForAngle(float radians)
{
    return create(cpvforangle(radians));
}

CCPhysicsVector* CCPhysicsVector::createForRotation(float degrees)
{
    // Degrees to radians, negated because rotations run clockwise: 90 becomes about -1.5708, the
    // vector (0, -1) but for rounding.
    return create(cpvforangle(-(degrees * 0.017453292f)));
}

void CCPhysicsVector::getValue(float* x, float* y) const
{
    if (x)
        *x = static_cast<float>(m_vector.x);
    if (y)
        *y = static_cast<float>(m_vector.y);
}

bool CCPhysicsVector::equal(CCPhysicsVector* other) const
{
    return cpveql(m_vector, valueOf(other));
}

bool CCPhysicsVector::equal(float x, float y) const
{
    // Exact, without tolerance. A vector made from the double 0.1 differs from the float 0.1
    // widened here, while one made from that same float is equal.
    return cpveql(m_vector, widen(x, y));
}

void CCPhysicsVector::add(CCPhysicsVector* other)
{
    m_vector = cpvadd(m_vector, valueOf(other));
}

void CCPhysicsVector::add(float x, float y)
{
    m_vector = cpvadd(m_vector, widen(x, y));
}

void CCPhysicsVector::sub(CCPhysicsVector* other)
{
    m_vector = cpvsub(m_vector, valueOf(other));
}

void CCPhysicsVector::sub(float x, float y)
{
    m_vector = cpvsub(m_vector, widen(x, y));
}

void CCPhysicsVector::negate()
{
    m_vector = cpvneg(m_vector);
}

void CCPhysicsVector::multi(float s)
{
    m_vector = cpvmult(m_vector, s);
}

void CCPhysicsVector::rotate(CCPhysicsVector* r)
{
    // Turns by the angle of r and also scales by its length: (1, 0) rotated by (0, 2) becomes (0,
    // 2). Only a unit vector keeps the length.
    m_vector = cpvrotate(m_vector, valueOf(r));
}

void CCPhysicsVector::rotate(float rx, float ry)
{
    m_vector = cpvrotate(m_vector, widen(rx, ry));
}

float CCPhysicsVector::dot(CCPhysicsVector* other) const
{
    return static_cast<float>(cpvdot(m_vector, valueOf(other)));
}

float CCPhysicsVector::dot(float x, float y) const
{
    return static_cast<float>(cpvdot(m_vector, widen(x, y)));
}

float CCPhysicsVector::cross(CCPhysicsVector* other) const
{
    // Positive when the other vector lies counter-clockwise of this one: (1, 0) with (0, 1) gives
    // 1.
    return static_cast<float>(cpvcross(m_vector, valueOf(other)));
}

float CCPhysicsVector::cross(float x, float y) const
{
    return static_cast<float>(cpvcross(m_vector, widen(x, y)));
}

CCPhysicsVector* CCPhysicsVector::perp() const
{
    // Autoreleased by create, so a caller that keeps the result must retain it.
    return create(cpvperp(m_vector));
}

CCPhysicsVector* CCPhysicsVector::rperp() const
{
    return create(cpvrperp(m_vector));
}

float CCPhysicsVector::length() const
{
    return static_cast<float>(cpvlength(m_vector));
}

float CCPhysicsVector::lengthsq() const
{
    return static_cast<float>(cpvlengthsq(m_vector));
}

float CCPhysicsVector::dist(CCPhysicsVector* other) const
{
    return static_cast<float>(cpvdist(m_vector, valueOf(other)));
}

float CCPhysicsVector::dist(float x, float y) const
{
    return static_cast<float>(cpvdist(m_vector, widen(x, y)));
}

float CCPhysicsVector::distsq(CCPhysicsVector* other) const
{
    // Saves the square root; compare it with a squared distance. From (0, 0) to (3, 4) it is 25,
    // where dist gives 5.
    return static_cast<float>(cpvdistsq(m_vector, valueOf(other)));
}

float CCPhysicsVector::distsq(float x, float y) const
{
    return static_cast<float>(cpvdistsq(m_vector, widen(x, y)));
}

float CCPhysicsVector::angle() const
{
    return static_cast<float>(cpvtoangle(m_vector));
}

float CCPhysicsVector::rotation() const
{
    // Inverse of createForRotation, within -180 to 180: (0, -1) gives 90, and a rotation of 270
    // comes back as -90.
    return static_cast<float>(cpvtoangle(m_vector) * -57.29578f);
}

float CCPhysicsVector::sum() const
{
    // For (-3, 4) this is 7, where length gives 5.
    return std::fabs(static_cast<float>(m_vector.x)) + std::fabs(static_cast<float>(m_vector.y));
}

NS_CC_END
