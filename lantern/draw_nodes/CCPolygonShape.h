#ifndef LANTERN_DRAW_NODES_CCPOLYGONSHAPE_H
#define LANTERN_DRAW_NODES_CCPOLYGONSHAPE_H

#include "draw_nodes/CCShapeNode.h"

NS_CC_BEGIN

class CCPointArray;

/** A polygon outline (open or closed) or a filled convex polygon, its vertices relative to the
 *  draw position. */
class CCPolygonShape : public CCShapeNode
{
public:
    CCPolygonShape();
    virtual ~CCPolygonShape();

    static CCPolygonShape* create(CCPointArray* vertices);

    /** Copies the points; returns true. Null points count as none. */
    bool initWithVertices(const CCPoint* vertices, unsigned int count);
    /** Copies the array's points; false for a null array. */
    bool initWithVertices(CCPointArray* vertices);

    bool isFill() const { return m_bFill; }
    void setFill(bool fill) { m_bFill = fill; }
    bool isClose() const { return m_bClose; }
    void setClose(bool close) { m_bClose = close; }

protected:
    virtual void drawProc() override;

    CCPoint* m_pVertices;  // owning
    CCPoint* m_pDrawingVertices;  // owning
    unsigned int m_uNumberOfVertices;
    bool m_bFill;
    bool m_bClose;
};

NS_CC_END

#endif
