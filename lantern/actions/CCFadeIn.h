#ifndef LANTERN_ACTIONS_CCFADEIN_H
#define LANTERN_ACTIONS_CCFADEIN_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** Fades its target in: opacity from 0 to 255 (truncated). */
class CCFadeIn : public CCActionInterval
{
public:
    static CCFadeIn* create(float d);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
