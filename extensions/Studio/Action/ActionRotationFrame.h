#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONROTATIONFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONROTATIONFRAME_H

#include "extensions/Studio/Action/ActionFrame.h"

NS_CC_EXT_BEGIN

/** A key frame of a widget's rotation, in degrees. */
class ActionRotationFrame : public ActionFrame
{
public:
    ActionRotationFrame();
    virtual ~ActionRotationFrame();

    void setRotation(float rotation) { m_fRotation = rotation; }

    using ActionFrame::getAction;
    virtual CCActionInterval* getAction(float duration) override;
    /** From a source frame: a turn by the difference of the two rotations. */
    virtual CCActionInterval* getAction(float duration, ActionFrame* srcFrame) override;

private:
    float m_fRotation;
};

NS_CC_EXT_END

#endif
