#ifndef LANTERN_COCOA_CCGEOMETRY_H
#define LANTERN_COCOA_CCGEOMETRY_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSize;

/** A position or vector in single precision. */
class CCPoint
{
public:
    float x;
    float y;

    constexpr CCPoint() : x(0), y(0) {}
    constexpr CCPoint(float fx, float fy) : x(fx), y(fy) {}
    constexpr CCPoint(const CCPoint& other) = default;
    explicit CCPoint(const CCSize& size);
    CCPoint& operator=(const CCPoint& other) = default;

    void setPoint(float fx, float fy);

    CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
    CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    /** A zero divisor is reported and gives (0, 0). */
    CCPoint operator/(float a) const;

    /** Both coordinates differ by less than 2^-23. */
    bool equals(const CCPoint& target) const;
    /** Both coordinates of target lie within [v - variance, v + variance]. */
    bool fuzzyEquals(const CCPoint& target, float variance) const;

    float getLength() const;
    float getLengthSq() const { return dot(*this); }
    float getDistanceSq(const CCPoint& other) const { return (*this - other).getLengthSq(); }
    float getDistance(const CCPoint& other) const { return (*this - other).getLength(); }
    /** atan2(y, x) in radians. */
    float getAngle() const;
    /** Signed angle from this vector to other, in (-pi, pi]. */
    float getAngle(const CCPoint& other) const;
    float dot(const CCPoint& other) const { return x * other.x + y * other.y; }
    float cross(const CCPoint& other) const { return x * other.y - y * other.x; }
    /** Turned a quarter to the left. */
    CCPoint getPerp() const { return CCPoint(-y, x); }
    /** Turned a quarter to the right. */
    CCPoint getRPerp() const { return CCPoint(y, -x); }
    CCPoint project(const CCPoint& other) const { return other * (dot(other) / other.dot(other)); }
    /** Rotates by the angle of other and scales by its length. */
    CCPoint rotate(const CCPoint& other) const
    {
        return CCPoint(x * other.x - y * other.y, x * other.y + y * other.x);
    }
    CCPoint unrotate(const CCPoint& other) const
    {
        return CCPoint(x * other.x + y * other.y, y * other.x - x * other.y);
    }
    /** The unit vector; (1, 0) for the zero vector. */
    CCPoint normalize() const;
    CCPoint lerp(const CCPoint& other, float alpha) const { return *this * (1.f - alpha) + other * alpha; }
    /** Turns about pivot by angle radians, counter-clockwise. */
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;

    static CCPoint forAngle(float a);
};

/** An extent in single precision. */
class CCSize
{
public:
    float width;
    float height;

    constexpr CCSize() : width(0), height(0) {}
    constexpr CCSize(float w, float h) : width(w), height(h) {}
    constexpr CCSize(const CCSize& other) = default;
    explicit CCSize(const CCPoint& point);
    CCSize& operator=(const CCSize& other) = default;

    void setSize(float w, float h);
    /** Both extents differ by less than 2^-23. */
    bool equals(const CCSize& target) const;
};

/** An axis-aligned rectangle; sizes are stored as given, never normalised. */
class CCRect
{
public:
    CCPoint origin;
    CCSize size;

    constexpr CCRect() : origin(), size() {}
    constexpr CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr CCRect(const CCRect& other) = default;
    CCRect& operator=(const CCRect& other) = default;

    void setRect(float x, float y, float w, float h);

    float getMinX() const { return origin.x; }
    float getMidX() const;
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const;
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const CCRect& rect) const;
    /** All four edges belong to the rectangle. */
    bool containsPoint(const CCPoint& point) const;
    /** Rectangles that only touch intersect. */
    bool intersectsRect(const CCRect& rect) const;
    /** Grows this rectangle to the bounding box of itself and rect. */
    void merge(const CCRect& rect);
};

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCPoint CCPointMake(float x, float y) { return CCPoint(x, y); }
inline CCSize CCSizeMake(float width, float height) { return CCSize(width, height); }
inline CCRect CCRectMake(float x, float y, float width, float height) { return CCRect(x, y, width, height); }

NS_CC_END

#endif
