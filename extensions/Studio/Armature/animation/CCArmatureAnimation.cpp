/*
 * Runs an armature's movements on a clock inherited from CCProcessBase. Starting a movement looks
 * it up by name, settles its durations and loop mode, and fills a tween list with the tweens of
 * the bones that have key frames in it. An update first moves the clock, whose handler changes
 * loop phases, queues movement events and starts the next entry of a movement list, then moves the
 * listed tweens and finally empties the two event queues into the callbacks. The tween list is
 * created by init and used without a null check, so init has to come before playing, pausing or
 * stopping. Playing also needs animation data to have been set.
 */
#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"

#include <cmath>

#include "cocoa/CCInteger.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCString.h"
#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/animation/CCTween.h"
#include "extensions/Studio/Armature/datas/CCAnimationData.h"
#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"
#include "extensions/Studio/Armature/datas/CCMovementData.h"
#include "platform/CCCommon.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_EXT_BEGIN

CCArmatureAnimation* CCArmatureAnimation::create(CCArmature* armature)
{
    return ccCreateIfInit<CCArmatureAnimation>([&](CCArmatureAnimation* animation) { return animation->init(armature); });
}

CCArmature* CCArmatureAnimation::getArmature() const { return m_pArmature.get(); }

CCArmatureAnimation::CCArmatureAnimation()
    : m_fSpeedScale(1.0f)
    , m_pMovementData(nullptr)
    , m_pArmature(nullptr)
    , m_bIgnoreFrameEvent(false)
    , m_bMovementListActive(false)
    , m_bMovementListLooping(false)
    , m_uMovementListIndex(0)
    , m_nMovementListDurationTo(-1)
    , m_pMovementEventCallFunc(nullptr)
    , m_pFrameEventCallFunc(nullptr)
    , m_pMovementEventTarget(nullptr)
    , m_pFrameEventTarget(nullptr)
{
}

CCArmatureAnimation::~CCArmatureAnimation()
{
    m_pTweenList.reset();
    m_pAnimationData.reset();
    // Chains of armatures through animation user objects end without a frame per link.
    m_pUserObject.reset();
    m_pScriptObjectDict.reset();
}

bool CCArmatureAnimation::init(CCArmature* armature)
{
    // The animation an armature plays is that armature's for good.
    CCArmature* current = m_pArmature.get();
    // Calling init again with the same armature passes this test, as does a call made after the
    // old armature has gone or has taken another animation. In those cases the tween list is
    // replaced by a new, empty one.
    if (current && current != armature && current->getAnimation() == this)
    {
        CCLog("lantern: CCArmatureAnimation::init: the animation plays armature \"%s\"; it is not made for another",
              current->getName().c_str());
        return false;
    }
    m_pArmature = armature;
    m_pTweenList.adopt(this, ccNewIfInit<CCArray>([](CCArray* list) { return list->init(); }),
                       "CCArmatureAnimation::init");
    return true;
}

void CCArmatureAnimation::pause()
{
    // The tweens keep play state and time of their own, so pausing the clock alone would not mark
    // them as paused.
    for (unsigned int i = 0; i < m_pTweenList->count(); i++)
        static_cast<CCTween*>(m_pTweenList->objectAtIndex(i))->pause();
    CCProcessBase::pause();
}

void CCArmatureAnimation::resume()
{
    for (unsigned int i = 0; i < m_pTweenList->count(); i++)
        static_cast<CCTween*>(m_pTweenList->objectAtIndex(i))->resume();
    CCProcessBase::resume();
}

void CCArmatureAnimation::stop()
{
    for (unsigned int i = 0; i < m_pTweenList->count(); i++)
        static_cast<CCTween*>(m_pTweenList->objectAtIndex(i))->stop();
    // With the list empty, a later update or resume reaches no tween; a new play call has to fill
    // it again.
    m_pTweenList->removeAllObjects();
    CCProcessBase::stop();
}

