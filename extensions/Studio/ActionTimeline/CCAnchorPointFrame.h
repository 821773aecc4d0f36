/*
 * Declares the key frame type that carries an anchor point, which takes effect when the timeline
 * enters the frame and not when the setter is called.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCANCHORPOINTFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCANCHORPOINTFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"
#include "cocoa/CCGeometry.h"

namespace studio {
namespace timeline {

/** Sets the node's anchor point on entry. */
class AnchorPointFrame : public Frame
{
public:
    static AnchorPointFrame* create();

    AnchorPointFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual Frame* clone() override;

    void setAnchorPoint(const lantern::CCPoint& anchorPoint) { m_tAnchorPoint = anchorPoint; }
    const lantern::CCPoint& getAnchorPoint() const { return m_tAnchorPoint; }

protected:
    // In fractions of the node's size: (0, 0) is the bottom left corner, (1, 1) the top right.
    lantern::CCPoint m_tAnchorPoint;
};

}  // namespace timeline
}  // namespace studio

#endif
