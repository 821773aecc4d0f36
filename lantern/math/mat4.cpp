/*
 * Builds and combines 4x4 matrices for OpenGL-style viewing and projection. Results go into the
 * caller's pOut, which is also returned so that calls can be nested; the inverse and the
 * perspective return null when they have no result. The translation, projection and look-at
 * builders start from the identity and overwrite only the cells that differ.
 */
#include "math/mat4.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "math/vec3.h"
#include "platform/CCCommon.h"

kmMat4* kmMat4Identity(kmMat4* pOut)
{
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    // The diagonal has r equal to c, so r + 4 * c gives 0, 5, 10 and 15.
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn)
{
    // memcpy is undefined for overlapping memory, so copying a matrix onto itself is stopped here.
    CCAssertOrReturn(pOut != pIn, "You have tried to self-assign!!", pOut);
    std::memcpy(pOut->mat, pIn->mat, sizeof(pOut->mat));
    return pOut;
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2)
{
    const kmScalar* a = pM1->mat;
    const kmScalar* b = pM2->mat;
    // The product is gathered in t because writing straight to pOut would spoil an operand that
    // shares its memory.
    kmScalar t[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            t[r + 4 * c] = a[r] * b[4 * c] + a[r + 4] * b[1 + 4 * c]
                         + a[r + 8] * b[2 + 4 * c] + a[r + 12] * b[3 + 4 * c];
        }
    }
    std::memcpy(pOut->mat, t, sizeof(t));
    return pOut;
}

// Gauss-Jordan elimination with full pivoting, done in place on a copy. Each round moves the
// largest entry left in the unused rows and columns onto the diagonal, scales its row and clears
// its column.
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM)
{
    kmScalar a[16];
    std::memcpy(a, pM->mat, sizeof(a));
    auto at = [&a](int r, int c) -> kmScalar& { return a[r + 4 * c]; };

    // pivots[k] becomes 1 once column k has been used; rows and cols record the exchanges for the
    // final reordering.
    int pivots[4] = {0, 0, 0, 0};
    int rows[4];
    int cols[4];
    int prow = 0;
    int pcol = 0;
    for (int i = 0; i < 4; ++i) {
        kmScalar big = 0.0f;
        for (int j = 0; j < 4; ++j) {
            if (pivots[j] == 1) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                // The >= lets a zero entry be chosen, so even an all-zero remainder yields a fresh
                // pivot position for the singular test below.
                if (pivots[k] == 0 && std::fabs(at(j, k)) >= big) {
                    big = std::fabs(at(j, k));
                    prow = j;
                    pcol = k;
                }
            }
        }
        ++pivots[pcol];
        if (prow != pcol) {
            for (int l = 0; l < 4; ++l) {
                std::swap(at(prow, l), at(pcol, l));
            }
        }
        rows[i] = prow;
        cols[i] = pcol;
        // Only an exact zero counts as singular; a nearly singular matrix still gets an inverse,
        // perhaps an inaccurate one.
        if (at(pcol, pcol) == 0.0f) {
            return nullptr;
        }
        const kmScalar inv = 1.0f / at(pcol, pcol);
        // Setting the cell to 1 before scaling leaves the reciprocal in it: a pivot of 4 becomes 1
        // * 0.25 = 0.25, part of the inverse.
        at(pcol, pcol) = 1.0f;
        for (int l = 0; l < 4; ++l) {
            at(pcol, l) *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == pcol) {
                continue;
            }
            const kmScalar f = at(r, pcol);
            // Cleared first so the loop leaves -f / pivot here: f = 2 with a pivot of 4 gives 0 -
            // 0.25 * 2 = -0.5.
            at(r, pcol) = 0.0f;
            for (int l = 0; l < 4; ++l) {
                at(r, l) -= at(pcol, l) * f;
            }
        }
    }
    // A row exchange in the input is a column exchange in the inverse, so the exchanges are undone
    // on columns, last one first.
    for (int i = 3; i >= 0; --i) {
        if (rows[i] != cols[i]) {
            for (int r = 0; r < 4; ++r) {
                std::swap(at(r, rows[i]), at(r, cols[i]));
            }
        }
    }
    std::memcpy(pOut->mat, a, sizeof(a));
    return pOut;
}

