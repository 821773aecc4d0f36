#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASEQUARTICACTIONINOUT_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASEQUARTICACTIONINOUT_H

#include "actions/CCActionEase.h"

NS_CC_EXT_BEGIN

/** Quartic start and end, meeting at the half. */
class CCEaseQuarticActionInOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseQuarticActionInOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** The same ease around the inner action's reverse. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_EXT_END

#endif
