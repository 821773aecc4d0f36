/*
 * Drives a node's opacity and colour. onEnter writes the key frame's own values and stores the
 * signed distance to the next key frame; apply then adds a fraction of that distance, so it relies
 * on onEnter having run first.
 */
#include "extensions/Studio/ActionTimeline/CCColorFrame.h"

#include "base_nodes/CCNode.h"

namespace studio {
namespace timeline {

ColorFrame* ColorFrame::create()
{
    ColorFrame* frame = new ColorFrame();
    frame->autorelease();
    return frame;
}

ColorFrame::ColorFrame()
    : m_uAlpha(255)
    , m_tColor(lantern::ccc3(255, 255, 255))
    , m_nBetweenAlpha(0)
    , m_nBetweenRed(0)
    , m_nBetweenGreen(0)
    , m_nBetweenBlue(0)
{
}

namespace {

// value + difference x percent, truncated toward zero; the low 8 bits.
uint8_t channel(int value, int difference, float percent)
{
    // From 200 with a difference of -75, half way gives 162.5 and so 162.
    return static_cast<uint8_t>(static_cast<int>(value + difference * percent));
}

}  // namespace

void ColorFrame::onEnter(Frame* nextFrame)
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setOpacity(m_uAlpha);
    m_pNode->setColor(m_tColor);
    if (m_bTween)
    {
        ColorFrame* next = dynamic_cast<ColorFrame*>(nextFrame);
        // With no colour frame to move towards, this frame is its own target; all differences
        // become 0 and apply leaves the node alone.
        if (next == nullptr)
            next = this;
        m_nBetweenAlpha = next->m_uAlpha - m_uAlpha;
        m_nBetweenRed = next->m_tColor.r - m_tColor.r;
        m_nBetweenGreen = next->m_tColor.g - m_tColor.g;
        m_nBetweenBlue = next->m_tColor.b - m_tColor.b;
    }
}

void ColorFrame::apply(float percent)
{
    if (!m_bTween || m_pNode == nullptr)
        return;
    // Equal key frames need no writes, since onEnter has already set these values.
    if (m_nBetweenAlpha == 0 && m_nBetweenRed == 0 && m_nBetweenGreen == 0 && m_nBetweenBlue == 0)
        return;
    m_pNode->setOpacity(channel(m_uAlpha, m_nBetweenAlpha, percent));
    m_pNode->setColor(lantern::ccc3(channel(m_tColor.r, m_nBetweenRed, percent),
                                    channel(m_tColor.g, m_nBetweenGreen, percent),
                                    channel(m_tColor.b, m_nBetweenBlue, percent)));
}

Frame* ColorFrame::clone()
{
    ColorFrame* frame = ColorFrame::create();
    frame->setAlpha(m_uAlpha);
    frame->setColor(m_tColor);
    frame->cloneProperty(this);
    return frame;
}

}  // namespace timeline
}  // namespace studio
