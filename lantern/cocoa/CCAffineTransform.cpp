/*
 * Builds, combines and applies 2D affine transforms held as six floats. Most functions take
 * transforms by const reference and return a new one through __CCAffineTransformMake, so no state
 * is shared and call order matters only in how results are composed. Rectangles are mapped by
 * sending their corners through the point function, and CGAffineToGL expands a transform into a
 * 4x4 matrix.
 */
#include "cocoa/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

// Constant-initialised, so it is ready before any other code runs.
constexpr CCAffineTransform CCAffineTransformIdentity = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    CCAffineTransform t = {a, b, c, d, tx, ty};
    return t;
}

CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t)
{
    // The product of two floats is exact in double, so rounding is left to the sums and the final
    // narrowing to float.
    const double x = point.x;
    const double y = point.y;
    return CCPoint(static_cast<float>(static_cast<double>(t.a) * x + static_cast<double>(t.c) * y + t.tx),
                   static_cast<float>(static_cast<double>(t.b) * x + static_cast<double>(t.d) * y + t.ty));
}

CCAffineTransform CCAffineTransformMakeIdentity()
{
    return __CCAffineTransformMake(1.f, 0.f, 0.f, 1.f, 0.f, 0.f);
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& anAffineTransform)
{
    // Here top is the smaller y and bottom the larger, whichever way the y axis points on screen.
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();

    CCPoint topLeft = __CCPointApplyAffineTransform(CCPoint(left, top), anAffineTransform);
    CCPoint topRight = __CCPointApplyAffineTransform(CCPoint(right, top), anAffineTransform);
    CCPoint bottomLeft = __CCPointApplyAffineTransform(CCPoint(left, bottom), anAffineTransform);
    CCPoint bottomRight = __CCPointApplyAffineTransform(CCPoint(right, bottom), anAffineTransform);

    // After a rotation any corner can be the extreme one, so all four are compared. A 2x1 rect at
    // the origin turned by 90 degrees has corners (0,0), (0,2), (-1,0) and (-1,2), which gives
    // origin (-1,0) and size 1x2.
    const float minX = std::min(std::min(topLeft.x, topRight.x), std::min(bottomLeft.x, bottomRight.x));
    const float maxX = std::max(std::max(topLeft.x, topRight.x), std::max(bottomLeft.x, bottomRight.x));
    const float minY = std::min(std::min(topLeft.y, topRight.y), std::min(bottomLeft.y, bottomRight.y));
    const float maxY = std::max(std::max(topLeft.y, topRight.y), std::max(bottomLeft.y, bottomRight.y));

    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty)
{
    // The offset passes through the linear part of t before it is added. With a = d = 2 and t.tx =
    // 10, translating by (3, 0) gives tx = 16, not 13.
    return __CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float anAngle)
{
    const float fSin = static_cast<float>(std::sin(static_cast<double>(anAngle)));
    const float fCos = static_cast<float>(std::cos(static_cast<double>(anAngle)));
    // tx and ty stay as they are because a rotation applied first leaves the origin in place.
    return __CCAffineTransformMake(t.a * fCos + t.c * fSin, t.b * fCos + t.d * fSin, t.c * fCos - t.a * fSin,
                                   t.d * fCos - t.b * fSin, t.tx, t.ty);
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    // Order matters: a move by (5, 0) followed by a scale of 2 gives tx = 10, while the scale
    // followed by the move gives tx = 5.
    return __CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
                                   t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
                                   t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    // The variable holds the reciprocal of the determinant. For a = d = 2, b = c = 0 and tx = 10
    // it is 0.25, and the inverse has a = d = 0.5 and tx = -5.
    const float determinant = 1 / (t.a * t.d - t.b * t.c);
    return __CCAffineTransformMake(determinant * t.d, -determinant * t.b, -determinant * t.c, determinant * t.a,
                                   determinant * (t.c * t.ty - t.d * t.tx), determinant * (t.b * t.tx - t.a * t.ty));
}

void CGAffineToGL(const CCAffineTransform& t, float* m)
{
    // | a c 0 tx |
    // | b d 0 ty |
    // | 0 0 1 0  |
    // | 0 0 0 1  |
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    // The index is column * 4 + row, so c, in row 0 of column 1, goes to m[4].
    m[0] = t.a;
    m[4] = t.c;
    m[12] = t.tx;
    m[1] = t.b;
    m[5] = t.d;
    m[13] = t.ty;
}

NS_CC_END
