#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCARMATUREANIMATION_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCARMATUREANIMATION_H

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

class CCAnimationData;
class CCArmature;
class CCBone;
class CCMovementData;

enum MovementEventType
{
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};

typedef void (CCObject::*SEL_MovementEventCallFunc)(CCArmature*, MovementEventType, const char*);
typedef void (CCObject::*SEL_FrameEventCallFunc)(CCBone*, const char*, int, int);

#define movementEvent_selector(_SELECTOR) (::lantern::extension::SEL_MovementEventCallFunc)(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) (::lantern::extension::SEL_FrameEventCallFunc)(&_SELECTOR)

/** The movement player of one armature: holds its movements and the callbacks that receive its
 *  events. Playing movements is not built yet; update does nothing. */
class CCArmatureAnimation : public CCObject
{
public:
    static CCArmatureAnimation* create(CCArmature* armature);

    CCArmatureAnimation();
    virtual ~CCArmatureAnimation();

    virtual bool init(CCArmature* armature);
    virtual void update(float dt);

    virtual CCAnimationData* getAnimationData() { return m_pAnimationData; }
    virtual void setAnimationData(CCAnimationData* data);

    void setMovementEventCallFunc(CCObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc);
    CCObject* getMovementEventTarget() const { return m_pMovementEventTarget; }
    SEL_MovementEventCallFunc getMovementEventCallFunc() const { return m_pMovementEventCallFunc; }

    CCArmature* getArmature() const { return m_pArmature; }

protected:
    CCAnimationData* m_pAnimationData;
    float m_fSpeedScale;
    CCMovementData* m_pMovementData;
    CCArmature* m_pArmature;
    CCArray* m_pTweenList;
    SEL_MovementEventCallFunc m_pMovementEventCallFunc;
    SEL_FrameEventCallFunc m_pFrameEventCallFunc;
    CCObject* m_pMovementEventTarget;
    CCObject* m_pFrameEventTarget;
};

NS_CC_EXT_END

#endif
