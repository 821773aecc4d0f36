/*
 * Declares an ease along a quarter cosine wave; its reverse wraps the reversed inner action in
 * CCEaseSineOut, the mirrored curve.
 */
#ifndef LANTERN_ACTIONS_CCEASESINEIN_H
#define LANTERN_ACTIONS_CCEASESINEIN_H

#include "actions/CCActionEase.h"

NS_CC_BEGIN

/** Sine start. */
class CCEaseSineIn : public CCActionEase
{
public:
    /** Null when the init fails. */
    static CCEaseSineIn* create(CCActionInterval* pAction);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCActionInterval* reverse() override;
};

NS_CC_END

#endif
