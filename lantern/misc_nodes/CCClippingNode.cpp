/*
 * Masks a subtree with the drawing of another node through the GL stencil buffer. visit() enters a
 * stencil level, draws the stencil, switches the level to content, runs the normal node visit and
 * leaves the level; where no level can be had, the children are drawn unclipped. Since the stencil
 * is not a child, its scene notifications and its drawing go through withStencil(), which uses a
 * flag per node and a counter shared by all clipping nodes to stop endless or very deep walks.
 */
#include "misc_nodes/CCClippingNode.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCReleaseQueue.h"
#include "math/gl_matrix.h"
#include "misc_nodes/CCStencilLevel.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "support/CCScopedFlag.h"

NS_CC_BEGIN

namespace {

// Stencil walks under way, innermost last, over every clipping node (main thread only).
int s_stencilNesting = 0;
bool s_stencilNestingLogged = false;

// Nodes draw with their own programs, so the alpha test has to be set on the stencil's descendants
// as well as on the stencil itself.
void setProgramRecursively(CCNode* pNode, CCGLProgram* pProgram)
{
    pNode->setShaderProgram(pProgram);
    CCArray* children = pNode->getChildren();
    if (!children)
    {
        return;
    }
    CCObject* child = nullptr;
    CCARRAY_FOREACH(children, child)
    {
        setProgramRecursively(static_cast<CCNode*>(child), pProgram);
    }
}

}  // namespace

CCClippingNode::CCClippingNode()
    : m_fAlphaThreshold(0.0f)
    , m_bInverted(false)
{
}

CCClippingNode::~CCClippingNode()
{
    // A chain of stencils (each the stencil of the one before) ends without a frame per link.
    m_pStencil.reset();
}

CCClippingNode* CCClippingNode::create()
{
    return ccCreateIfInit<CCClippingNode>([&](CCClippingNode* pRet) { return pRet->init(); });
}

CCClippingNode* CCClippingNode::create(CCNode* pStencil)
{
    return ccCreateIfInit<CCClippingNode>([&](CCClippingNode* pRet) { return pRet->init(pStencil); });
}

bool CCClippingNode::init()
{
    return init(nullptr);
}

bool CCClippingNode::init(CCNode* pStencil)
{
    m_pStencil.set(this, pStencil, "CCClippingNode::init");
    // At 1 drawStencil() skips the alpha test, so transparent texels of the stencil count as
    // drawn.
    m_fAlphaThreshold = 1;
    m_bInverted = false;
    CCStencilLevel::stencilBits();
    return true;
}

void CCClippingNode::setStencil(CCNode* pStencil)
{
    if (pStencil == m_pStencil)
    {
        return;
    }
    if (pStencil && CCOwnershipWalk::closesRing(this, pStencil, "CCClippingNode::setStencil"))
    {
        return;
    }
    // The old stencil must get its exit calls before the set below lets go of it. A node that is
    // not running skips this, as its stencil has not been entered; onEnter() will reach the new
    // one.
    if (m_bRunning && m_pStencil)
    {
        withStencil([](CCNode* stencil) {
            stencil->onExitTransitionDidStart();
            stencil->onExit();
        });
    }
    m_pStencil.set(this, pStencil, "CCClippingNode::setStencil");
    if (m_bRunning && m_pStencil)
    {
        withStencil([](CCNode* stencil) {
            stencil->onEnter();
            stencil->onEnterTransitionDidFinish();
        });
    }
}

template <typename Fn>
void CCClippingNode::withStencil(Fn fn)
{
    // A stencil whose walk comes back to this node (one that has become a node above it, or a
    // clipping node whose stencil is this one) is walked once.
    if (!m_pStencil || m_bStencilUnderWay)
    {
        return;
    }
    // A chain of clipping nodes, each the stencil of the one before, would walk one level of
    // the stack per link.
    if (s_stencilNesting >= kMaxStencilNesting)
    {
        if (!s_stencilNestingLogged)
        {
            s_stencilNestingLogged = true;
            CCLog("lantern: CCClippingNode: stencils nest deeper than %d; the deeper ones are left out",
                  kMaxStencilNesting);
        }
        // Nesting counts 0 to 7 go ahead, so with a limit of 8 the ninth walk inside the others
        // ends here.
        return;
    }
    CCScopedFlag underWay(m_bStencilUnderWay);
    // The callbacks run by fn can lead to setStencil() on this node; the hold keeps the old
    // stencil alive until fn has returned.
    CCObjectHold hold(m_pStencil);
    ++s_stencilNesting;
    // Lowers the count on every way out of the function, an exception included. Being declared
    // last, it is destroyed before the hold and the flag.
    struct Leave
    {
        ~Leave() { --s_stencilNesting; }
    } leave;
    fn(m_pStencil);
}

void CCClippingNode::onEnter()
{
    CCNode::onEnter();
    // On entry the node goes first and its stencil second; the exit methods run the opposite
    // order, so the stencil is active only while the node is.
    withStencil([](CCNode* stencil) { stencil->onEnter(); });
}

void CCClippingNode::onEnterTransitionDidFinish()
{
    CCNode::onEnterTransitionDidFinish();
    withStencil([](CCNode* stencil) { stencil->onEnterTransitionDidFinish(); });
}

void CCClippingNode::onExitTransitionDidStart()
{
    withStencil([](CCNode* stencil) { stencil->onExitTransitionDidStart(); });
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit()
{
    withStencil([](CCNode* stencil) { stencil->onExit(); });
    CCNode::onExit();
}

void CCClippingNode::drawStencil()
{
    if (m_fAlphaThreshold < 1)
    {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (program)
        {
            const GLint alphaValueLocation = program->getUniformLocationForName(kCCUniformAlphaTestValue);
            // glUniform calls act on the program in use, so use() has to come before the threshold
            // is set.
            program->use();
            program->setUniformLocationWith1f(alphaValueLocation, m_fAlphaThreshold);
            // Repeated on every draw, which also reaches nodes added to the stencil since the last
            // frame.
            setProgramRecursively(m_pStencil, program);
        }
    }
    // The stencil has no parent transform of its own here, so this node's is applied by hand. It
    // is popped again because CCNode::visit() applies it anew for the children.
    kmGLPushMatrix();
    transform();
    withStencil([](CCNode* stencil) { stencil->visit(); });
    kmGLPopMatrix();
}

void CCClippingNode::visit()
{
    // The flag is up when this node is reached from within its own stencil; it is then drawn
    // plainly rather than starting a second stencil pass.
    if (CCStencilLevel::knownStencilBits() < 1 || m_bStencilUnderWay)
    {
        CCNode::visit();
        return;
    }
    // A missing or hidden stencil marks no pixels: normally that leaves nothing to draw, inverted
    // it leaves everything.
    if (!m_pStencil || !m_pStencil->isVisible())
    {
        if (m_bInverted)
        {
            CCNode::visit();
        }
        return;
    }

    CCStencilLevel level;
    if (!level.enter(m_bInverted))
    {
        CCNode::visit();
        return;
    }
    drawStencil();
    level.beginContent();
    CCNode::visit();
    level.exit();
}

NS_CC_END
