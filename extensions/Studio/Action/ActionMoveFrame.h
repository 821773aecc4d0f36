/*
 * Declares the key frame that stores a target position and turns it into an eased move.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONMOVEFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONMOVEFRAME_H

#include "extensions/Studio/Action/ActionFrame.h"
#include "cocoa/CCGeometry.h"

NS_CC_EXT_BEGIN

/** A key frame of a widget's position. */
class ActionMoveFrame : public ActionFrame
{
public:
    ActionMoveFrame();
    virtual ~ActionMoveFrame();

    void setPosition(const CCPoint& pos) { m_tPosition = pos; }

    using ActionFrame::getAction;
    /* Declaring this overload alone would hide the two-argument getAction of the base; the using
       line above keeps it visible. */
    virtual CCActionInterval* getAction(float duration) override;

private:
    CCPoint m_tPosition;
};

NS_CC_EXT_END

#endif
