#ifndef LANTERN_DRAW_NODES_CCSHAPENODE_H
#define LANTERN_DRAW_NODES_CCSHAPENODE_H

#include "base_nodes/CCNode.h"
#include "ccTypes.h"

NS_CC_BEGIN

/** A node that draws one shape with the drawing primitives every frame, centred on the middle
 *  of its content size, in its line colour and line width. */
class CCShapeNode : public CCNode
{
public:
    CCShapeNode();

    virtual void draw() override;

    const ccColor4F& getLineColor() const { return m_tLineColor; }
    void setLineColor(const ccColor4F& color) { m_tLineColor = color; }
    float getLineWidth() const { return m_fLineWidth; }
    void setLineWidth(float width) { m_fLineWidth = width; }
    // The stipple pattern is kept for scripts; drawing does not use it.
    unsigned short getLineStipple() const { return m_uLineStipple; }
    void setLineStipple(unsigned short pattern) { m_uLineStipple = pattern; }
    bool isLineStippleEnabled() const { return m_bLineStippleEnabled; }
    void setLineStippleEnabled(bool enabled) { m_bLineStippleEnabled = enabled; }

protected:
    /** Line width and colour for the shape. */
    virtual void beforeDraw();
    virtual void drawProc() = 0;
    /** Leaves line width 1 and the primitives' colour opaque white for other users. */
    virtual void afterDraw();

    /** The centre of the content size. */
    CCPoint getDrawPosition();

    ccColor4F m_tLineColor;
    float m_fLineWidth;
    unsigned short m_uLineStipple;
    bool m_bLineStippleEnabled;
};

NS_CC_END

#endif