void CCArmatureAnimation::setSpeedScale(float speedScale)
{
    // Nothing is lost by returning early, because play works out m_fProcessScale again from the
    // stored speed whenever the movement changes.
    if (speedScale == m_fSpeedScale)
        return;
    m_fSpeedScale = speedScale;
    // The rate in use is the speed times the movement's own scale: speed 2 with a movement scale
    // of 0.5 gives 1. The movement data is held weakly, so once it is gone the speed counts alone.
    m_fProcessScale = m_pMovementData ? speedScale * m_pMovementData->scale : speedScale;

    if (!m_pArmature || !m_pArmature->getBoneDic())
        return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pArmature->getBoneDic(), element)
    {
        CCBone* bone = static_cast<CCBone*>(element->getObject());
        bone->getTween()->setProcessScale(m_fProcessScale);
        // A child armature takes this animation's resulting rate as its speed and multiplies it by
        // the scale of its own movement, so rates build up through nested armatures. A parent rate
        // of 2 and a child movement scale of 0.5 make the child run at 1.
        if (CCArmature* child = bone->getChildArmature())
            child->getAnimation()->setSpeedScale(m_fProcessScale);
    }
}

void CCArmatureAnimation::play(const char* animationName, int durationTo, int durationTween, int loop,
                               int tweenEasing)
{
    CCAssertOrReturn(m_pAnimationData, "m_pAnimationData can not be null");
    const std::string name = animationName ? animationName : "";
    CCMovementData* movementData = m_pAnimationData->getMovement(name);
    if (!movementData)
        CCLog("CCArmatureAnimation: armature \"%s\" has no movement \"%s\"",
              m_pArmature ? m_pArmature->getName().c_str() : m_pAnimationData->name.c_str(), name.c_str());
    CCAssertOrReturn(movementData, "m_pMovementData can not be null");
    // Stored only after the lookup has succeeded, so an unknown name leaves the current movement,
    // its clock and its tweens as they were.
    m_pMovementData = movementData;

    m_nRawDuration = movementData->duration;
    m_sMovementID = name;
    m_fProcessScale = m_fSpeedScale * movementData->scale;

    durationTo = durationTo == -1 ? movementData->durationTo : durationTo;
    durationTween = durationTween == -1 ? movementData->durationTween : durationTween;
    // Has to follow the -1 step, because the movement data may itself hold 0. An argument of -1
    // with a data value of 0 and a duration of 30 becomes 0 and then 30.
    durationTween = durationTween == 0 ? movementData->duration : durationTween;
    tweenEasing = tweenEasing == TWEEN_NONE ? movementData->tweenEasing : tweenEasing;
    loop = loop < 0 ? (movementData->loop ? 1 : 0) : loop;

    // A direct play call thereby ends a running movement list. updateMovementList, which also
    // plays through here, sets the flag again afterwards.
    m_bMovementListActive = false;
    CCProcessBase::play(durationTo, durationTween, loop, tweenEasing);

    if (m_nRawDuration == 0)
    {
        m_eLoopType = LOOP_SINGLE_FRAME;
    }
    else
    {
        // The transition types cover the first phase, the blend into the movement. When it ends,
        // updateHandler switches to the plain type and takes m_nLoopFrames as the new phase
        // length.
        m_eLoopType = loop ? LOOP_REPEAT_TRANSITION : LOOP_ONCE_TRANSITION;
        m_nLoopFrames = durationTween;
    }

    // Rebuilt for every movement, so a bone that took part in the last one but has no key frames
    // in this one gets no further tween updates from here.
    m_pTweenList->removeAllObjects();
    if (!m_pArmature)
        return;

    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pArmature->getBoneDic(), element)
    {
        CCBone* bone = static_cast<CCBone*>(element->getObject());
        CCMovementBoneData* movementBoneData = movementData->getMovementBoneData(bone->getName());
        CCTween* tween = bone->getTween();
        if (movementBoneData && movementBoneData->frameList.count() > 0)
        {
            m_pTweenList->addObject(tween);
            // The bone data takes the duration of the whole movement before the tween starts on
            // it, so the bones of one movement share the same length.
            movementBoneData->duration = static_cast<float>(movementData->duration);
            tween->play(movementBoneData, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(m_fProcessScale);
            if (CCArmature* child = bone->getChildArmature())
                child->getAnimation()->setSpeedScale(m_fProcessScale);
        }
        else if (!bone->getIgnoreMovementBoneData())
        {
            // A bone without key frames in this movement loses its display and its tween stops.
            // One set to ignore movement bone data skips this branch and keeps the display it has.
            bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
            tween->stop();
        }
    }

    // A step of zero time brings the bones to the new movement now instead of at the next tick.
    m_pArmature->update(0);
}

