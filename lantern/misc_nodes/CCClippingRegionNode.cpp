/*
 * Confines the drawing of a subtree to a rectangle by setting the GL scissor box around the normal
 * visit. visit() saves the scissor state, places the rectangle in world space, cuts it down to any
 * box already active and restores the saved state, which lets regions nest. With clipping off or
 * no GL view, the children are drawn without touching the scissor.
 */
#include "misc_nodes/CCClippingRegionNode.h"

#include <algorithm>

#include "CCDirector.h"
#include "platform/CCGL.h"
#include "platform/linux/view/CCEGLView.h"

NS_CC_BEGIN

namespace {

// Narrows the scissor box to where it overlaps the enclosing box (pixels, as GL gives them).
void intersectScissorWith(const GLint (&outer)[4])
{
    GLint inner[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, inner);
    // The sums are 64-bit so that origin plus size cannot overflow a GLint. A box {10, 0, 100, 50}
    // inside {60, 20, 100, 100} gives left 60, bottom 20, right 110 and top 50, hence {60, 20, 50,
    // 30}.
    const long long left = std::max<long long>(inner[0], outer[0]);
    const long long bottom = std::max<long long>(inner[1], outer[1]);
    const long long right = std::min<long long>(0LL + inner[0] + inner[2], 0LL + outer[0] + outer[2]);
    const long long top = std::min<long long>(0LL + inner[1] + inner[3], 0LL + outer[1] + outer[3]);
    // Boxes that do not meet give a negative difference, which glScissor rejects as an error;
    // clamped to 0 it lets nothing through.
    glScissor(static_cast<GLint>(left), static_cast<GLint>(bottom), static_cast<GLsizei>(std::max(0LL, right - left)),
              static_cast<GLsizei>(std::max(0LL, top - bottom)));
}

}  // namespace

CCClippingRegionNode::CCClippingRegionNode()
: m_clippingRegion(CCRectZero)
, m_bClippingEnabled(true)
{
}

CCClippingRegionNode* CCClippingRegionNode::create()
{
    CCClippingRegionNode* pRet = new CCClippingRegionNode();
    pRet->autorelease();
    return pRet;
}

CCClippingRegionNode* CCClippingRegionNode::create(const CCRect& clippingRegion)
{
    CCClippingRegionNode* pRet = create();
    pRet->setClippingRegion(clippingRegion);
    return pRet;
}

void CCClippingRegionNode::setClippingRegion(const CCRect& clippingRegion)
{
    m_clippingRegion = clippingRegion;
    setContentSize(clippingRegion.size);
}

void CCClippingRegionNode::visit()
{
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    const bool clipping = m_bClippingEnabled && view != nullptr;
    GLboolean scissorWasOn = GL_FALSE;
    GLint savedBox[4] = {0, 0, 0, 0};
    if (clipping)
    {
        scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
        // Must be read before setScissorInPoints() replaces the box.
        glGetIntegerv(GL_SCISSOR_BOX, savedBox);
        glEnable(GL_SCISSOR_TEST);

        float scaleX, scaleY;
        accumulatedScale(scaleX, scaleY);
        // A scissor box cannot be rotated, so only the origin takes the full world transform and
        // the size just the scale.
        const CCPoint origin = convertToWorldSpace(m_clippingRegion.origin);
        view->setScissorInPoints(origin.x, origin.y, m_clippingRegion.size.width * scaleX,
                                 m_clippingRegion.size.height * scaleY);
        if (scissorWasOn)
        {
            intersectScissorWith(savedBox);
        }
    }

    CCNode::visit();

    if (clipping)
    {
        // The box is restored even if the test was off, so later code that enables it finds the
        // old values.
        glScissor(savedBox[0], savedBox[1], savedBox[2], savedBox[3]);
        if (!scissorWasOn)
        {
            glDisable(GL_SCISSOR_TEST);
        }
    }
}

NS_CC_END
