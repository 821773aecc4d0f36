#ifndef LANTERN_COCOA_CCAFFINETRANSFORM_H
#define LANTERN_COCOA_CCAFFINETRANSFORM_H

#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty). */
struct CCAffineTransform
{
    float a, b, c, d;
    float tx, ty;
};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
#define CCAffineTransformMake __CCAffineTransformMake

CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
#define CCPointApplyAffineTransform __CCPointApplyAffineTransform

CCAffineTransform CCAffineTransformMakeIdentity();
/** The axis-aligned bounding box of the four transformed corners. */
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& anAffineTransform);

/** t with a translation by (tx, ty) applied before it. */
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
/** t with a counter-clockwise rotation by anAngle radians applied before it. */
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& aTransform, float anAngle);
/** Applies t1 first, then t2. */
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
/** A singular transform gives non-finite values. */
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

/** Writes t as a column-major 4x4 matrix into m[0..15]. */
void CGAffineToGL(const CCAffineTransform& t, float* m);

extern const CCAffineTransform CCAffineTransformIdentity;

NS_CC_END

#endif
