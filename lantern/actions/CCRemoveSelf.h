#ifndef LANTERN_ACTIONS_CCREMOVESELF_H
#define LANTERN_ACTIONS_CCREMOVESELF_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Removes its target from the target's parent, with or without cleaning it up. */
class CCRemoveSelf : public CCActionInstant
{
public:
    CCRemoveSelf() : m_bIsNeedCleanUp(true) {}

    static CCRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCFiniteTimeAction* reverse() override;

protected:
    bool m_bIsNeedCleanUp;
};

NS_CC_END

#endif
