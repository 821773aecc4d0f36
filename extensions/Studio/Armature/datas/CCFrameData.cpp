/*
 * Gives a key frame its defaults, a linear tween lasting one frame, and manages the easing
 * parameter array that it owns.
 */
#include "extensions/Studio/Armature/datas/CCFrameData.h"

#include <algorithm>

#include "platform/CCGL.h"

NS_CC_EXT_BEGIN

CCFrameData::CCFrameData()
    : frameIndex(0)
    , duration(1)
    , tweenEasing(TWEEN_LINEAR)
    , easingParamCount(0)
    , easingParams(nullptr)
    , isTween(true)
    , displayIndex(0)
    , blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
{
}

CCFrameData::~CCFrameData()
{
    delete[] easingParams;
}

void CCFrameData::copy(const CCBaseData* baseData)
{
    // Going on would delete easingParams and then find nothing left to copy from.
    if (baseData == this)
    {
        return;
    }
    CCBaseData::copy(baseData);

    const CCFrameData* frameData = dynamic_cast<const CCFrameData*>(baseData);
    if (!frameData)
    {
        return;
    }
    // The frame index and the event, movement and sound names are not taken over.
    duration = frameData->duration;
    displayIndex = frameData->displayIndex;
    tweenEasing = frameData->tweenEasing;

    // The old array goes first, since the new one may differ in length.
    delete[] easingParams;
    easingParams = nullptr;
    easingParamCount = frameData->easingParamCount;
    if (easingParamCount > 0 && frameData->easingParams)
    {
        easingParams = new float[easingParamCount];
        std::copy(frameData->easingParams, frameData->easingParams + easingParamCount, easingParams);
    }

    blendFunc = frameData->blendFunc;
    isTween = frameData->isTween;
}

NS_CC_EXT_END
