#ifndef LANTERN_DRAW_NODES_CCDRAWNODE_H
#define LANTERN_DRAW_NODES_CCDRAWNODE_H

#include "base_nodes/CCNode.h"
#include "ccTypes.h"

NS_CC_BEGIN

/** Collects dots, thick segments and polygons as triangles in one vertex buffer and draws them
 *  all with one draw call, in the node's space, until cleared. Round dots and segment ends are
 *  cut by the length-texture program: a vertex's texture coordinate is its offset from the
 *  shape's centre line, length 1 at the edge. */
class CCDrawNode : public CCNode
{
public:
    CCDrawNode();
    virtual ~CCDrawNode();

    static CCDrawNode* create();

    virtual bool init() override;
    virtual void draw() override;

    /** A disc of the radius: 6 vertices. */
    void drawDot(const CCPoint& pos, float radius, const ccColor4F& color);
    /** A band of half-width radius with round ends: 18 vertices. */
    void drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color);
    /** A convex polygon filled as a fan from its first vertex, with an outline band of
     *  borderWidth on each side of its edges (or a 0.5 band in the fill colour when the border
     *  is invisible): 3 × (3 × count − 2) vertices. Fewer than 2 points draw nothing. */
    void drawPolygon(const CCPoint* verts, unsigned int count, const ccColor4F& fillColor,
                     float borderWidth, const ccColor4F& borderColor);

    /** Drops all shapes; the buffer stays allocated. */
    void clear();

    ccBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }

    /** Uploads the whole buffer when it changed, then draws. */
    void render();
    /** Makes room for n more vertices, at least doubling the capacity when it grows. When the
     *  room cannot be had the buffer is left as it was, the failure is logged and false is
     *  returned. */
    bool ensureCapacity(unsigned int n);

protected:
    GLuint m_uVao;
    GLuint m_uVbo;
    unsigned int m_uBufferCapacity;
    GLsizei m_nBufferCount;
    ccColorTexVertex2F* m_pBuffer;
    ccBlendFunc m_sBlendFunc;
    bool m_bDirty;
};

NS_CC_END

#endif
