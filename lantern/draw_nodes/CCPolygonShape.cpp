/*
 * Keeps two arrays of equal length: the vertices as given, and a scratch copy that drawProc
 * refills with the draw position added. The given ones are never shifted, so offsets cannot add up
 * from frame to frame.
 */
#include "draw_nodes/CCPolygonShape.h"

#include <algorithm>

#include "cocoa/CCPointArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "draw_nodes/CCDrawingPrimitives.h"

NS_CC_BEGIN

CCPolygonShape::CCPolygonShape()
    : m_pVertices(nullptr)
    , m_pDrawingVertices(nullptr)
    , m_uNumberOfVertices(0)
    , m_bFill(false)
    , m_bClose(false)
{
}

CCPolygonShape::~CCPolygonShape()
{
    delete[] m_pVertices;
    delete[] m_pDrawingVertices;
}

CCPolygonShape* CCPolygonShape::create(CCPointArray* vertices)
{
    return ccCreateIfInit<CCPolygonShape>([&](CCPolygonShape* polygon) { return polygon->initWithVertices(vertices); });
}

bool CCPolygonShape::initWithVertices(const CCPoint* vertices, unsigned int count)
{
    // Freed and nulled first, so a second init does not leak and an empty polygon is left with
    // null arrays and a zero count.
    delete[] m_pVertices;
    delete[] m_pDrawingVertices;
    m_pVertices = nullptr;
    m_pDrawingVertices = nullptr;
    m_uNumberOfVertices = vertices ? count : 0;
    if (m_uNumberOfVertices > 0)
    {
        m_pVertices = new CCPoint[m_uNumberOfVertices];
        m_pDrawingVertices = new CCPoint[m_uNumberOfVertices];
        std::copy(vertices, vertices + m_uNumberOfVertices, m_pVertices);
        std::copy(vertices, vertices + m_uNumberOfVertices, m_pDrawingVertices);
    }
    return true;
}

bool CCPolygonShape::initWithVertices(CCPointArray* vertices)
{
    CCAssertOrReturn(vertices != nullptr, "CCPolygonShape: no vertices", false);
    CCPoint* points = vertices->fetchPoints();
    const bool ok = initWithVertices(points, vertices->count());
    // The array from fetchPoints belongs to this method, and the other overload has copied it by
    // now.
    delete[] points;
    return ok;
}

void CCPolygonShape::drawProc()
{
    const CCPoint c = getDrawPosition();
    for (unsigned int i = 0; i < m_uNumberOfVertices; ++i)
    {
        m_pDrawingVertices[i] = m_pVertices[i] + c;
    }
    if (m_bFill)
    {
        // The fan takes its colour as an argument, and m_bClose has no effect on it.
        ccDrawSolidPoly(m_pDrawingVertices, m_uNumberOfVertices, m_tLineColor);
    }
    else
    {
        ccDrawColor4F(m_tLineColor.r, m_tLineColor.g, m_tLineColor.b, m_tLineColor.a);
        ccDrawPoly(m_pDrawingVertices, m_uNumberOfVertices, m_bClose);
    }
}

NS_CC_END
