#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCPOINTOBJECT_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCPOINTOBJECT_H

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCNode;

/** How a parallax node places one child: a ratio per axis and an offset. The child is not
 *  retained. */
class CCPointObject : public CCObject
{
public:
    CCPointObject();

    static CCPointObject* pointWithCCPoint(CCPoint ratio, CCPoint offset);
    bool initWithCCPoint(CCPoint ratio, CCPoint offset);

    virtual CCPoint getRatio() { return m_tRatio; }
    virtual void setRatio(CCPoint ratio) { m_tRatio = ratio; }
    virtual CCPoint getOffset() { return m_tOffset; }
    virtual void setOffset(CCPoint offset) { m_tOffset = offset; }
    virtual CCNode* getChild() { return m_pChild; }
    virtual void setChild(CCNode* child) { m_pChild = child; }

protected:
    CCPoint m_tRatio;
    CCPoint m_tOffset;
    CCNode* m_pChild;  // back-pointer: cleared by CCParallaxNode::removeChild
};

NS_CC_END

#endif
