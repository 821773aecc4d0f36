/*
 * Keeps the scale of one key together with the differences to the next; onEnter has to run before
 * apply, because it computes those differences.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCSCALEFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCSCALEFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** Scales the node; tweened, moves its scale towards the next key frame's. */
class ScaleFrame : public Frame
{
public:
    static ScaleFrame* create();

    ScaleFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual void apply(float percent) override;
    virtual Frame* clone() override;

    void setScaleX(float scaleX) { m_fScaleX = scaleX; }
    float getScaleX() const { return m_fScaleX; }
    void setScaleY(float scaleY) { m_fScaleY = scaleY; }
    float getScaleY() const { return m_fScaleY; }

protected:
    float m_fScaleX;
    float m_fScaleY;
    // Next key's scale minus this one's, written in onEnter when tweening; with both at 0, apply
    // does nothing.
    float m_fBetweenScaleX;
    float m_fBetweenScaleY;
};

}  // namespace timeline
}  // namespace studio

#endif
