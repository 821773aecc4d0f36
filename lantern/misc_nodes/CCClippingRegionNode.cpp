#include "misc_nodes/CCClippingRegionNode.h"

#include "CCDirector.h"
#include "platform/CCGL.h"
#include "platform/linux/view/CCEGLView.h"

NS_CC_BEGIN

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
        glGetIntegerv(GL_SCISSOR_BOX, savedBox);
        glEnable(GL_SCISSOR_TEST);

        float scaleX, scaleY;
        accumulatedScale(scaleX, scaleY);
        const CCPoint origin = convertToWorldSpace(m_clippingRegion.origin);
        view->setScissorInPoints(origin.x, origin.y, m_clippingRegion.size.width * scaleX,
                                 m_clippingRegion.size.height * scaleY);
    }

    CCNode::visit();

    if (clipping)
    {
        glScissor(savedBox[0], savedBox[1], savedBox[2], savedBox[3]);
        if (!scissorWasOn)
        {
            glDisable(GL_SCISSOR_TEST);
        }
    }
}

NS_CC_END
