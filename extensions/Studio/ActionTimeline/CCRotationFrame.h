#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCROTATIONFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCROTATIONFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** Sets the node's rotation; tweened, turns it towards the next key frame's. */
class RotationFrame : public Frame
{
public:
    static RotationFrame* create();

    RotationFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual void apply(float percent) override;
    virtual Frame* clone() override;

    void setRotation(float rotation) { m_fRotation = rotation; }
    float getRotation() const { return m_fRotation; }

protected:
    float m_fRotation;
    float m_fBetweenRotation;
};

}  // namespace timeline
}  // namespace studio

#endif
