#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCPOSITIONFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCPOSITIONFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"
#include "cocoa/CCGeometry.h"

namespace studio {
namespace timeline {

/** Places the node; tweened, moves it towards the next key frame's position. */
class PositionFrame : public Frame
{
public:
    static PositionFrame* create();

    PositionFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual void apply(float percent) override;
    virtual Frame* clone() override;

    void setPosition(const lantern::CCPoint& position) { m_tPosition = position; }
    const lantern::CCPoint& getPosition() const { return m_tPosition; }

protected:
    lantern::CCPoint m_tPosition;
    float m_fBetweenX;
    float m_fBetweenY;
};

}  // namespace timeline
}  // namespace studio

#endif
