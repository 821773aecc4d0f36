#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYER_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCLAYER_H

#include "base_nodes/CCNode.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/CCAccelerometerDelegate.h"

NS_CC_BEGIN

/** A window-sized node that forwards accelerometer samples and the back and menu keys to its
 *  script listeners; a touch-enabled layer is hit anywhere on the window. */
class CCLayer : public CCNode, public CCAccelerometerDelegate, public CCKeypadDelegate
{
public:
    CCLayer();
    virtual ~CCLayer();

    static CCLayer* create();
    virtual bool init() override;

    virtual void onEnter() override;
    virtual void onEnterTransitionDidFinish() override;
    virtual void onExit() override;

    virtual void didAccelerate(CCAcceleration* pAccelerationValue) override;
    virtual bool isAccelerometerEnabled();
    virtual void setAccelerometerEnabled(bool value);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled();
    virtual void setKeypadEnabled(bool value);
    virtual void keyBackClicked() override;
    virtual void keyMenuClicked() override;

protected:
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;
};

NS_CC_END

#endif
