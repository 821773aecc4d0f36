/*
 * Eases an inner action by sending the time through a cubic Bezier curve before passing it on.
 */
#include "extensions/Studio/Action/CCEaseBezierAction.h"

#include <cmath>

NS_CC_EXT_BEGIN

float bezieratFunction(float a, float b, float c, float d, float t)
{
    // The four weights add up to 1; with values 0, 0, 0, 1 and t = 0.5 only the last term counts,
    // giving 0.125.
    return powf(1 - t, 3) * a + 3 * t * powf(1 - t, 2) * b + 3 * powf(t, 2) * (1 - t) * c + powf(t, 3) * d;
}

CCEaseBezierAction* CCEaseBezierAction::create(CCActionInterval* pAction)
{
    return createEase<CCEaseBezierAction>(pAction);
}

CCObject* CCEaseBezierAction::copyWithZone(CCZone* pZone)
{
    CCEaseBezierAction* pCopy = static_cast<CCEaseBezierAction*>(copyEase<CCEaseBezierAction>(pZone));
    pCopy->setBezierParamer(m_fP0, m_fP1, m_fP2, m_fP3);
    return pCopy;
}

void CCEaseBezierAction::update(float time)
{
    m_pInner->update(bezieratFunction(m_fP0, m_fP1, m_fP2, m_fP3, time));
}

CCActionInterval* CCEaseBezierAction::reverse()
{
    // Swapping the control values end for end runs the curve backwards, in step with the reversed
    // inner action.
    CCEaseBezierAction* pReverse = CCEaseBezierAction::create(m_pInner->reverse());
    if (pReverse != nullptr)
        pReverse->setBezierParamer(m_fP3, m_fP2, m_fP1, m_fP0);
    return pReverse;
}

void CCEaseBezierAction::setBezierParamer(float p0, float p1, float p2, float p3)
{
    m_fP0 = p0;
    m_fP1 = p1;
    m_fP2 = p2;
    m_fP3 = p3;
}

NS_CC_EXT_END
