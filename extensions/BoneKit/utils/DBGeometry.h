#ifndef LANTERN_EXTENSIONS_BONEKIT_UTILS_DBGEOMETRY_H
#define LANTERN_EXTENSIONS_BONEKIT_UTILS_DBGEOMETRY_H

namespace boneKit {

/** An affine map: (x, y) goes to (a·x + c·y + tx, b·x + d·y + ty). */
struct Matrix
{
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;
};

Matrix __MatrixMake(float a, float b, float c, float d, float tx, float ty);
Matrix MatrixMakeIdentity();
/** The inverse; a matrix without one (determinant 0) gives infinite or NaN values. */
Matrix MatrixInvert(const Matrix& m);

extern Matrix MatrixIdentity;
/** Scratch matrix of TransformUtil::transformPointWithParent. */
extern Matrix _helpMatrix;

}  // namespace boneKit

#endif