void CCArmatureAnimation::playByIndex(int animationIndex, int durationTo, int durationTween, int loop,
                                      int tweenEasing)
{
    playWithIndex(animationIndex, durationTo, durationTween, loop, tweenEasing);
}

void CCArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int durationTween, int loop,
                                        int tweenEasing)
{
    CCAssertOrReturn(m_pAnimationData, "m_pAnimationData can not be null");
    const std::vector<std::string>& movName = m_pAnimationData->movementNames;
    CCAssertOrReturn((animationIndex > -1) && ((unsigned int)animationIndex < movName.size()),
                     "(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())");
    // A copy: playing may replace the animation data's names.
    std::string animationName = movName[animationIndex];
    play(animationName.c_str(), durationTo, durationTween, loop, tweenEasing);
}

void CCArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop)
{
    // Copied before the clear, so an argument that refers to the current list still has its
    // entries. An empty list starts nothing and leaves the current movement playing.
    std::vector<std::string> names = movementNames;
    m_tMovementList.clear();
    m_bMovementListLooping = loop;
    m_nMovementListDurationTo = durationTo;
    m_bMovementListActive = true;
    m_uMovementListIndex = 0;
    m_tMovementList.swap(names);
    updateMovementList();
}

void CCArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop)
{
    CCAssertOrReturn(m_pAnimationData, "m_pAnimationData can not be null");
    const std::vector<std::string>& movName = m_pAnimationData->movementNames;
    std::vector<std::string> names;
    for (int index : movementIndexes)
    {
        // One index out of range gives up the whole call, and because names are gathered first,
        // the list already running is not touched.
        CCAssertOrReturn((index > -1) && ((unsigned int)index < movName.size()),
                         "(animationIndex > -1) && ((unsigned int)animationIndex < movName.size())");
        names.push_back(movName[index]);
    }
    playWithNames(names, durationTo, loop);
}

void CCArmatureAnimation::playWithArray(CCArray* movementNames, int durationTo, bool loop)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; movementNames && i < movementNames->count(); i++)
    {
        // Entries that are not CCString objects are skipped, and a null array counts as an empty
        // list.
        if (CCString* name = dynamic_cast<CCString*>(movementNames->objectAtIndex(i)))
            names.push_back(name->getCString());
    }
    playWithNames(names, durationTo, loop);
}

void CCArmatureAnimation::playWithIndexArray(CCArray* movementIndexes, int durationTo, bool loop)
{
    std::vector<int> indexes;
    for (unsigned int i = 0; movementIndexes && i < movementIndexes->count(); i++)
    {
        // Entries of another type are skipped here, unlike a CCInteger that is out of range, which
        // makes playWithIndexes refuse the whole list.
        if (CCInteger* index = dynamic_cast<CCInteger*>(movementIndexes->objectAtIndex(i)))
            indexes.push_back(index->getValue());
    }
    playWithIndexes(indexes, durationTo, loop);
}

void CCArmatureAnimation::updateMovementList()
{
    if (!m_bMovementListActive || m_tMovementList.empty())
        return;
    if (m_bMovementListLooping)
    {
        // Taken before playing: a callback may start another list.
        std::string name = m_tMovementList[m_uMovementListIndex];
        // With three names the index runs 0, 1, 2 and then 0 again. It moves on before play, since
        // a callback run from there may start a list with an index of its own.
        m_uMovementListIndex = (m_uMovementListIndex + 1) % m_tMovementList.size();
        // The loop argument is 0 even if the movement data asks for looping: the next entry starts
        // when this one completes, and a repeating movement would not get there.
        play(name.c_str(), m_nMovementListDurationTo, -1, 0, TWEEN_NONE);
    }
    else if (m_uMovementListIndex < m_tMovementList.size())
    {
        std::string name = m_tMovementList[m_uMovementListIndex];
        m_uMovementListIndex++;
        play(name.c_str(), m_nMovementListDurationTo, -1, 0, TWEEN_NONE);
    }
    else
    {
        return;
    }
    // play has just cleared the flag; without setting it again the list would stop after this
    // entry.
    m_bMovementListActive = true;
}

