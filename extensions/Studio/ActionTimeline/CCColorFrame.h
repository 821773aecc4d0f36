/*
 * Declares the key frame type for opacity and colour, holding both the values to show on entry and
 * the distances apply works with.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCCOLORFRAME_H
#define LANTERN_EXTENSIONS_STUDIO_ACTIONTIMELINE_CCCOLORFRAME_H

#include "extensions/Studio/ActionTimeline/CCFrame.h"
#include "ccTypes.h"

namespace studio {
namespace timeline {

/** Sets the node's opacity and colour; tweened, moves them towards the next key frame's. */
class ColorFrame : public Frame
{
public:
    static ColorFrame* create();

    ColorFrame();

    virtual void onEnter(Frame* nextFrame) override;
    virtual void apply(float percent) override;
    virtual Frame* clone() override;

    void setAlpha(uint8_t alpha) { m_uAlpha = alpha; }
    uint8_t getAlpha() const { return m_uAlpha; }
    void setColor(const lantern::ccColor3B& color) { m_tColor = color; }
    const lantern::ccColor3B& getColor() const { return m_tColor; }

protected:
    uint8_t m_uAlpha;
    lantern::ccColor3B m_tColor;
    // Next value minus own value, from -255 to 255, hence int and not uint8_t. Valid only after a
    // tweened onEnter; clone does not copy them.
    int m_nBetweenAlpha;
    int m_nBetweenRed;
    int m_nBetweenGreen;
    int m_nBetweenBlue;
};

}  // namespace timeline
}  // namespace studio

#endif
