#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_TRANSFORMUTIL_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_TRANSFORMUTIL_H

#include "extensions/BoneKit/objects/DBTransform.h"
#include "extensions/BoneKit/utils/DBGeometry.h"

namespace boneKit {

/** Fills the matrix of a transform: a = scaleX·cos(skewY), b = scaleX·sin(skewY),
 *  c = −scaleY·sin(skewX), d = scaleY·cos(skewX), tx = x, ty = y. */
void transformToMatrix(const DBTransform& transform, Matrix& matrix);

/** Angle normalisation and re-expressing a transform in its parent's space. */
class TransformUtil
{
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;

    /** The angle brought into [−pi, pi]; NaN passes through. */
    static float formatRadian(float radian);
    /** Rewrites a transform given in the same space as the parent into the parent's local
     *  space: the position through the parent's inverse matrix, the skews as differences.
     *  The scales are kept. */
    static void transformPointWithParent(DBTransform& transform, const DBTransform& parent);
};

}  // namespace boneKit

#endif
