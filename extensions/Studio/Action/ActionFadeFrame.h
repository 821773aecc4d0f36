#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONFADEFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONFADEFRAME_H

#include "extensions/Studio/Action/ActionFrame.h"

NS_CC_EXT_BEGIN

/** A key frame of a widget's opacity. */
class ActionFadeFrame : public ActionFrame
{
public:
    ActionFadeFrame();
    virtual ~ActionFadeFrame();

    /** Kept as given; the action fades to it cut to a byte (300 fades to 44). */
    void setOpacity(int opacity) { m_fOpacity = static_cast<float>(opacity); }

    using ActionFrame::getAction;
    virtual CCActionInterval* getAction(float duration) override;

private:
    float m_fOpacity;
};

NS_CC_EXT_END

#endif
