#ifndef LANTERN_MATH_VEC3_H
#define LANTERN_MATH_VEC3_H

#include "math/utility.h"

struct kmMat4;

struct kmVec3
{
    kmScalar x;
    kmScalar y;
    kmScalar z;
};

kmVec3* kmVec3Fill(kmVec3* pOut, kmScalar x, kmScalar y, kmScalar z);
/** Copies the components; nothing happens when pOut is pIn. */
kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn);
kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* a, const kmVec3* b);
kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* a, const kmVec3* b);
kmScalar kmVec3Length(const kmVec3* v);
/** A zero vector gives non-finite components. */
kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* v);
/** Transforms (x, y, z, 1) by m and divides by the resulting w. */
kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* v, const kmMat4* m);

#endif
