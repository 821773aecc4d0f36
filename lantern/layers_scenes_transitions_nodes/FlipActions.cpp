/*
 * Builds and starts the pair of camera sequences behind the flip transitions. ccFlipAnglesFor
 * turns an orientation into angles, and ccStartFlip gives each scene a sequence of the full
 * duration, divided at half time. Only the incoming scene's sequence calls finish.
 */
#include "layers_scenes_transitions_nodes/FlipActions.h"

#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCHide.h"
#include "actions/CCOrbitCamera.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "actions/CCSpawn.h"

NS_CC_BEGIN

ccFlipAngles ccFlipAnglesFor(tOrientation orientation, tOrientation forward, float inAngleX, float outAngleX)
{
    if (orientation == forward)
    {
        // The incoming camera goes from 270 to 360, facing front, after the outgoing one has gone
        // from 0 to 90, edge-on.
        return {270, 90, 90, inAngleX, outAngleX};
    }
    return {90, -90, -90, inAngleX, outAngleX};
}

void ccStartFlip(CCTransitionScene* transition, const ccFlipAngles& angles, bool zoom)
{
    CCScene* inScene = transition->getInScene();
    CCScene* outScene = transition->getOutScene();
    const float half = transition->getDuration() / 2;
    inScene->setVisible(false);

    CCFiniteTimeAction* inTurn = CCOrbitCamera::create(half, 1, 0, angles.inAngleZ, angles.inDeltaZ, angles.inAngleX, 0);
    CCFiniteTimeAction* outTurn = CCOrbitCamera::create(half, 1, 0, 0, angles.outDeltaZ, angles.outAngleX, 0);
    CCFiniteTimeAction* finish = CCCallFunc::create(transition, callfunc_selector(CCTransitionScene::finish));
    CCAction* inSequence = nullptr;
    CCAction* outSequence = nullptr;
    if (zoom)
    {
        // The spawn shows the scene as its turn and growth begin, so it first appears edge-on.
        inSequence = CCSequence::create(
            CCDelayTime::create(half), CCSpawn::create(inTurn, CCScaleTo::create(half, 1.0f), CCShow::create(), nullptr),
            finish, nullptr);
        // The closing delay pads this sequence to the full duration, level with the incoming one.
        outSequence = CCSequence::create(CCSpawn::create(outTurn, CCScaleTo::create(half, 0.5f), nullptr),
                                         CCHide::create(), CCDelayTime::create(half), nullptr);
        // Set before the actions run, so that the scale action has a half size to grow from.
        inScene->setScale(0.5f);
    }
    else
    {
        inSequence = CCSequence::create(CCDelayTime::create(half), CCShow::create(), inTurn, finish, nullptr);
        outSequence = CCSequence::create(outTurn, CCHide::create(), CCDelayTime::create(half), nullptr);
    }
    inScene->runAction(inSequence);
    outScene->runAction(outSequence);
}

NS_CC_END
