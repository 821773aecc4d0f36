/*
 * Implements the point, size and rectangle arithmetic that the header does not define inline.
 * Rectangles build on the other two types, and comparisons share one absolute tolerance. Angles
 * are in radians.
 */
#include "cocoa/CCGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {
// The float difference, widened to double, against the single-precision epsilon.
bool withinEpsilon(float a, float b)
{
    // The tolerance does not scale: 0.5 and 0.5 + 2^-24 are equal, but from 1 upwards neighbouring
    // floats are already 2^-23 or more apart, so only identical values pass.
    return std::fabs(static_cast<double>(a - b)) < FLT_EPSILON;
}
}  // namespace

// Constant-initialised, so static initialisers elsewhere can read them in any order.
constexpr CCPoint CCPointZero{};
constexpr CCSize CCSizeZero{};
constexpr CCRect CCRectZero{};

// CCPoint

CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

void CCPoint::setPoint(float fx, float fy)
{
    x = fx;
    y = fy;
}

CCPoint CCPoint::operator/(float a) const
{
    CCAssertOrReturn(a != 0, "CCPoint division by 0.", CCPoint());
    return CCPoint(x / a, y / a);
}

bool CCPoint::equals(const CCPoint& target) const
{
    return withinEpsilon(x, target.x) && withinEpsilon(y, target.y);
}

bool CCPoint::fuzzyEquals(const CCPoint& b, float var) const
{
    return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
}

float CCPoint::getLength() const
{
    return std::sqrt(x * x + y * y);
}

float CCPoint::getAngle() const
{
    return std::atan2(y, x);
}

float CCPoint::getAngle(const CCPoint& other) const
{
    CCPoint a2 = normalize();
    CCPoint b2 = other.normalize();
    // From (1, 0) to (0, 1) the cross product is 1 and the dot product 0, giving pi/2; swapped, it
    // is -pi/2.
    float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < FLT_EPSILON)
    {
        return 0.f;
    }
    return angle;
}

CCPoint CCPoint::normalize() const
{
    float length = getLength();
    // Keeps a zero length away from the division; (3, 4) has length 5 and becomes (0.6, 0.8).
    if (length == 0.f)
    {
        return CCPoint(1.f, 0.f);
    }
    return *this / length;
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const
{
    // The factor has length 1, so the distance to the pivot is kept: (2, 1) about (1, 1) by pi/2
    // gives (1, 2).
    return pivot + (*this - pivot).rotate(CCPoint::forAngle(angle));
}

CCPoint CCPoint::forAngle(float a)
{
    return CCPoint(std::cos(a), std::sin(a));
}

// CCSize

CCSize::CCSize(const CCPoint& point) : width(point.x), height(point.y) {}

void CCSize::setSize(float w, float h)
{
    width = w;
    height = h;
}

bool CCSize::equals(const CCSize& target) const
{
    return withinEpsilon(width, target.width) && withinEpsilon(height, target.height);
}

// CCRect

void CCRect::setRect(float x, float y, float w, float h)
{
    origin.x = x;
    origin.y = y;
    size.width = w;
    size.height = h;
}

float CCRect::getMidX() const
{
    return static_cast<float>(static_cast<double>(origin.x) + static_cast<double>(size.width) / 2.0);
}

float CCRect::getMidY() const
{
    return static_cast<float>(static_cast<double>(origin.y) + static_cast<double>(size.height) / 2.0);
}

bool CCRect::equals(const CCRect& rect) const
{
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool CCRect::containsPoint(const CCPoint& point) const
{
    // A negative width puts the maximum left of the minimum, and then no point is inside.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const
{
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

void CCRect::merge(const CCRect& rect)
{
    // The edges are taken before setRect overwrites the fields they derive from. Merging (3, 1, 1,
    // 4) into (0, 0, 2, 2) gives (0, 0, 4, 5).
    float minX = std::min(getMinX(), rect.getMinX());
    float minY = std::min(getMinY(), rect.getMinY());
    float maxX = std::max(getMaxX(), rect.getMaxX());
    float maxY = std::max(getMaxY(), rect.getMaxY());
    setRect(minX, minY, maxX - minX, maxY - minY);
}

NS_CC_END
