/*
 * Wraps the subclass's drawProc between setting line width and colour and putting both back. GL
 * line width and the primitives' colour are shared state, so an override of either hook must keep
 * that balance.
 */
#include "draw_nodes/CCShapeNode.h"

#include "draw_nodes/CCDrawingPrimitives.h"

NS_CC_BEGIN

CCShapeNode::CCShapeNode()
    : m_tLineColor(ccColor4F{0, 0, 0, 1})
    , m_fLineWidth(1.0f)
    , m_uLineStipple(0xFFFF)
    , m_bLineStippleEnabled(false)
{
}

void CCShapeNode::draw()
{
    beforeDraw();
    drawProc();
    afterDraw();
}

void CCShapeNode::beforeDraw()
{
    glLineWidth(m_fLineWidth);
    ccDrawColor4F(m_tLineColor.r, m_tLineColor.g, m_tLineColor.b, m_tLineColor.a);
}

void CCShapeNode::afterDraw()
{
    glLineWidth(1.0f);
    ccDrawColor4F(1.0f, 1.0f, 1.0f, 1.0f);
}

CCPoint CCShapeNode::getDrawPosition()
{
    return CCPoint(m_obContentSize.width / 2, m_obContentSize.height / 2);
}

NS_CC_END
