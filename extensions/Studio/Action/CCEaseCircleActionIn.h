#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASECIRCLEACTIONIN_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASECIRCLEACTIONIN_H

#include "actions/CCActionEase.h"

NS_CC_EXT_BEGIN

/** Circular start: the lower right quarter of a circle. */
class CCEaseCircleActionIn : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseCircleActionIn* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** The same ease around the inner action's reverse. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_EXT_END

#endif
