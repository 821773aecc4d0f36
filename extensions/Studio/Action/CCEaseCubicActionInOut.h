#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASECUBICACTIONINOUT_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASECUBICACTIONINOUT_H

#include "actions/CCActionEase.h"

NS_CC_EXT_BEGIN

/** Cubic start and end, meeting at the half. */
class CCEaseCubicActionInOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseCubicActionInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** The same ease around the inner action's reverse. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_EXT_END

#endif
