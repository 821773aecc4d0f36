#ifndef LANTERN_ACTIONS_CCACCELAMPLITUDE_H
#define LANTERN_ACTIONS_CCACCELAMPLITUDE_H

#include "actions/AmplitudeWrapper.h"

NS_CC_BEGIN

/** Ramps the inner effect's amplitude up: rate t^r. */
class CCAccelAmplitude : public AmplitudeWrapper<CCAccelAmplitude>
{
public:
    virtual void update(float time) override;
};

NS_CC_END

#endif
