#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCARMATUREANIMATION_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_ANIMATION_CCARMATUREANIMATION_H

#include <queue>
#include <string>
#include <vector>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/Armature/animation/CCProcessBase.h"
#include "extensions/Studio/EventSelector.h"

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
    MOVEMENT_START = START,
    MOVEMENT_COMPLETE = COMPLETE,
    MOVEMENT_LOOP_COMPLETE = LOOP_COMPLETE,
};

typedef void (CCObject::*SEL_MovementEventCallFunc)(CCArmature*, MovementEventType, const char*);
typedef void (CCObject::*SEL_FrameEventCallFunc)(CCBone*, const char*, int, int);

#define movementEvent_selector(_SELECTOR) (::lantern::extension::SEL_MovementEventCallFunc)(&_SELECTOR)

/** A movement event waiting for delivery. */
struct CCMovementEvent
{
    CCArmature* armature;  // weak: queued and sent in one update, which holds the armature
    MovementEventType movementType;
    /** The movement's name when the event was queued. */
    std::string movementID;
};

/** A frame event waiting for delivery; it holds its own copy of the key frame's text. */
struct CCFrameEvent
{
    /** Weak: an earlier event's callback may remove the bone; the event is then dropped. */
    CCWeakRef<CCBone> bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

/** The movement player of one armature: starts movements by name, index or as a list, advances
 *  its clock and the tweens of the bones taking part, and delivers the events raised while
 *  doing so once all tweens have run, frame events first. */
class CCArmatureAnimation : public CCProcessBase
{
public:
    static CCArmatureAnimation* create(CCArmature* armature);

    CCArmatureAnimation();
    virtual ~CCArmatureAnimation();

    /** The armature is not held: it reads null once the armature is gone. The animation an
     *  armature plays refuses another armature (false, logged). */
    virtual bool init(CCArmature* armature);
    void update(float dt) override;
    void pause() override;
    void resume() override;
    void stop() override;

    virtual void setAnimationScale(float animationScale) { setSpeedScale(animationScale); }
    virtual float getAnimationScale() const { return getSpeedScale(); }
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return m_fSpeedScale; }
    /** The frame interval is fixed; the value is ignored. */
    virtual void setAnimationInternal(float animationInternal) {}

    /** Plays the named movement. -1 takes the duration-to or tween duration of the movement data,
     *  a negative loop its loop flag, 10000 its easing; a tween duration of 0 is the movement's
     *  duration. */
    virtual void play(const char* animationName, int durationTo = -1, int durationTween = -1, int loop = -1,
                      int tweenEasing = TWEEN_NONE);
    virtual void playByIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                             int tweenEasing = TWEEN_NONE);
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                               int tweenEasing = TWEEN_NONE);
    /** Plays the movements one after the other, each once; a looping list starts again. */
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void playWithArray(CCArray* movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexArray(CCArray* movementIndexes, int durationTo = -1, bool loop = true);

    /** Jumps to the frame of the current movement, raising no frame events. */
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    int getMovementCount();
    /** The movement being played; empty once it is complete. */
    std::string getCurrentMovementID();

    virtual CCObject* getUserObject() { return m_pUserObject; }
    /** Keeps the object (retained); one that owns this animation (its armature, say) is
     *  refused and logged, as by the script-object setter. */
    virtual void setUserObject(CCObject* userObject);
    CCDictionary* getScriptObjectDict() { return m_pScriptObjectDict; }
    void setScriptObjectDict(CCDictionary* dict);

    virtual CCAnimationData* getAnimationData() { return m_pAnimationData; }
    virtual void setAnimationData(CCAnimationData* data);

    void setMovementEventCallFunc(CCObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc);
    CCObject* getMovementEventTarget() const { return m_pMovementEventTarget; }
    SEL_MovementEventCallFunc getMovementEventCallFunc() const { return m_pMovementEventCallFunc; }

    /** Queues a movement event when a movement callback is set. */
    void movementEvent(CCArmature* armature, MovementEventType movementType, const char* movementID);
    /** Queues a frame event when a frame event callback is set; the tweens call it. */
    void frameEvent(CCBone* bone, const char* frameEventName, int originFrameIndex, int currentFrameIndex);
    bool isIgnoreFrameEvent() const { return m_bIgnoreFrameEvent; }

    CCArmature* getArmature() const;

protected:
    // The armature takes the tween of a bone it removes out of the tween list.
    friend class CCArmature;

    void updateHandler() override;
    /** Plays the next entry of an active movement list. */
    void updateMovementList();

    CCOwned<CCAnimationData> m_pAnimationData{this};
    float m_fSpeedScale;
    CCWeakRef<CCMovementData> m_pMovementData;  // ends with animation data a script replaces
    CCWeakRef<CCArmature> m_pArmature;
    std::string m_sMovementID;
    CCOwned<CCArray> m_pTweenList{this};
    bool m_bIgnoreFrameEvent;
    std::queue<CCFrameEvent> m_tFrameEventQueue;
    std::queue<CCMovementEvent> m_tMovementEventQueue;
    std::vector<std::string> m_tMovementList;
    bool m_bMovementListActive;
    bool m_bMovementListLooping;
    unsigned int m_uMovementListIndex;
    int m_nMovementListDurationTo;
    CCOwned<CCObject> m_pUserObject{this};
    CCOwned<CCDictionary> m_pScriptObjectDict{this};
    SEL_MovementEventCallFunc m_pMovementEventCallFunc;
    SEL_FrameEventCallFunc m_pFrameEventCallFunc;
    CCObject* m_pMovementEventTarget;  // weak: a selector target, kept by whoever set it
    CCObject* m_pFrameEventTarget;  // weak: a selector target, kept by whoever set it
};

NS_CC_EXT_END

#endif
