#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCMOVEMENTDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCMOVEMENTDATA_H

#include <string>

#include "cocoa/CCDictionary.h"
#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"
#include "extensions/Studio/Armature/utils/CCTweenFunction.h"

NS_CC_EXT_BEGIN

/** One movement (an animation clip) of an armature: one track per bone. */
class CCMovementData : public CCObject
{
public:
    CCMovementData();
    CCMovementData(const CCMovementData&) = delete;
    CCMovementData& operator=(const CCMovementData&) = delete;
    virtual ~CCMovementData();

    /** Stores the track under its bone's name. */
    void addMovementBoneData(CCMovementBoneData* movBoneData);
    /** The track of that bone, or null. */
    CCMovementBoneData* getMovementBoneData(const std::string& boneName);

    std::string name;
    /** Length in frames. */
    int duration;
    /** Speed factor. */
    float scale;
    /** Frames of the blend from the previous pose into this movement. */
    int durationTo;
    /** Frames over which one pass of the movement is played. */
    int durationTween;
    bool loop;
    /** Easing of the movement as a whole. */
    CCTweenType tweenEasing;
    /** CCMovementBoneData by bone name. */
    CCDictionary movementBoneDataDic;
};

NS_CC_EXT_END

#endif
