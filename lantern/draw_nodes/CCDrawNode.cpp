/*
 * Turns shapes into triangles in a CPU array that grows on demand, and mirrors that array in a GL
 * vertex buffer. The draw functions reserve room first, then write their vertices after the last
 * used one, advance m_nBufferCount and set m_bDirty. The next render uploads the array if the flag
 * is set and draws the counted vertices. init must succeed before rendering, since it creates the
 * vertex array and buffer that render binds; clear only resets the count.
 */
#include "draw_nodes/CCDrawNode.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

ccColorTexVertex2F vertexOf(const CCPoint& position, const ccColor4B& color, const CCPoint& texCoord)
{
    ccColorTexVertex2F v;
    v.vertices = vertex2(position.x, position.y);
    v.colors = color;
    v.texCoords = ccTex2F{texCoord.x, texCoord.y};
    return v;
}

// A miter offset and the normal of the edge that leaves the vertex.
struct Extrusion
{
    CCPoint offset;
    CCPoint normal;
};

}  // namespace

CCDrawNode::CCDrawNode()
    : m_uVao(0)
    , m_uVbo(0)
    , m_uBufferCapacity(0)
    , m_nBufferCount(0)
    , m_pBuffer(nullptr)
    , m_bDirty(false)
{
    m_sBlendFunc.src = GL_ONE;
    m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
}

CCDrawNode::~CCDrawNode()
{
    free(m_pBuffer);
    m_pBuffer = nullptr;
    if (m_uVbo) glDeleteBuffers(1, &m_uVbo);
    m_uVbo = 0;
    if (m_uVao)
    {
        glDeleteVertexArraysOES(1, &m_uVao);
        ccGLBindVAO(0);
    }
    m_uVao = 0;
}

CCDrawNode* CCDrawNode::create()
{
    return ccCreateIfInit<CCDrawNode>([&](CCDrawNode* pRet) { return pRet->init(); });
}

bool CCDrawNode::ensureCapacity(unsigned int n)
{
    // Both sums are taken in 64 bits, so a huge n cannot wrap around and pass for a small request.
    const uint64_t needed = static_cast<uint64_t>(m_nBufferCount) + n;
    if (needed <= m_uBufferCapacity) return true;

    // Adds the larger of the current capacity and n. With capacity 512, 510 vertices used and n =
    // 18, 528 are needed and the capacity becomes 1024; with n = 2000 it becomes 2512. As the
    // count never exceeds the capacity, the result always covers what is needed.
    const uint64_t grown = static_cast<uint64_t>(m_uBufferCapacity) + (m_uBufferCapacity > n ? m_uBufferCapacity : n);
    // The count is a GL vertex count (int); capacities past it could never be drawn.
    void* buffer = nullptr;
    if (needed <= INT_MAX && grown <= UINT_MAX)
    {
        // The result goes to a local first: when realloc fails the old block is still valid, and
        // m_pBuffer must keep pointing to it.
        buffer = realloc(m_pBuffer, static_cast<size_t>(grown) * sizeof(ccColorTexVertex2F));
    }
    if (buffer == nullptr)
    {
        CCLog("CCDrawNode: not enough memory for %u more vertices", n);
        return false;
    }
    m_pBuffer = static_cast<ccColorTexVertex2F*>(buffer);
    m_uBufferCapacity = static_cast<unsigned int>(grown);
    return true;
}

bool CCDrawNode::init()
{
    if (!CCNode::init()) return false;
    m_sBlendFunc.src = GL_ONE;
    m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTexureColor));

    // Must come before the buffer is created below, because glBufferData takes its size and
    // contents from this array.
    if (!ensureCapacity(512)) return false;

    glGenVertexArraysOES(1, &m_uVao);
    // The vertex array has to be bound before the attribute calls below, as it records them;
    // render then only needs to bind it again.
    ccGLBindVAO(m_uVao);

    glGenBuffers(1, &m_uVbo);
    // Each glVertexAttribPointer call captures the buffer bound at that moment, so this binding
    // must precede them. Their last arguments are byte offsets into that buffer, not addresses.
    glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccColorTexVertex2F)) * m_uBufferCapacity,
                 m_pBuffer, GL_STREAM_DRAW);

    const GLsizei stride = sizeof(ccColorTexVertex2F);
    glEnableVertexAttribArray(kCCVertexAttrib_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<GLvoid*>(offsetof(ccColorTexVertex2F, vertices)));
    glEnableVertexAttribArray(kCCVertexAttrib_Color);
    // GL_TRUE maps the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<GLvoid*>(offsetof(ccColorTexVertex2F, colors)));
    glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<GLvoid*>(offsetof(ccColorTexVertex2F, texCoords)));

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ccGLBindVAO(0);
    CHECK_GL_ERROR_DEBUG();

    m_bDirty = true;
    return true;
}

