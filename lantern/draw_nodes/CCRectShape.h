/*
 * A shape node with a size of its own; the content size decides where its centre lies, not how
 * large it is.
 */
#ifndef LANTERN_DRAW_NODES_CCRECTSHAPE_H
#define LANTERN_DRAW_NODES_CCRECTSHAPE_H

#include "draw_nodes/CCShapeNode.h"

NS_CC_BEGIN

/** An axis-aligned rectangle outline, or a filled rectangle, of a size. */
class CCRectShape : public CCShapeNode
{
public:
    CCRectShape();

    static CCRectShape* create(const CCSize& size);

    const CCSize& getSize() const { return m_tSize; }
    void setSize(const CCSize& size) { m_tSize = size; }
    bool isFill() const { return m_bFill; }
    void setFill(bool fill) { m_bFill = fill; }

protected:
    virtual void drawProc() override;

    /* Full width and height; drawProc halves them. */
    CCSize m_tSize;
    bool m_bFill;
};

NS_CC_END

#endif
