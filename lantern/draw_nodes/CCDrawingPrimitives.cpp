/*
 * Draws points, lines, polygons and circles immediately, one or more GL draw calls per function,
 * with no geometry kept afterwards. The functions share one cached shader program, its uniform
 * locations and a current colour. Most shapes go through drawWithProgram, which fetches the
 * program on first use, makes it current and calls drawVertices; ccDrawPoint does these steps
 * itself because it must also set the point size. ccDrawFree drops the program, and the next draw
 * fetches it again.
 */
#include "draw_nodes/CCDrawingPrimitives.h"

#include <cmath>
#include <cstdlib>

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

// Process-wide drawing state, used from the frame loop only.
CCGLProgram* s_pShader = nullptr;
int s_nColorLocation = -1;
ccColor4F s_tColor = {1.0f, 1.0f, 1.0f, 1.0f};
int s_nPointSizeLocation = -1;
GLfloat s_fPointSize = 1.0f;
bool s_bInitialized = false;

const float kTwoPi = 6.2831855f;

void lazyInit()
{
    // The flag is set only at the end, so a failed lookup is tried again on the next draw, and the
    // callers skip drawing until it succeeds.
    if (s_bInitialized) return;
    s_pShader = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (s_pShader == nullptr)
    {
        CCLog("drawing primitives: no program %s", kCCShader_Position_uColor);
        return;
    }
    // This reference keeps the program alive between draws; ccDrawFree gives it back.
    s_pShader->retain();
    s_nColorLocation = glGetUniformLocation(s_pShader->getProgram(), "u_color");
    CHECK_GL_ERROR_DEBUG();
    s_nPointSizeLocation = glGetUniformLocation(s_pShader->getProgram(), "u_pointSize");
    CHECK_GL_ERROR_DEBUG();
    s_bInitialized = true;
}

// Everything after the program is current: colour, the position array, the draw call.
void drawVertices(GLenum mode, const CCPoint* vertices, unsigned int count, ccColor4F color)
{
    s_pShader->setUniformLocationWith4fv(s_nColorLocation, &color.r, 1);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    // With no buffer bound, the pointer below is read as an address in client memory. GL reads it
    // during glDrawArrays, so the callers' local arrays need to live only until that call returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    ++g_uNumberOfDraws;
}

void drawWithProgram(GLenum mode, const CCPoint* vertices, unsigned int count, ccColor4F color)
{
    lazyInit();
    if (!s_bInitialized) return;
    s_pShader->use();
    s_pShader->setUniformsForBuiltins();
    drawVertices(mode, vertices, count, color);
}

}  // namespace

void ccDrawFree()
{
    CC_SAFE_RELEASE_NULL(s_pShader);
    // Clearing the flag also forces the uniform locations to be looked up again, as they belong to
    // the released program.
    s_bInitialized = false;
}

void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    // Used by later points, lines, outlines and circles, filled ones included; solid rectangles
    // and polygons take their own colour argument.
    s_tColor = ccColor4F{r, g, b, a};
}

void ccDrawPoint(const CCPoint& point)
{
    lazyInit();
    if (!s_bInitialized) return;
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    s_pShader->use();
    s_pShader->setUniformsForBuiltins();
    s_pShader->setUniformLocationWith1f(s_nPointSizeLocation, s_fPointSize);
    drawVertices(GL_POINTS, &point, 1, s_tColor);
}

void ccDrawLine(const CCPoint& origin, const CCPoint& destination)
{
    const CCPoint vertices[2] = {origin, destination};
    drawWithProgram(GL_LINES, vertices, 2, s_tColor);
}

void ccDrawRect(CCPoint origin, CCPoint destination)
{
    // The four sides are separate ccDrawLine calls, so one rectangle costs four draw calls.
    ccDrawLine(CCPoint(origin.x, origin.y), CCPoint(destination.x, origin.y));
    ccDrawLine(CCPoint(destination.x, origin.y), CCPoint(destination.x, destination.y));
    ccDrawLine(CCPoint(destination.x, destination.y), CCPoint(origin.x, destination.y));
    ccDrawLine(CCPoint(origin.x, destination.y), CCPoint(origin.x, origin.y));
}

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color)
{
    // The corners go round the rectangle in order; a crossed order would make the fan's two
    // triangles overlap and leave a gap.
    const CCPoint vertices[4] = {origin, CCPoint(destination.x, origin.y), destination,
                                 CCPoint(origin.x, destination.y)};
    ccDrawSolidPoly(vertices, 4, color);
}

void ccDrawPoly(const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon)
{
    drawWithProgram(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, numOfVertices, s_tColor);
}

void ccDrawSolidPoly(const CCPoint* vertices, unsigned int numOfVertices, ccColor4F color)
{
    drawWithProgram(GL_TRIANGLE_FAN, vertices, numOfVertices, color);
}

void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, float scaleX, float scaleY, bool fill)
{
    // No chord to divide the turn into.
    if (segments == 0) return;
    // Bounds the allocation and the loop for callers that do not go through a shape's own limit.
    if (segments > kCCCircleMaxSegments) segments = kCCCircleMaxSegments;
    const float coef = kTwoPi / static_cast<float>(segments);

    // Room for segments + 1 rim points and the centre.
    CCPoint* vertices = static_cast<CCPoint*>(calloc(static_cast<size_t>(segments) + 2, sizeof(CCPoint)));
    if (vertices == nullptr) return;

    // The extra step returns to the starting angle and closes the rim, as a line strip does not
    // close itself. With 4 segments coef is a quarter turn and 5 rim points are written, the last
    // on top of the first.
    for (unsigned int i = 0; i <= segments; ++i)
    {
        const float rads = static_cast<float>(i) * coef + angle;
        vertices[i].x = radius * cosf(rads) * scaleX + center.x;
        vertices[i].y = radius * sinf(rads) * scaleY + center.y;
    }
    vertices[segments + 1] = center;

    // The centre is stored in any case but drawn only when counted here, where it adds a line from
    // the rim's start to the centre.
    const unsigned int count = segments + 1 + (drawLineToCenter ? 1 : 0);
    drawWithProgram(fill ? GL_TRIANGLE_FAN : GL_LINE_STRIP, vertices, count, s_tColor);
    free(vertices);
}

NS_CC_END
