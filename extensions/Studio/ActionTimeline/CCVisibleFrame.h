/*
 * Declares a key frame that carries one visibility flag and hands it to the bound node in onEnter.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCVISIBLEFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCVISIBLEFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** Shows or hides the node on entry. */
class VisibleFrame : public Frame
{
public:
    static VisibleFrame* create();

    VisibleFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual Frame* clone() override;

    // Stores the flag without touching the node, which follows at the next entry.
    void setVisible(bool visible) { m_bVisible = visible; }
    bool isVisible() const { return m_bVisible; }

protected:
    bool m_bVisible;
};

}  // namespace timeline
}  // namespace studio

#endif
