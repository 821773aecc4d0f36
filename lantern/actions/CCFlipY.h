#ifndef LANTERN_ACTIONS_CCFLIPY_H
#define LANTERN_ACTIONS_CCFLIPY_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Sets a sprite's vertical mirroring; other nodes are left as they are. */
class CCFlipY : public CCActionInstant
{
public:
    CCFlipY() : m_bFlipY(false) {}

    static CCFlipY* create(bool y);
    bool initWithFlipY(bool y);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCFiniteTimeAction* reverse() override;

protected:
    bool m_bFlipY;
};

NS_CC_END

#endif
