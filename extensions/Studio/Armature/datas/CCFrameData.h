#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCFRAMEDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCFRAMEDATA_H

#include <string>

#include "ccTypes.h"
#include "extensions/Studio/Armature/datas/CCBaseData.h"
#include "extensions/Studio/Armature/utils/CCTweenFunction.h"

NS_CC_EXT_BEGIN

/** One key frame of one bone in one movement; the inherited fields are the bone's pose. */
class CCFrameData : public CCBaseData
{
public:
    CCFrameData();
    CCFrameData(const CCFrameData&) = delete;
    CCFrameData& operator=(const CCFrameData&) = delete;
    virtual ~CCFrameData();

    /** The base fields; from another key frame also its duration, display index, easing (with
     *  a fresh copy of its parameters), blend pair and tween flag. Copying itself does nothing. */
    void copy(const CCBaseData* baseData) override;

    /** Frame index at which the key frame starts. */
    int frameIndex;
    /** Length in frames. */
    int duration;
    /** Easing from this key frame to the next. */
    CCTweenType tweenEasing;
    int easingParamCount;
    /** The parameters of a custom easing curve, easingParamCount of them; owned. */
    float* easingParams;
    /** Whether the bone is interpolated from this key frame to the next. */
    bool isTween;
    /** Display of the bone from this key frame on; negative hides the bone. */
    int displayIndex;
    ccBlendFunc blendFunc;

    /** The frame event fired when the key frame is reached. */
    std::string eventName;
    /** The movement a child armature shown by the bone starts at this key frame. */
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;
};

NS_CC_EXT_END

#endif
