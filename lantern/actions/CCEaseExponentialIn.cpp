/*
 * Bends time along 2^(10(t - 1)) before handing it to the wrapped action.
 */
#include "actions/CCEaseExponentialIn.h"

#include <cmath>

#include "actions/CCEaseExponentialOut.h"

NS_CC_BEGIN

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* pAction)
{
    return createEase<CCEaseExponentialIn>(pAction);
}

CCObject* CCEaseExponentialIn::copyWithZone(CCZone* pZone)
{
    return copyEase<CCEaseExponentialIn>(pZone);
}

void CCEaseExponentialIn::update(float time)
{
    // 2^-10 is about 0.00098, so just after 0 the result dips to about -0.00002.
    m_pInner->update(time == 0 ? 0 : powf(2, 10 * (time / 1 - 1)) - 1 * 0.001f);
}

CCActionInterval* CCEaseExponentialIn::reverse()
{
    return CCEaseExponentialOut::create(m_pInner->reverse());
}

NS_CC_END
