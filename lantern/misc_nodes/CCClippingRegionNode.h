#ifndef LANTERN_MISC_NODES_CCCLIPPINGREGIONNODE_H
#define LANTERN_MISC_NODES_CCCLIPPINGREGIONNODE_H

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

/** Clips its children to an axis-aligned rectangle of its own space with the GL scissor test.
 *  Inside an enclosing scissor (another region's) only the overlap of both is drawn; the
 *  scissor state found on entry is put back afterwards. */
class CCClippingRegionNode : public CCNode
{
public:
    CCClippingRegionNode();

    static CCClippingRegionNode* create();
    static CCClippingRegionNode* create(const CCRect& clippingRegion);

    /** Stores the rectangle; the node's content size becomes its size. */
    void setClippingRegion(const CCRect& clippingRegion);
    CCRect getClippingRegion() const { return m_clippingRegion; }
    bool isClippingEnabled() const { return m_bClippingEnabled; }
    void setClippingEnabled(bool bEnabled) { m_bClippingEnabled = bEnabled; }

    virtual void visit() override;

protected:
    CCRect m_clippingRegion;
    bool m_bClippingEnabled;
};

NS_CC_END

#endif
