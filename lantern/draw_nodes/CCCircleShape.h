#ifndef LANTERN_DRAW_NODES_CCCIRCLESHAPE_H
#define LANTERN_DRAW_NODES_CCCIRCLESHAPE_H

#include "draw_nodes/CCShapeNode.h"

NS_CC_BEGIN

/** A circle outline or disc. Its own x and y scales stretch the drawn circle into an ellipse;
 *  the node's transform scale is left alone. */
class CCCircleShape : public CCShapeNode
{
public:
    CCCircleShape();

    static CCCircleShape* create(float radius);
    static CCCircleShape* create(float radius, bool fill);

    float getRadius() const { return m_fRadius; }
    void setRadius(float radius) { m_fRadius = radius; }
    /** Start angle of the rim, radians. */
    float getAngle() const { return m_fAngle; }
    void setAngle(float angle) { m_fAngle = angle; }
    unsigned int getSegments() const { return m_uSegments; }
    /** More than kCCCircleMaxSegments keep that many (logged). */
    void setSegments(unsigned int segments);
    bool isDrawLineToCenter() const { return m_bDrawLineToCenter; }
    void setDrawLineToCenter(bool draw) { m_bDrawLineToCenter = draw; }
    bool isFill() const { return m_bFill; }
    void setFill(bool fill) { m_bFill = fill; }

    virtual void setScaleX(float scaleX) override { m_fCircleScaleX = scaleX; }
    virtual float getScaleX() override { return m_fCircleScaleX; }
    virtual void setScaleY(float scaleY) override { m_fCircleScaleY = scaleY; }
    virtual float getScaleY() override { return m_fCircleScaleY; }

protected:
    virtual void drawProc() override;

    float m_fRadius;
    float m_fAngle;
    unsigned int m_uSegments;
    bool m_bDrawLineToCenter;
    float m_fCircleScaleX;
    float m_fCircleScaleY;
    bool m_bFill;
};

NS_CC_END

#endif
