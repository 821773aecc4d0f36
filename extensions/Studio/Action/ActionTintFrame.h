/*
 * Declares the key frame that holds a target colour and makes the eased tint action leading to it.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONTINTFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONTINTFRAME_H

#include "extensions/Studio/Action/ActionFrame.h"
#include "ccTypes.h"

NS_CC_EXT_BEGIN

/** A key frame of a widget's colour. */
class ActionTintFrame : public ActionFrame
{
public:
    ActionTintFrame();
    virtual ~ActionTintFrame();

    void setColor(const ccColor3B& ccolor) { m_tColor = ccolor; }

    using ActionFrame::getAction;
    virtual CCActionInterval* getAction(float duration) override;

private:
    /* Copied from the caller's colour, so later changes there have no effect. */
    ccColor3B m_tColor;
};

NS_CC_EXT_END

#endif
