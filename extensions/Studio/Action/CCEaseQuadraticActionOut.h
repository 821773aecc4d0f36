#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASEQUADRATICACTIONOUT_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_CCEASEQUADRATICACTIONOUT_H

#include "actions/CCActionEase.h"

NS_CC_EXT_BEGIN

/** Quadratic end. */
class CCEaseQuadraticActionOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseQuadraticActionOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    /** The same ease around the inner action's reverse. */
    virtual CCActionInterval* reverse() override;
};

NS_CC_EXT_END

#endif
