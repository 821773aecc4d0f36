/*
 * Declares the key frame that holds a horizontal and a vertical scale and makes the eased action
 * leading to them.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONSCALEFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONSCALEFRAME_H

#include "extensions/Studio/Action/ActionFrame.h"

NS_CC_EXT_BEGIN

/** A key frame of a widget's scale. */
class ActionScaleFrame : public ActionFrame
{
public:
    ActionScaleFrame();
    virtual ~ActionScaleFrame();

    void setScaleX(float scaleX) { m_fScaleX = scaleX; }
    void setScaleY(float scaleY) { m_fScaleY = scaleY; }

    using ActionFrame::getAction;
    virtual CCActionInterval* getAction(float duration) override;

private:
    /* Both factors start at 1, so a frame left unset scales to normal size. */
    float m_fScaleX;
    float m_fScaleY;
};

NS_CC_EXT_END

#endif
