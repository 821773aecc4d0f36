/*
 * Turns stored positions, percentages and scales into the values a node uses. The results depend
 * on the container size and on the reader's global resolution scale.
 */
#include "extensions/CCBReader/CCNode+CCBRelativePositioning.h"

#include <cmath>
#include <cstdint>

#include "extensions/CCBReader/CCBReader.h"

NS_CC_EXT_BEGIN

float ccbPercentOf(float container, float value)
{
    // 33 percent of 480 gives 158.4 and is cut to 158. The range tests must come before the cast,
    // because converting NaN or an out-of-range float to int32_t is undefined.
    float f = container * value / 100.0f;
    int32_t n;
    if (std::isnan(f))
        n = 0;
    else if (f >= 2147483647.0f)
        n = INT32_MAX;
    else if (f <= -2147483648.0f)
        n = INT32_MIN;
    else
        n = static_cast<int32_t>(f);
    return static_cast<float>(n);
}

CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char* pPropName)
{
    // Remains the result for a type that matches no case, so such a point lands at the origin.
    CCPoint absPt(0, 0);
    switch (nType)
    {
    case kCCBPositionTypeRelativeBottomLeft:
        absPt = pt;
        break;
    case kCCBPositionTypeRelativeTopLeft:
        // In a 480 by 320 container, the stored point (10, 20) becomes (10, 300) here, (470, 300)
        // for top right and (470, 20) for bottom right.
        absPt = CCPoint(pt.x, containerSize.height - pt.y);
        break;
    case kCCBPositionTypeRelativeTopRight:
        absPt = CCPoint(containerSize.width - pt.x, containerSize.height - pt.y);
        break;
    case kCCBPositionTypeRelativeBottomRight:
        absPt = CCPoint(containerSize.width - pt.x, pt.y);
        break;
    case kCCBPositionTypePercent:
        absPt = CCPoint(ccbPercentOf(containerSize.width, pt.x), ccbPercentOf(containerSize.height, pt.y));
        break;
    case kCCBPositionTypeMultiplyResolution:
    {
        float resolutionScale = CCBReader::getResolutionScale();
        absPt = CCPoint(pt.x * resolutionScale, pt.y * resolutionScale);
        break;
    }
    default:
        break;
    }
    return absPt;
}

void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* pPropName)
{
    CCAssertOrReturn(pNode != nullptr, "pNode should not be null");
    // Any other type uses the stored factors unchanged. With a resolution scale of 2, a stored 0.5
    // becomes 1.
    if (nType == kCCBScaleTypeMultiplyResolution)
    {
        float resolutionScale = CCBReader::getResolutionScale();
        fScaleX *= resolutionScale;
        fScaleY *= resolutionScale;
    }
    pNode->setScaleX(fScaleX);
    pNode->setScaleY(fScaleY);
}

NS_CC_EXT_END
