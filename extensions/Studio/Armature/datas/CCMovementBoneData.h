#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCMOVEMENTBONEDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCMOVEMENTBONEDATA_H

#include <string>

#include "cocoa/CCArray.h"
#include "extensions/Studio/Armature/datas/CCFrameData.h"

NS_CC_EXT_BEGIN

/** The track of one bone in one movement. */
class CCMovementBoneData : public CCObject
{
public:
    CCMovementBoneData();
    CCMovementBoneData(const CCMovementBoneData&) = delete;
    CCMovementBoneData& operator=(const CCMovementBoneData&) = delete;
    virtual ~CCMovementBoneData();

    virtual bool init();

    /** Appends to the frame list. */
    void addFrameData(CCFrameData* frameData);
    /** The key frame at that position, from 0 to the number of key frames - 1. */
    CCFrameData* getFrameData(int index);

    /** Fraction of the movement by which the track is shifted. */
    float delay;
    /** Speed factor of the track. */
    float scale;
    /** Length of the track in frames. */
    float duration;
    /** The bone's name. */
    std::string name;
    /** CCFrameData, in frame order. */
    CCArray frameList;
};

NS_CC_EXT_END

#endif
