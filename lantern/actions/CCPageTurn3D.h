#ifndef LANTERN_ACTIONS_CCPAGETURN3D_H
#define LANTERN_ACTIONS_CCPAGETURN3D_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Curls the picture like a page being turned, from its bottom-right corner over towards its
 *  left edge, around a cone whose apex lies below the page. */
class CCPageTurn3D : public CCGrid3DAction
{
public:
    static CCPageTurn3D* create(float duration, const CCSize& gridSize);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
};

NS_CC_END

#endif
