/*
 * Scales the inner effect by a power of time, while the effect's own clock stays linear.
 */
#include "actions/CCAccelAmplitude.h"

#include <cmath>

NS_CC_BEGIN

void CCAccelAmplitude::update(float time)
{
    drive(powf(time, m_fRate), time);
}

NS_CC_END
