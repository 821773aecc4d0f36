/*
 * Turns poses into affine matrices and back, so that a pose can be re-expressed relative to a
 * parent through matrix algebra. The plain field-by-field sum and difference of poses sit beside
 * this and use no matrices.
 */
#include "extensions/Studio/Armature/utils/CCTransformHelp.h"

#include <cmath>

NS_CC_EXT_BEGIN

void CCTransformHelp::transformFromParent(CCBaseData& node, const CCBaseData& parentNode)
{
    CCAffineTransform helpMatrix1;
    CCAffineTransform helpMatrix2;
    nodeToMatrix(node, helpMatrix1);
    nodeToMatrix(parentNode, helpMatrix2);

    helpMatrix2 = CCAffineTransformInvert(helpMatrix2);
    // Concat applies its first argument first: the node's own transform, then the inverse of the
    // parent's. With an unrotated, unscaled parent at x = 10, a node at x = 15 ends at x = 5.
    helpMatrix1 = CCAffineTransformConcat(helpMatrix1, helpMatrix2);

    matrixToNode(helpMatrix1, node);
}

void CCTransformHelp::nodeToMatrix(const CCBaseData& node, CCAffineTransform& matrix)
{
    // Sines, cosines and their products in double precision, stored as floats.
    if (node.skewX == -node.skewY)
    {
        // A pure rotation: one sine and cosine pair.
        const double sine = std::sin(static_cast<double>(node.skewX));
        const double cosine = std::cos(static_cast<double>(node.skewX));
        matrix.a = static_cast<float>(node.scaleX * cosine);
        matrix.b = static_cast<float>(node.scaleX * -sine);
        matrix.c = static_cast<float>(node.scaleY * sine);
        matrix.d = static_cast<float>(node.scaleY * cosine);
    }
    else
    {
        matrix.a = static_cast<float>(node.scaleX * std::cos(static_cast<double>(node.skewY)));
        matrix.b = static_cast<float>(node.scaleX * std::sin(static_cast<double>(node.skewY)));
        matrix.c = static_cast<float>(node.scaleY * std::sin(static_cast<double>(node.skewX)));
        matrix.d = static_cast<float>(node.scaleY * std::cos(static_cast<double>(node.skewX)));
    }
    matrix.tx = node.x;
    matrix.ty = node.y;
}

void CCTransformHelp::matrixToNode(const CCAffineTransform& matrix, CCBaseData& node)
{
    // The images of the unit vectors (0, 1) and (1, 0) without the translation.
    const CCPoint helpPoint1(matrix.c, matrix.d);
    const CCPoint helpPoint2(matrix.a, matrix.b);

    // c and d are scaleY times the sine and cosine of skewX, so atan2 yields a quarter turn minus
    // skewX, and this undoes it: (0, 1) gives 0. Results run from -pi/2 to 3pi/2, so a skewX of -3
    // comes back as about 3.28.
    node.skewX = -(atan2f(helpPoint1.y, helpPoint1.x) - 1.5707964f);
    node.skewY = atan2f(helpPoint2.y, helpPoint2.x);
    node.scaleX = static_cast<float>(std::sqrt(static_cast<double>(matrix.a * matrix.a + matrix.b * matrix.b)));
    node.scaleY = static_cast<float>(std::sqrt(static_cast<double>(matrix.c * matrix.c + matrix.d * matrix.d)));
    node.x = matrix.tx;
    node.y = matrix.ty;
}

void CCTransformHelp::nodeConcat(CCBaseData& target, const CCBaseData& source)
{
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    // Scales are added, not multiplied: 1 and 0.5 give 1.5. This suits differences made by
    // nodeSub.
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void CCTransformHelp::nodeSub(CCBaseData& target, const CCBaseData& source)
{
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

NS_CC_EXT_END
