#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCTWEEN_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCTWEEN_H

#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

class CCArmatureAnimation;
class CCBone;
class CCFrameData;
class CCMovementBoneData;

/** Interpolates one bone through the key frames of a movement. Only its state is built yet;
 *  update does nothing. */
class CCTween : public CCObject
{
public:
    static CCTween* create(CCBone* bone);

    CCTween();
    virtual ~CCTween();

    virtual bool init(CCBone* bone);
    virtual void update(float dt);

    virtual void setAnimation(CCArmatureAnimation* animation) { m_pAnimation = animation; }
    virtual CCArmatureAnimation* getAnimation() { return m_pAnimation; }

protected:
    CCMovementBoneData* m_pMovementBoneData;
    CCFrameData* m_pTweenData;
    CCFrameData* m_pFromFrame;
    CCFrameData* m_pBetweenFrame;
    CCBone* m_pBone;
    CCArmatureAnimation* m_pAnimation;
};

NS_CC_EXT_END

#endif
