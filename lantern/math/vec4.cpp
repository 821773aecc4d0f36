/*
 * Fills four-component vectors and multiplies them by column-major matrices.
 */
#include "math/vec4.h"

#include "math/mat4.h"

kmVec4* kmVec4Fill(kmVec4* pOut, kmScalar x, kmScalar y, kmScalar z, kmScalar w)
{
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    pOut->w = w;
    return pOut;
}

kmVec4* kmVec4Transform(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM)
{
    const kmScalar* m = pM->mat;
    kmScalar r[4];
    for (int i = 0; i < 4; ++i) {
        // Row i of the matrix lies at i, 4 + i, 8 + i and 12 + i, so each sum is that row times
        // the vector.
        r[i] = pV->x * m[i] + pV->y * m[4 + i] + pV->z * m[8 + i] + pV->w * m[12 + i];
    }
    return kmVec4Fill(pOut, r[0], r[1], r[2], r[3]);
}