void CCDrawNode::render()
{
    if (m_bDirty)
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        // Uploads the full capacity, not just the used part. Respecifying the storage each time
        // also lets the GL buffer follow the array after it has grown.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccColorTexVertex2F)) * m_uBufferCapacity,
                     m_pBuffer, GL_STREAM_DRAW);
        m_bDirty = false;
    }
    ccGLBindVAO(m_uVao);
    // The count is in vertices, three per triangle, and is 0 after clear.
    glDrawArrays(GL_TRIANGLES, 0, m_nBufferCount);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++g_uNumberOfDraws;
    CHECK_GL_ERROR_DEBUG();
}

void CCDrawNode::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    render();
}

void CCDrawNode::drawDot(const CCPoint& pos, float radius, const ccColor4F& color)
{
    // Reserve before computing the write position: growing may move the array and would leave an
    // earlier pointer dangling.
    if (!ensureCapacity(6)) return;
    const ccColor4B c = ccc4BFromccc4F(color);
    // The square's corners carry texture coordinates of length √2 and the middles of its sides
    // length 1, so the part within length 1 is the disc inscribed in the square.
    const ccColorTexVertex2F a = vertexOf(CCPoint(pos.x - radius, pos.y - radius), c, CCPoint(-1, -1));
    const ccColorTexVertex2F b = vertexOf(CCPoint(pos.x - radius, pos.y + radius), c, CCPoint(-1, 1));
    const ccColorTexVertex2F cc = vertexOf(CCPoint(pos.x + radius, pos.y + radius), c, CCPoint(1, 1));
    const ccColorTexVertex2F d = vertexOf(CCPoint(pos.x + radius, pos.y - radius), c, CCPoint(1, -1));

    ccColorTexVertex2F* out = m_pBuffer + m_nBufferCount;
    const ccColorTexVertex2F triangles[6] = {a, b, cc, a, cc, d};
    for (const ccColorTexVertex2F& v : triangles) *out++ = v;
    m_nBufferCount += 6;
    m_bDirty = true;
}

void CCDrawNode::drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color)
{
    if (!ensureCapacity(18)) return;
    const CCPoint& a = from;
    const CCPoint& b = to;
    // Unit normal of the segment. For from (0,0), to (10,0) and radius 2, n is (0,1) and t is
    // (-1,0), which makes nw (0,2) and tw (-2,0).
    const CCPoint n = (b - a).getPerp().normalize();
    const CCPoint t = n.getPerp();  // from b back towards a
    const CCPoint nw = n * radius;
    const CCPoint tw = t * radius;
    // p0 to p3 form the cap at b, p2 to p5 the body and p4 to p7 the cap at a. In the example p0
    // is (12,-2), p3 is (10,2) and p6 is (-2,-2), so the caps reach one radius past each end.
    const CCPoint p0 = b - (nw + tw);
    const CCPoint p1 = b + (nw - tw);
    const CCPoint p2 = b - nw;
    const CCPoint p3 = b + nw;
    const CCPoint p4 = a - nw;
    const CCPoint p5 = a + nw;
    const CCPoint p6 = a - (nw - tw);
    const CCPoint p7 = a + (nw + tw);

    const ccColor4B c = ccc4BFromccc4F(color);
    // Each texture coordinate is the vertex's offset from its end point divided by the radius.
    // Along the body only the n part varies, giving straight sides; in the caps the t part joins
    // in, giving round ends.
    const ccColorTexVertex2F triangles[18] = {
        vertexOf(p0, c, -(n + t)), vertexOf(p1, c, n - t), vertexOf(p2, c, -n),
        vertexOf(p3, c, n),        vertexOf(p1, c, n - t), vertexOf(p2, c, -n),
        vertexOf(p3, c, n),        vertexOf(p4, c, -n),    vertexOf(p2, c, -n),
        vertexOf(p3, c, n),        vertexOf(p4, c, -n),    vertexOf(p5, c, n),
        vertexOf(p6, c, t - n),    vertexOf(p4, c, -n),    vertexOf(p5, c, n),
        vertexOf(p6, c, t - n),    vertexOf(p7, c, n + t), vertexOf(p5, c, n),
    };
    ccColorTexVertex2F* out = m_pBuffer + m_nBufferCount;
    for (const ccColorTexVertex2F& v : triangles) *out++ = v;
    m_nBufferCount += 18;
    m_bDirty = true;
}

