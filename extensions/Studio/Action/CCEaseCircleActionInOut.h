#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASECIRCLEACTIONINOUT_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASECIRCLEACTIONINOUT_H

#include "actions/CCActionEase.h"

NS_CC_EXT_BEGIN

/** Circular start and end, meeting at the half. */
class CCEaseCircleActionInOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseCircleActionInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** The same ease around the inner action's reverse. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_EXT_END

#endif
