/*
 * Builds affine matrices and inverts them.
 */
#include "extensions/BoneKit/utils/DBGeometry.h"

namespace boneKit {

Matrix MatrixIdentity = {1, 0, 0, 1, 0, 0};
Matrix _helpMatrix = {1, 0, 0, 1, 0, 0};

Matrix __MatrixMake(float a, float b, float c, float d, float tx, float ty)
{
    Matrix m;
    m.a = a;
    m.b = b;
    m.c = c;
    m.d = d;
    m.tx = tx;
    m.ty = ty;
    return m;
}

Matrix MatrixMakeIdentity()
{
    return __MatrixMake(1, 0, 0, 1, 0, 0);
}

Matrix MatrixInvert(const Matrix& m)
{
    // k is one over the determinant: scaling by 2 with tx 6 has determinant 4, so the inverse gets
    // a = 0.5 and tx = −3.
    const float k = 1.0f / (m.a * m.d - m.b * m.c);
    return __MatrixMake(k * m.d, -k * m.b, -k * m.c, k * m.a, k * (m.c * m.ty - m.d * m.tx),
                        k * (m.b * m.tx - m.a * m.ty));
}

}  // namespace boneKit
