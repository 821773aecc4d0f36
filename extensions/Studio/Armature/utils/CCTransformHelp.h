#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCTRANSFORMHELP_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCTRANSFORMHELP_H

#include "cocoa/CCAffineTransform.h"
#include "extensions/Studio/Armature/datas/CCBaseData.h"

NS_CC_EXT_BEGIN

/** Conversions between poses (position, skew, scale) and affine matrices. Every scratch value
 *  lives in one call, so the loading thread and the main thread may use these at once. */
class CCTransformHelp
{
public:
    /** Rewrites node, given in its parent's space of origin, relative to the parent pose. */
    static void transformFromParent(CCBaseData& node, const CCBaseData& parentNode);

    static void nodeToMatrix(const CCBaseData& node, CCAffineTransform& matrix);
    /** Writes position, skews and scales; the other fields stay. Scales come out positive. */
    static void matrixToNode(const CCAffineTransform& matrix, CCBaseData& node);

    /** target += source, field by field, for position, skews and scales. */
    static void nodeConcat(CCBaseData& target, const CCBaseData& source);
    /** target -= source, field by field, for position, skews and scales. */
    static void nodeSub(CCBaseData& target, const CCBaseData& source);
};

NS_CC_EXT_END

#endif
