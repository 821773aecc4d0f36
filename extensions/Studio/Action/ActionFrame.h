#ifndef LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTION_ACTIONFRAME_H

#include <vector>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

namespace lantern {
class CCActionInterval;
}

NS_CC_EXT_BEGIN

/** The kind of a UI animation key frame; also its list index in an action node. */
enum FrameType
{
    kKeyframeMove = 0,
    kKeyframeScale,
    kKeyframeRotate,
    kKeyframeTint,
    kKeyframeFade,
    kKeyframeMax
};

/**
 * One key frame of a UI animation: its editor frame index and its easing. Each kind makes the
 * engine action that brings a widget to the kind's value, wrapped in the frame's easing.
 */
class ActionFrame : public CCObject
{
public:
    ActionFrame();
    virtual ~ActionFrame();

    void setFrameIndex(int index) { m_nFrameIndex = index; }
    int getFrameIndex() const { return m_nFrameIndex; }
    int getFrameType() const { return m_nFrameType; }
    void setEasingType(int easingType) { m_nEasingType = easingType; }

    /** The action towards this frame's value over the duration; none in the base class. */
    virtual CCActionInterval* getAction(float duration);
    /** The action from the source frame (which may be null) to this one. */
    virtual CCActionInterval* getAction(float duration, ActionFrame* srcFrame);
    virtual void setEasingParameter(std::vector<float> parameter);
    /** The action wrapped in the ease of the easing type: itself for type 0 and unknown types,
     *  and for a Bezier ease (-1) without its four parameters. Null for a null action. */
    virtual CCActionInterval* getEasingAction(CCActionInterval* action);

protected:
    int m_nFrameType;
    int m_nFrameIndex;
    int m_nEasingType;
    std::vector<float> m_tEasingParameter;
};

NS_CC_EXT_END

#endif
