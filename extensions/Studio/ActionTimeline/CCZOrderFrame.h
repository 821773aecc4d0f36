/*
 * Declares a key frame that carries one z order and hands it to the bound node in onEnter.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCZORDERFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCZORDERFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** Sets the node's z order on entry. */
class ZOrderFrame : public Frame
{
public:
    static ZOrderFrame* create();

    ZOrderFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual Frame* clone() override;

    // Stores the number without reordering the node, which follows at the next entry.
    void setZOrder(int zOrder) { m_nZOrder = zOrder; }
    int getZOrder() const { return m_nZOrder; }

protected:
    int m_nZOrder;
};

}  // namespace timeline
}  // namespace studio

#endif
