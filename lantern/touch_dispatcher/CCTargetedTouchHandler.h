#ifndef LANTERN_TOUCH_DISPATCHER_CCTARGETEDTOUCHHANDLER_H
#define LANTERN_TOUCH_DISPATCHER_CCTARGETEDTOUCHHANDLER_H

#include "base_nodes/CCOwned.h"
#include "touch_dispatcher/CCTouchHandler.h"

NS_CC_BEGIN

class CCSet;

/** A delegate that takes touches one at a time: it follows the touches it claimed in began
 *  and, when it swallows, hides them from every handler after it. */
class CCTargetedTouchHandler : public CCTouchHandler
{
public:
    CCTargetedTouchHandler();
    virtual ~CCTargetedTouchHandler();

    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);
    bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }
    CCSet* getClaimedTouches() { return m_pClaimedTouches; }

protected:
    bool m_bSwallowsTouches;
    CCOwned<CCSet> m_pClaimedTouches{this};
};

NS_CC_END

#endif
