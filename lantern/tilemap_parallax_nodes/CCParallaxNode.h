#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCPARALLAXNODE_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCPARALLAXNODE_H

#include "base_nodes/CCNode.h"
#include "support/data_support/ccCArray.h"

NS_CC_BEGIN

/** Moves its children at their own rates: whenever the node's absolute position p changes, a
 *  child added with a ratio r and an offset o is placed at p × r + o relative to the node's
 *  parent (so on screen it moves by the node's movement times r). */
class CCParallaxNode : public CCNode
{
public:
    CCParallaxNode();
    virtual ~CCParallaxNode();

    static CCParallaxNode* create();

    virtual ccArray* getParallaxArray() { return m_pParallaxArray; }
    /** Stores the pointer; takes no ownership. */
    virtual void setParallaxArray(ccArray* parallaxArray) { m_pParallaxArray = parallaxArray; }

    virtual void addChild(CCNode* child, unsigned int zOrder, const CCPoint& ratio, const CCPoint& offset);
    /** Refused: children of a parallax node need a ratio and an offset. The base forms, called
     *  through the CCNode interface, add a child the node never moves. */
    virtual void addChild(CCNode* child, unsigned int zOrder, int tag);

    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void visit() override;

protected:
    ccArray* m_pParallaxArray;
    CCPoint m_tLastPosition;

private:
    /** The node's position plus its ancestors' positions. */
    CCPoint absolutePosition();
};

NS_CC_END

#endif
