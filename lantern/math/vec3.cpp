/*
 * Does three-component vector arithmetic, working out all components before kmVec3Fill stores
 * them, so pOut may also be an input.
 */
#include "math/vec3.h"

#include <cmath>

#include "math/vec4.h"

kmVec3* kmVec3Fill(kmVec3* pOut, kmScalar x, kmScalar y, kmScalar z)
{
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn)
{
    if (pOut == pIn) {
        return pOut;
    }
    return kmVec3Fill(pOut, pIn->x, pIn->y, pIn->z);
}

kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* a, const kmVec3* b)
{
    return kmVec3Fill(pOut, a->x - b->x, a->y - b->y, a->z - b->z);
}

kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* a, const kmVec3* b)
{
    // Follows the right-hand order: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping a and b
    // flips the sign.
    const kmScalar x = a->y * b->z - a->z * b->y;
    const kmScalar y = a->z * b->x - a->x * b->z;
    const kmScalar z = a->x * b->y - a->y * b->x;
    return kmVec3Fill(pOut, x, y, z);
}

kmScalar kmVec3Length(const kmVec3* v)
{
    return std::sqrt(kmSQR(v->x) + kmSQR(v->y) + kmSQR(v->z));
}

kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* v)
{
    // For (3, 0, 4) the length is 5, giving (0.6, 0, 0.8).
    const kmScalar l = 1.0f / kmVec3Length(v);
    return kmVec3Fill(pOut, v->x * l, v->y * l, v->z * l);
}

kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* v, const kmMat4* m)
{
    kmVec4 in;
    kmVec4 out;
    // A w of 1 makes the matrix's translation count.
    kmVec4Fill(&in, v->x, v->y, v->z, 1.0f);
    kmVec4Transform(&out, &in, m);
    // The division matters for perspective matrices; a resulting w of 0 gives non-finite
    // components.
    return kmVec3Fill(pOut, out.x / out.w, out.y / out.w, out.z / out.w);
}
