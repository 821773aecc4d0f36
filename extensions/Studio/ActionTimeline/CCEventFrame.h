#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCEVENTFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCEVENTFRAME_H

#include <string>

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** Hands itself to the action timeline's frame-event callback on entry; changes nothing. */
class EventFrame : public Frame
{
public:
    static EventFrame* create();

    EventFrame();

    /** Emits the event, once for each pass of the play head over this key frame. */
    virtual void onEnter(Frame* nextFrame) override;
    virtual Frame* clone() override;

    void setEvent(const std::string& event) { m_sEvent = event; }
    const std::string& getEvent() const { return m_sEvent; }

protected:
    std::string m_sEvent;
};

}  // namespace timeline
}  // namespace studio

#endif
