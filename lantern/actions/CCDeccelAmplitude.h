#ifndef LANTERN_ACTIONS_CCDECCELAMPLITUDE_H
#define LANTERN_ACTIONS_CCDECCELAMPLITUDE_H

#include "actions/AmplitudeWrapper.h"

NS_CC_BEGIN

/** Ramps the inner effect's amplitude down: rate (1 - t)^r. */
class CCDeccelAmplitude : public AmplitudeWrapper<CCDeccelAmplitude>
{
public:
    virtual void update(float time) override;
};

NS_CC_END

#endif
