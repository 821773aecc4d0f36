/*
 * Supplies what the key frame types share: the binding to node and timeline, the route of an event
 * up to the action timeline, and the copying of common properties.
 */
#include "extensions/Studio/ActionTimeline/CCFrame.h"

#include "base_nodes/CCNode.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCTimeLine.h"

namespace studio {
namespace timeline {

Frame::Frame()
    : m_uFrameIndex(0)
    , m_bTween(true)
{
}

Frame::~Frame() { m_pNode.reset(); }

void Frame::setTimeline(Timeline* timeline) { m_pTimeline = timeline; }

Timeline* Frame::getTimeline() const { return m_pTimeline.get(); }

void Frame::setNode(lantern::CCNode* node) { m_pNode.set(this, node, "Frame::setNode"); }

// Does nothing by default, for types that only act on entry.
void Frame::apply(float percent)
{
    (void)percent;
}

void Frame::emitEvent()
{
    // The timeline is held weakly and may be gone, or belong to no action; the event is then
    // dropped.
    if (m_pTimeline && m_pTimeline->getActionTimeline() != nullptr)
        m_pTimeline->getActionTimeline()->emitFrameEvent(this);
}

void Frame::cloneProperty(Frame* frame)
{
    m_uFrameIndex = frame->getFrameIndex();
    m_bTween = frame->isTween();
}

}  // namespace timeline
}  // namespace studio
