#ifndef LANTERN_ACTIONS_CCBEZIERTO_H
#define LANTERN_ACTIONS_CCBEZIERTO_H

#include "actions/CCBezierBy.h"

NS_CC_BEGIN

/** Moves its target along a cubic Bezier curve given in absolute points; the relative curve is
 *  taken again at every start. */
class CCBezierTo : public CCBezierBy
{
public:
    static CCBezierTo* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;

protected:
    ccBezierConfig m_sToConfig;
};

NS_CC_END

#endif
