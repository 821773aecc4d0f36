/*
 * Declares an ease along a quarter sine wave; its reverse wraps the reversed inner action in
 * CCEaseSineIn, the mirrored curve.
 */
#ifndef LANTERN_ACTIONS_CCEASESINEOUT_H
#define LANTERN_ACTIONS_CCEASESINEOUT_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Sine end. */
class CCEaseSineOut : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseSineOut* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
