#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCSKEWFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCSKEWFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"

namespace studio {
namespace timeline {

/** Sets the node's skew; tweened, moves it towards the next key frame's. */
class SkewFrame : public Frame
{
public:
    static SkewFrame* create();

    SkewFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual void apply(float percent) override;
    virtual Frame* clone() override;

    void setSkewX(float skewX) { m_fSkewX = skewX; }
    float getSkewX() const { return m_fSkewX; }
    void setSkewY(float skewY) { m_fSkewY = skewY; }
    float getSkewY() const { return m_fSkewY; }

protected:
    /** Works out the differences to `nextFrame` (0 unless it is a skew frame too). */
    void computeBetween(Frame* nextFrame);

    float m_fSkewX;
    float m_fSkewY;
    float m_fBetweenSkewX;
    float m_fBetweenSkewY;
};

}  // namespace timeline
}  // namespace studio

#endif
