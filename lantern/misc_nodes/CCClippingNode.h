#ifndef LANTERN_MISC_NODES_CCCLIPPINGNODE_H
#define LANTERN_MISC_NODES_CCCLIPPINGNODE_H

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

/** Draws its children only where its stencil node draws (inverted: only where it does not),
 *  through one bit of the GL stencil buffer per nesting level. With an alpha threshold below
 *  1, stencil pixels of texture alpha at most the threshold do not count. The stencil is not a
 *  child: this node visits it and passes it the enter and exit notifications. */
class CCClippingNode : public CCNode
{
public:
    CCClippingNode();
    virtual ~CCClippingNode();

    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* pStencil);

    virtual bool init() override;
    virtual bool init(CCNode* pStencil);

    virtual void onEnter() override;
    virtual void onEnterTransitionDidFinish() override;
    virtual void onExit() override;
    virtual void onExitTransitionDidStart() override;
    virtual void visit() override;

    CCNode* getStencil() const { return m_pStencil; }
    /** While running, the old stencil leaves the scene and the new one enters it. A stencil
     *  that is the node or owns it (a node above it, its scene) is refused (a log line). */
    void setStencil(CCNode* pStencil);
    /** A walk (enter, exit, visit) goes through at most this many stencils of stencils; a
     *  deeper one is left out of it, logged once. */
    static constexpr int kMaxStencilNesting = 8;
    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(float fAlphaThreshold) { m_fAlphaThreshold = fAlphaThreshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool bInverted) { m_bInverted = bInverted; }

protected:
    CCOwned<CCNode> m_pStencil{this};
    float m_fAlphaThreshold;
    bool m_bInverted;

private:
    /** Visits the stencil under this node's transform, through the alpha-test program when
     *  the threshold is below 1. */
    void drawStencil();
    /** Calls fn on the stencil, held, unless there is none or a walk of it is under way. */
    template <typename Fn>
    void withStencil(Fn fn);

    bool m_bStencilUnderWay = false;
};

NS_CC_END

#endif
