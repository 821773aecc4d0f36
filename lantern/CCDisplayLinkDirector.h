#ifndef LANTERN_CCDISPLAYLINKDIRECTOR_H
#define LANTERN_CCDISPLAYLINKDIRECTOR_H

#include "CCDirector.h"

NS_CC_BEGIN

/** The director whose frames the display link drives, one mainLoop per animation interval. */
class CCDisplayLinkDirector : public CCDirector
{
public:
    CCDisplayLinkDirector() : m_bAnimationStopped(false) {}

    virtual void mainLoop() override;
    virtual void setAnimationInterval(double dValue) override;
    virtual void startAnimation() override;
    virtual void stopAnimation() override;

protected:
    bool m_bAnimationStopped;
};

NS_CC_END

#endif
