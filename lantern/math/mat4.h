#ifndef LANTERN_MATH_MAT4_H
#define LANTERN_MATH_MAT4_H

#include "math/utility.h"

struct kmVec3;

/** 4x4 matrix, column-major: row r, column c is mat[r + 4 * c]. */
struct kmMat4
{
    kmScalar mat[16];
};

kmMat4* kmMat4Identity(kmMat4* pOut);
/** pOut and pIn must be different records. */
kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn);
/** pOut = pM1 * pM2; pOut may be either operand. */
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
/** Null, with pOut untouched, when pM is singular. */
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);
kmMat4* kmMat4Translation(kmMat4* pOut, kmScalar x, kmScalar y, kmScalar z);
/** fovY in degrees. Null, with pOut untouched, for a zero depth range, angle or aspect. */
kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, kmScalar fovY, kmScalar aspect,
                                    kmScalar zNear, kmScalar zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, kmScalar left, kmScalar right,
                                     kmScalar bottom, kmScalar top,
                                     kmScalar nearVal, kmScalar farVal);
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter,
                     const kmVec3* pUp);

#endif
