/*
 * Hands drive() a falling rate: with m_fRate 2, time 0.5 gives 0.25.
 */
#include "actions/CCDeccelAmplitude.h"

#include <cmath>

NS_CC_BEGIN

void CCDeccelAmplitude::update(float time)
{
    drive(powf(1 - time, m_fRate), time);
}

NS_CC_END
