#ifndef LANTERN_ACTIONS_CCFLIPY3D_H
#define LANTERN_ACTIONS_CCFLIPY3D_H

#include "actions/CCFlipX3D.h"

NS_CC_BEGIN

/** Turns the picture about its horizontal axis on a 1 x 1 grid. */
class CCFlipY3D : public CCFlipX3D
{
public:
    static CCFlipY3D* create(float duration);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
};

NS_CC_END

#endif