void CCArmatureAnimation::gotoAndPlay(int frameIndex)
{
    // Frames run from 0 to duration - 1, so a movement of duration 0 accepts no frame at all.
    if (!m_pMovementData || frameIndex < 0 || frameIndex >= m_pMovementData->duration)
    {
        CCLOG("Please ensure you have played a movement, and the frameIndex is in the range.");
        return;
    }

    // The old value is put back at the end instead of false, because a frame event callback may
    // call this while update has the flag set.
    const bool ignoreFrameEvent = m_bIgnoreFrameEvent;
    m_bIgnoreFrameEvent = true;
    m_bIsPlaying = true;
    m_bIsComplete = m_bIsPause = false;

    CCProcessBase::gotoFrame(frameIndex);
    const int duration = m_pMovementData->duration;
    // The last frame maps to 1: index 15 in a movement of 31 frames gives 15 / 30 = 0.5, and with
    // a phase of 60 frames the current frame becomes 30. A duration of 1 would divide by zero,
    // hence the test.
    m_fCurrentPercent = duration > 1 ? static_cast<float>(m_nCurrentFrameIndex) / (duration - 1) : 0;
    m_fCurrentFrame = m_nPhaseFrames * m_fCurrentPercent;

    for (unsigned int i = 0; i < m_pTweenList->count(); i++)
        static_cast<CCTween*>(m_pTweenList->objectAtIndex(i))->gotoAndPlay(frameIndex);
    if (m_pArmature)
        m_pArmature->update(0);
    m_bIgnoreFrameEvent = ignoreFrameEvent;
}

void CCArmatureAnimation::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    // Must come second, as gotoAndPlay clears the pause flag. If the frame is refused, the
    // animation is still paused where it stands.
    pause();
}

int CCArmatureAnimation::getMovementCount()
{
    return m_pAnimationData ? m_pAnimationData->getMovementCount() : 0;
}

std::string CCArmatureAnimation::getCurrentMovementID()
{
    if (m_bIsComplete)
        return "";
    return m_sMovementID;
}

void CCArmatureAnimation::update(float dt)
{
    // A callback may remove the armature, and with it this animation, from the scene.
    const CCObjectHold holdArmature(m_pArmature.get());

    // When this completes a list entry, the next movement starts inside the call and refills the
    // tween list, so the loop below already moves the new tweens by dt.
    CCProcessBase::update(dt);
    // By index: a tween may start a child's movement whose callbacks play this armature again.
    for (unsigned int i = 0; i < m_pTweenList->count(); i++)
        static_cast<CCTween*>(m_pTweenList->objectAtIndex(i))->update(dt);

    while (!m_tFrameEventQueue.empty())
    {
        CCFrameEvent event = std::move(m_tFrameEventQueue.front());
        // Removed before the callback runs, so an update nested inside the callback does not
        // deliver the same event again.
        m_tFrameEventQueue.pop();
        // An earlier event's callback may have removed the bone.
        if (!m_pFrameEventTarget || !m_pFrameEventCallFunc || !event.bone)
            continue;
        // Set during the callback so that jumps or plays made from it do not raise frame events
        // that feed this same loop.
        m_bIgnoreFrameEvent = true;
        (m_pFrameEventTarget->*m_pFrameEventCallFunc)(event.bone.get(), event.frameEventName.c_str(),
                                                      event.originFrameIndex, event.currentFrameIndex);
        m_bIgnoreFrameEvent = false;
    }

    while (!m_tMovementEventQueue.empty())
    {
        CCMovementEvent event = std::move(m_tMovementEventQueue.front());
        m_tMovementEventQueue.pop();
        if (!m_pMovementEventTarget || !m_pMovementEventCallFunc)
            continue;
        (m_pMovementEventTarget->*m_pMovementEventCallFunc)(event.armature, event.movementType,
                                                            event.movementID.c_str());
    }
}

