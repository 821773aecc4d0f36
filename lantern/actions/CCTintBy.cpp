/*
 * Shifts a node's colour by signed amounts over the duration. The start records the node's colour,
 * and each update computes from that record and not from the current colour, so updates do not add
 * up and time may repeat or run back.
 */
#include "actions/CCTintBy.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCTintBy* CCTintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return ccCreateInterval<CCTintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool CCTintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

CCObject* CCTintBy::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCTintBy> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // The recorded start colour is not handed over; the copy reads its own when it starts.
    copy->initWithDuration(m_fDuration, m_deltaR, m_deltaG, m_deltaB);
    return copy.get();
}

void CCTintBy::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget)
    {
        const ccColor3B color = pTarget->getColor();
        m_fromR = color.r;
        m_fromG = color.g;
        m_fromB = color.b;
    }
}

void CCTintBy::update(float time)
{
    if (m_pTarget)
    {
        // From 200 with a delta of -100, time 0.25 gives 200 - 25 = 175.
        m_pTarget->setColor(ccc3(ccTruncateToByte(m_fromR + m_deltaR * time),
                                 ccTruncateToByte(m_fromG + m_deltaG * time),
                                 ccTruncateToByte(m_fromB + m_deltaB * time)));
    }
}

CCActionInterval* CCTintBy::reverse()
{
    // Negating an int16_t yields an int, hence the casts. The reverse counts from the colour its
    // target has when it starts.
    return CCTintBy::create(m_fDuration, static_cast<int16_t>(-m_deltaR), static_cast<int16_t>(-m_deltaG),
                            static_cast<int16_t>(-m_deltaB));
}

NS_CC_END
