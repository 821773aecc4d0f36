#ifndef LANTERN_EXTENSIONS_CCBREADER_CCNODE_CCBRELATIVEPOSITIONING_H
#define LANTERN_EXTENSIONS_CCBREADER_CCNODE_CCBRELATIVEPOSITIONING_H

#include "base_nodes/CCNode.h"

NS_CC_EXT_BEGIN

enum
{
    kCCBPositionTypeRelativeBottomLeft,
    kCCBPositionTypeRelativeTopLeft,
    kCCBPositionTypeRelativeTopRight,
    kCCBPositionTypeRelativeBottomRight,
    kCCBPositionTypePercent,
    kCCBPositionTypeMultiplyResolution
};

enum
{
    kCCBSizeTypeAbsolute,
    kCCBSizeTypePercent,
    kCCBSizeTypeRelativeContainer,
    kCCBSizeTypeHorizontalPercent,
    kCCBSizeTypeVerticalPercent,
    kCCBSizeTypeMultiplyResolution
};

enum
{
    kCCBScaleTypeAbsolute,
    kCCBScaleTypeMultiplyResolution
};

/** The position a stored point of the given position type has in a container of that size. */
CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char* pPropName);

/** Sets the node's scale from stored values, multiplied by the resolution scale for type 1. */
void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* pPropName);

/** container × value / 100, cut toward zero to a whole number; saturates at the int range,
 *  and NaN gives 0. */
float ccbPercentOf(float container, float value);

NS_CC_EXT_END

#endif
