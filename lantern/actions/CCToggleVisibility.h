/*
 * Declares an instant action without state of its own; update works from the target's current
 * visibility.
 */
#ifndef LANTERN_ACTIONS_CCTOGGLEVISIBILITY_H
#define LANTERN_ACTIONS_CCTOGGLEVISIBILITY_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Flips its target's visibility. */
class CCToggleVisibility : public CCActionInstant
{
public:
    static CCToggleVisibility* create();

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
};

NS_CC_END

#endif
