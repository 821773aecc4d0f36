/*
 * Raises a triangle wave of time to the rate.
 */
#include "actions/CCAccelDeccelAmplitude.h"

#include <cmath>

NS_CC_BEGIN

void CCAccelDeccelAmplitude::update(float time)
{
    float f = time * 2;
    if (f > 1)
    {
        // Folds the second half back down: time 0.75 gives 1.5, then 0.5.
        f = 1 - (f - 1);
    }
    drive(powf(f, m_fRate), time);
}

NS_CC_END
