#ifndef LANTERN_ACTIONS_CCACCELDECCELAMPLITUDE_H
#define LANTERN_ACTIONS_CCACCELDECCELAMPLITUDE_H

#include "actions/AmplitudeWrapper.h"

NS_CC_BEGIN

/** Ramps the inner effect's amplitude up to full at half time and back to 0 at the end. */
class CCAccelDeccelAmplitude : public AmplitudeWrapper<CCAccelDeccelAmplitude>
{
public:
    virtual void update(float time) override;
};

NS_CC_END

#endif
