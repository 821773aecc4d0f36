/*
 * Supplies what key frames share: storage for an easing choice and the step that wraps an action
 * in it. A subclass builds its plain action in getAction(duration) and passes it through
 * getEasingAction, which picks the wrapper by number from a table or builds a Bezier ease from
 * four parameters.
 */
#include "extensions/Studio/Action/ActionFrame.h"

#include "actions/CCEaseBackIn.h"
#include "actions/CCEaseBackInOut.h"
#include "actions/CCEaseBackOut.h"
#include "actions/CCEaseBounceIn.h"
#include "actions/CCEaseBounceInOut.h"
#include "actions/CCEaseBounceOut.h"
#include "actions/CCEaseElasticIn.h"
#include "actions/CCEaseElasticInOut.h"
#include "actions/CCEaseElasticOut.h"
#include "actions/CCEaseExponentialIn.h"
#include "actions/CCEaseExponentialInOut.h"
#include "actions/CCEaseExponentialOut.h"
#include "actions/CCEaseSineIn.h"
#include "actions/CCEaseSineInOut.h"
#include "actions/CCEaseSineOut.h"
#include "extensions/Studio/Action/CCEaseBezierAction.h"
#include "extensions/Studio/Action/CCEaseCircleActionIn.h"
#include "extensions/Studio/Action/CCEaseCircleActionInOut.h"
#include "extensions/Studio/Action/CCEaseCircleActionOut.h"
#include "extensions/Studio/Action/CCEaseCubicActionIn.h"
#include "extensions/Studio/Action/CCEaseCubicActionInOut.h"
#include "extensions/Studio/Action/CCEaseCubicActionOut.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionOut.h"
#include "extensions/Studio/Action/CCEaseQuarticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuarticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuinticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuinticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuinticActionOut.h"
#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

typedef CCActionInterval* (*EaseCreate)(CCActionInterval*);

// Gives every ease class's create the same signature, so that they fit in one table of function
// pointers.
template <typename T>
CCActionInterval* wrapIn(CCActionInterval* action)
{
    return T::create(action);
}

// Easing types 1 to 30, in order. There is no quartic ease-out: type 11 is the quadratic one.
const EaseCreate kEases[] = {
    wrapIn<CCEaseSineIn>,             wrapIn<CCEaseSineOut>,             wrapIn<CCEaseSineInOut>,
    wrapIn<CCEaseQuadraticActionIn>,  wrapIn<CCEaseQuadraticActionOut>,  wrapIn<CCEaseQuadraticActionInOut>,
    wrapIn<CCEaseCubicActionIn>,      wrapIn<CCEaseCubicActionOut>,      wrapIn<CCEaseCubicActionInOut>,
    wrapIn<CCEaseQuarticActionIn>,    wrapIn<CCEaseQuadraticActionOut>,  wrapIn<CCEaseQuarticActionInOut>,
    wrapIn<CCEaseQuinticActionIn>,    wrapIn<CCEaseQuinticActionOut>,    wrapIn<CCEaseQuinticActionInOut>,
    wrapIn<CCEaseExponentialIn>,      wrapIn<CCEaseExponentialOut>,      wrapIn<CCEaseExponentialInOut>,
    wrapIn<CCEaseCircleActionIn>,     wrapIn<CCEaseCircleActionOut>,     wrapIn<CCEaseCircleActionInOut>,
    wrapIn<CCEaseElasticIn>,          wrapIn<CCEaseElasticOut>,          wrapIn<CCEaseElasticInOut>,
    wrapIn<CCEaseBackIn>,             wrapIn<CCEaseBackOut>,             wrapIn<CCEaseBackInOut>,
    wrapIn<CCEaseBounceIn>,           wrapIn<CCEaseBounceOut>,           wrapIn<CCEaseBounceInOut>,
};

// Kept outside the table because this ease needs parameters besides the action.
const int kBezierEasing = -1;

}  // namespace

// Easing type 0 lies outside the table, so a new frame's action runs unwrapped.
ActionFrame::ActionFrame() : m_nFrameType(0), m_nFrameIndex(0), m_nEasingType(0)
{
}

ActionFrame::~ActionFrame()
{
}

// Fallback for a frame class without its own action: it logs and returns null, so callers must be
// ready for null.
CCActionInterval* ActionFrame::getAction(float)
{
    CCLog("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

// The source frame is ignored here, and the call goes on to the version that takes only a
// duration.
CCActionInterval* ActionFrame::getAction(float duration, ActionFrame*)
{
    return getAction(duration);
}

void ActionFrame::setEasingParameter(std::vector<float> parameter)
{
    m_tEasingParameter = std::move(parameter);
}

CCActionInterval* ActionFrame::getEasingAction(CCActionInterval* action)
{
    // Null passes through, so a subclass may hand over the result of a failed create unchecked.
    if (action == nullptr)
        return nullptr;
    if (m_nEasingType == kBezierEasing)
    {
        // Without its four control values the curve is undefined: the action runs unwrapped.
        if (m_tEasingParameter.size() < 4)
            return action;
        CCEaseBezierAction* ease = CCEaseBezierAction::create(action);
        ease->setBezierParamer(m_tEasingParameter[0], m_tEasingParameter[1], m_tEasingParameter[2],
                               m_tEasingParameter[3]);
        return ease;
    }
    const int count = static_cast<int>(sizeof(kEases) / sizeof(kEases[0]));
    // Types count from 1 and the table from 0: type 1 takes entry 0, the sine ease-in, and type 30
    // takes entry 29, the bounce ease-in-out. The range check keeps any other number from reading
    // outside the table.
    if (m_nEasingType >= 1 && m_nEasingType <= count)
        return kEases[m_nEasingType - 1](action);
    // Type 0 and unknown numbers such as 31 or -2 return the action as it came.
    return action;
}

NS_CC_EXT_END
