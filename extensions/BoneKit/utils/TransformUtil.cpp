/*
 * Brings angles into one turn and moves transforms from a shared space into a parent's local
 * space, through a matrix built from the parent and inverted in the global _helpMatrix. Because
 * that matrix is shared, two threads must not convert at once.
 */
#include "extensions/BoneKit/utils/TransformUtil.h"

#include <cmath>

namespace boneKit {

namespace {
constexpr float DOUBLE_PI = TransformUtil::PI * 2;
}

void transformToMatrix(const DBTransform& transform, Matrix& matrix)
{
    matrix.a = static_cast<float>(transform.scaleX * std::cos(static_cast<double>(transform.skewY)));
    matrix.b = static_cast<float>(transform.scaleX * std::sin(static_cast<double>(transform.skewY)));
    matrix.c = static_cast<float>(-transform.scaleY * std::sin(static_cast<double>(transform.skewX)));
    matrix.d = static_cast<float>(transform.scaleY * std::cos(static_cast<double>(transform.skewX)));
    matrix.tx = transform.x;
    matrix.ty = transform.y;
}

float TransformUtil::formatRadian(float radian)
{
    // fmod keeps the sign and leaves less than one full turn, so one correction is enough: 4.0
    // becomes about −2.28.
    float r = static_cast<float>(std::fmod(static_cast<double>(radian), static_cast<double>(DOUBLE_PI)));
    if (r > PI)
    {
        r -= DOUBLE_PI;
    }
    if (r < -PI)
    {
        r += DOUBLE_PI;
    }
    return r;
}

void TransformUtil::transformPointWithParent(DBTransform& transform, const DBTransform& parent)
{
    transformToMatrix(parent, _helpMatrix);
    _helpMatrix = MatrixInvert(_helpMatrix);
    // Copied because transform.x is overwritten before y is computed from the old x.
    const float x = transform.x;
    const float y = transform.y;
    transform.x = _helpMatrix.a * x + _helpMatrix.c * y + _helpMatrix.tx;
    transform.y = _helpMatrix.d * y + _helpMatrix.b * x + _helpMatrix.ty;
    transform.skewX = formatRadian(transform.skewX - parent.skewX);
    transform.skewY = formatRadian(transform.skewY - parent.skewY);
}

}  // namespace boneKit
