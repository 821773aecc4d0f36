#include "extensions/Studio/ActionTimeline/CCEventFrame.h"

#include "extensions/Studio/ActionTimeline/CCTimeLine.h"

namespace studio {
namespace timeline {

EventFrame* EventFrame::create()
{
    EventFrame* frame = new EventFrame();
    frame->autorelease();
    return frame;
}

EventFrame::EventFrame()
{
}

void EventFrame::onEnter(Frame* nextFrame)
{
    (void)nextFrame;
    // The timeline re-enters its current key frame on steps past its last one; that is no
    // new pass.
    if (m_pTimeline && m_pTimeline->isEnteringAgain())
        return;
    emitEvent();
}

Frame* EventFrame::clone()
{
    EventFrame* frame = EventFrame::create();
    frame->setEvent(m_sEvent);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