void CCArmatureAnimation::updateHandler()
{
    if (m_fCurrentPercent < 1)
        return;

    switch (m_eLoopType)
    {
    case LOOP_ONCE_TRANSITION:
        m_eLoopType = LOOP_ONCE;
        // The time past the blend carries over into the movement. At 1.2 of a 10-frame blend, 2
        // frames are left, which is about 0.07 of a 30-frame movement. If the rest already fills
        // the movement, no start event is queued and the LOOP_ONCE case finishes it on a later
        // call.
        m_fCurrentFrame = (m_fCurrentPercent - 1) * m_nPhaseFrames;
        m_fCurrentPercent = m_fCurrentFrame / m_nLoopFrames;
        if (m_fCurrentPercent < 1)
        {
            m_nPhaseFrames = m_nLoopFrames;
            movementEvent(m_pArmature.get(), MOVEMENT_START, m_sMovementID.c_str());
        }
        break;
    case LOOP_REPEAT_TRANSITION:
        m_eLoopType = LOOP_REPEAT;
        m_fCurrentPercent = std::fmod(m_fCurrentPercent, 1.0f);
        // Wrapped by the old phase length, so this has to come before the next line replaces it:
        // frame 12 of a 10-frame blend becomes 2. A phase of 0 frames gives 0, as fmod by zero is
        // not a number.
        m_fCurrentFrame = m_nPhaseFrames ? std::fmod(m_fCurrentFrame, static_cast<float>(m_nPhaseFrames)) : 0;
        m_nPhaseFrames = m_nLoopFrames > 0 ? m_nLoopFrames : 1;
        movementEvent(m_pArmature.get(), MOVEMENT_START, m_sMovementID.c_str());
        break;
    case LOOP_ONCE:
    case LOOP_SINGLE_FRAME:
        m_fCurrentPercent = 1;
        m_bIsComplete = true;
        m_bIsPlaying = false;
        // Queued before the list moves on, so the event carries the name of the finished movement.
        // In a list of "a" and "b", the callback hears that "a" completed while "b" is already the
        // current movement.
        movementEvent(m_pArmature.get(), MOVEMENT_COMPLETE, m_sMovementID.c_str());
        // Comes after the completion flags are set; the other way round they would mark the newly
        // started movement as complete.
        updateMovementList();
        break;
    default:
        // A repeating movement keeps its overrun: frame 34 of 30 goes on from frame 4.
        if (m_nPhaseFrames > 0)
            m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_nPhaseFrames));
        movementEvent(m_pArmature.get(), MOVEMENT_LOOP_COMPLETE, m_sMovementID.c_str());
        break;
    }
}

void CCArmatureAnimation::movementEvent(CCArmature* armature, MovementEventType movementType, const char* movementID)
{
    // Without a callback nothing is queued, so a callback set later does not hear of earlier
    // events. update tests the pair again, since it may be cleared between queuing and delivery.
    if (m_pMovementEventTarget && m_pMovementEventCallFunc)
        m_tMovementEventQueue.push(CCMovementEvent{armature, movementType, movementID ? movementID : ""});
}

void CCArmatureAnimation::frameEvent(CCBone* bone, const char* frameEventName, int originFrameIndex,
                                     int currentFrameIndex)
{
    if (m_pFrameEventTarget && m_pFrameEventCallFunc)
        m_tFrameEventQueue.push(
            CCFrameEvent{bone, frameEventName ? frameEventName : "", originFrameIndex, currentFrameIndex});
}

void CCArmatureAnimation::setAnimationData(CCAnimationData* data)
{
    // This does not stop the clock or the tweens. If the replaced data ends, the weak
    // m_pMovementData reads null and gotoAndPlay refuses frames until the next play.
    m_pAnimationData.set(this, data, "CCArmatureAnimation::setAnimationData");
}

void CCArmatureAnimation::setUserObject(CCObject* userObject)
{
    m_pUserObject.set(this, userObject, "CCArmatureAnimation::setUserObject");
}

void CCArmatureAnimation::setScriptObjectDict(CCDictionary* dict)
{
    m_pScriptObjectDict.set(this, dict, "CCArmatureAnimation::setScriptObjectDict");
}

void CCArmatureAnimation::setMovementEventCallFunc(CCObject* target, SEL_MovementEventCallFunc callFunc)
{
    // Queued events go to whichever target is set at delivery. A null target or function makes
    // update drop those still waiting.
    m_pMovementEventTarget = target;
    m_pMovementEventCallFunc = callFunc;
}

void CCArmatureAnimation::setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc)
{
    // A change made from inside a frame event callback applies from the next queued event on,
    // because update reads both fields again for each one.
    m_pFrameEventTarget = target;
    m_pFrameEventCallFunc = callFunc;
}

NS_CC_EXT_END
