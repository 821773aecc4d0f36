#ifndef LANTERN_ACTIONS_CCFLIPX_H
#define LANTERN_ACTIONS_CCFLIPX_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Sets a sprite's horizontal mirroring; other nodes are left as they are. */
class CCFlipX : public CCActionInstant
{
public:
    CCFlipX() : m_bFlipX(false) {}

    static CCFlipX* create(bool x);
    bool initWithFlipX(bool x);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCFiniteTimeAction* reverse() override;

protected:
    bool m_bFlipX;
};

NS_CC_END

#endif
