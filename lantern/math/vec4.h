#ifndef LANTERN_MATH_VEC4_H
#define LANTERN_MATH_VEC4_H

#include "math/utility.h"

struct kmMat4;

struct kmVec4
{
    kmScalar x;
    kmScalar y;
    kmScalar z;
    kmScalar w;
};

kmVec4* kmVec4Fill(kmVec4* pOut, kmScalar x, kmScalar y, kmScalar z, kmScalar w);
/** pOut = m * pV; pOut and pV must be different records. */
kmVec4* kmVec4Transform(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM);

#endif