void CCDrawNode::drawPolygon(const CCPoint* verts, unsigned int count, const ccColor4F& fillColor,
                             float borderWidth, const ccColor4F& borderColor)
{
    // Under two points there is no edge, and the fill's count - 2 bound would wrap.
    if (verts == nullptr || count < 2) return;
    // The fill takes count - 2 triangles and the edges two each, 3 × count - 2 in total. A quad
    // needs 10 triangles, so 30 vertices.
    const uint64_t vertexCount = 3 * (3 * static_cast<uint64_t>(count) - 2);
    if (vertexCount > UINT_MAX)
    {
        CCLog("CCDrawNode: polygon of %u points is too large", count);
        return;
    }
    if (!ensureCapacity(static_cast<unsigned int>(vertexCount))) return;

    // If this fails, only spare capacity has been added; the count and the shapes already stored
    // are unchanged.
    Extrusion* extrude = static_cast<Extrusion*>(calloc(count, sizeof(Extrusion)));
    if (extrude == nullptr)
    {
        CCLog("CCDrawNode: not enough memory for a polygon of %u points", count);
        return;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        // Adding count before subtracting 1 keeps the unsigned index from wrapping: for i = 0 and
        // count = 4 it gives 3, the last point.
        const CCPoint v0 = verts[(i + count - 1) % count];
        const CCPoint v1 = verts[i];
        const CCPoint v2 = verts[(i + 1) % count];
        const CCPoint n1 = (v1 - v0).getPerp().normalize();
        const CCPoint n2 = (v2 - v1).getPerp().normalize();
        // Scales n1 + n2 so that moving a corner by the offset moves both its edges by exactly 1.
        // At a right angle the dot product is 0 and the factor 1, an offset of length √2; on a
        // straight run the dot is 1 and the factor 0.5, which gives the normal itself.
        const float miter = static_cast<float>(1.0 / (static_cast<double>(n1.dot(n2)) + 1.0));
        extrude[i].offset = (n1 + n2) * miter;
        extrude[i].normal = n2;
    }

    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // Without an outline the fill is pulled in by 0.5, to just where the inner rim of the edge
    // band starts. With one, the fill runs to the true edge and the border is drawn over it.
    const float inset = outline ? 0.0f : 0.5f;
    const ccColor4B fill = ccc4BFromccc4F(fillColor);
    const CCPoint origin(0, 0);
    ccColorTexVertex2F* out = m_pBuffer + m_nBufferCount;

    for (unsigned int j = 0; j + 2 < count; ++j)
    {
        *out++ = vertexOf(verts[0] - extrude[0].offset * inset, fill, origin);
        *out++ = vertexOf(verts[j + 1] - extrude[j + 1].offset * inset, fill, origin);
        *out++ = vertexOf(verts[j + 2] - extrude[j + 2].offset * inset, fill, origin);
    }

    // The edge band: width w on each side, or a 0.5 band in the fill colour.
    const float w = outline ? borderWidth : 0.5f;
    const ccColor4B edgeColor = outline ? ccc4BFromccc4F(borderColor) : fill;
    for (unsigned int i = 0; i < count; ++i)
    {
        // Edge i runs to the next point, and the last edge closes the shape back to point 0.
        const unsigned int k = (i + 1) % count;
        const CCPoint m = extrude[i].normal;
        const CCPoint innerI = verts[i] - extrude[i].offset * w;
        const CCPoint innerK = verts[k] - extrude[k].offset * w;
        const CCPoint outerI = verts[i] + extrude[i].offset * w;
        const CCPoint outerK = verts[k] + extrude[k].offset * w;
        // With an outline the coordinate runs from -m to m, so both rims of the band have length 1
        // and its middle 0. Without one it runs from 0 at the fill to 1 outside, so only the outer
        // rim counts as an edge.
        const CCPoint innerTex = outline ? -m : origin;
        *out++ = vertexOf(innerI, edgeColor, innerTex);
        *out++ = vertexOf(innerK, edgeColor, innerTex);
        *out++ = vertexOf(outerK, edgeColor, m);
        *out++ = vertexOf(innerI, edgeColor, innerTex);
        *out++ = vertexOf(outerI, edgeColor, m);
        *out++ = vertexOf(outerK, edgeColor, m);
    }

    free(extrude);
    // Advances by the figure computed up front, so that formula and the two loops above must
    // change together.
    m_nBufferCount += static_cast<GLsizei>(vertexCount);
    m_bDirty = true;
}

void CCDrawNode::clear()
{
    m_nBufferCount = 0;
    // The flag makes the next render upload again even though nothing will be drawn.
    m_bDirty = true;
}

NS_CC_END