kmMat4* kmMat4Translation(kmMat4* pOut, kmScalar x, kmScalar y, kmScalar z)
{
    kmMat4Identity(pOut);
    // Cells 12 to 14 are the top three rows of the last column, which a point's w of 1 adds to its
    // position.
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, kmScalar fovY, kmScalar aspect,
                                    kmScalar zNear, kmScalar zFar)
{
    const kmScalar r = kmDegreesToRadians(fovY / 2);
    const kmScalar depth = zFar - zNear;
    const kmScalar s = std::sin(r);
    if (depth == 0 || s == 0 || aspect == 0) {
        return nullptr;
    }
    // A fovY of 90 gives a half angle of 45 and a cot of about 1; an aspect of 1.5 then makes
    // mat[0] about 0.667.
    const kmScalar cot = std::cos(r) / s;
    kmMat4Identity(pOut);
    pOut->mat[0] = cot / aspect;
    pOut->mat[5] = cot;
    // With zNear 1 and zFar 3, mat[10] is -2 and mat[14] is -3. As mat[11] makes w equal to -z, z
    // = -1 ends at -1 and z = -3 at 3 / 3 = 1.
    pOut->mat[10] = -(zFar + zNear) / depth;
    pOut->mat[11] = -1;
    pOut->mat[14] = -2 * zNear * zFar / depth;
    pOut->mat[15] = 0;
    return pOut;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, kmScalar left, kmScalar right,
                                     kmScalar bottom, kmScalar top,
                                     kmScalar nearVal, kmScalar farVal)
{
    // Each pair of bounds must differ, because the ranges are divisors. Left 0 and right 480 give
    // a scale of 2 / 480 and tx = -1, so x runs from -1 to 1.
    const kmScalar tx = -((right + left) / (right - left));
    const kmScalar ty = -((top + bottom) / (top - bottom));
    const kmScalar tz = -((farVal + nearVal) / (farVal - nearVal));
    kmMat4Identity(pOut);
    pOut->mat[0] = 2 / (right - left);
    pOut->mat[5] = 2 / (top - bottom);
    pOut->mat[10] = -2 / (farVal - nearVal);
    pOut->mat[12] = tx;
    pOut->mat[13] = ty;
    pOut->mat[14] = tz;
    return pOut;
}

// The eye must differ from the centre, and pUp must not be zero or parallel to the view direction,
// or a zero vector is normalised and the result is not finite.
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter,
                     const kmVec3* pUp)
{
    kmVec3 f;
    kmVec3 up;
    kmVec3 s;
    kmVec3 u;
    kmVec3Subtract(&f, pCenter, pEye);
    kmVec3Normalize(&f, &f);
    kmVec3Assign(&up, pUp);
    kmVec3Normalize(&up, &up);
    kmVec3Cross(&s, &f, &up);
    kmVec3Normalize(&s, &s);
    // Recomputed from s and f, so u is perpendicular to both even when pUp is tilted.
    kmVec3Cross(&u, &s, &f);

    kmMat4Identity(pOut);
    pOut->mat[0] = s.x;
    pOut->mat[4] = s.y;
    pOut->mat[8] = s.z;
    pOut->mat[1] = u.x;
    pOut->mat[5] = u.y;
    pOut->mat[9] = u.z;
    // The third row is negated because the camera looks down the negative z axis.
    pOut->mat[2] = -f.x;
    pOut->mat[6] = -f.y;
    pOut->mat[10] = -f.z;

    kmMat4 translate;
    kmMat4Translation(&translate, -pEye->x, -pEye->y, -pEye->z);
    // The translation on the right acts first, bringing the eye to the origin before the rotation.
    return kmMat4Multiply(pOut, pOut, &translate);
}
