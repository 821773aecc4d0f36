/*
 * Draws a ribbon that fades out behind a moving position. setPosition() only records the newest
 * position; update() ages the stored points, packs the living ones to the front of five parallel
 * arrays, appends the recorded position if it is far enough away and brings the geometry up to
 * date, and draw() sends it as one triangle strip. Point i owns vertices 2i and 2i+1 and the eight
 * colour bytes from 8i. initWithFade() sizes the arrays for m_uMaxPoints points, and update()
 * appends nothing beyond that.
 */
#include "misc_nodes/CCMotionStreak.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCPointExtension.h"
#include "support/CCVertex.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCMotionStreak::CCMotionStreak()
    : m_bFastMode(false)
    , m_bStartingPositionInitialized(false)
    , m_tBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA})
    , m_tPositionR(CCPointZero)
    , m_fStroke(0.0f)
    , m_fFadeDelta(0.0f)
    , m_fMinSeg(0.0f)
    , m_uMaxPoints(0)
    , m_uNuPoints(0)
    , m_uPreviousNuPoints(0)
    , m_pPointVertexes(nullptr)
    , m_pPointState(nullptr)
    , m_pVertices(nullptr)
    , m_pColorPointer(nullptr)
    , m_pTexCoords(nullptr)
{
}

CCMotionStreak::~CCMotionStreak()
{
    // free() accepts null, so this also covers an init that failed before or during the
    // allocations.
    free(m_pPointState);
    free(m_pPointVertexes);
    free(m_pVertices);
    free(m_pColorPointer);
    free(m_pTexCoords);
}

CCMotionStreak* CCMotionStreak::create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                       const char* path)
{
    return ccCreateIfInit<CCMotionStreak>([&](CCMotionStreak* pRet) { return pRet->initWithFade(fade, minSeg, stroke, color, path); });
}

CCMotionStreak* CCMotionStreak::create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                       CCTexture2D* texture)
{
    return ccCreateIfInit<CCMotionStreak>([&](CCMotionStreak* pRet) { return pRet->initWithFade(fade, minSeg, stroke, color, texture); });
}

bool CCMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path)
{
    CCAssertOrReturn(path != nullptr, "Invalid filename", false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path);
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool CCMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color,
                                  CCTexture2D* texture)
{
    // A fade of no time (or NaN) leaves no room for a ribbon; a huge one no count to hold.
    if (!(fade > 0) || !(fade * 60.0f < static_cast<float>(INT_MAX / 2)))
    {
        // The tests are written as negated comparisons because a comparison with NaN is false,
        // which sends NaN here too.
        CCLog("CCMotionStreak: invalid fade time %f", fade);
        return false;
    }

    // The base version is named because this class's setPosition() only records a ribbon point.
    // The node itself is put at the origin, so ribbon points are used as given, in the parent's
    // space.
    CCNode::setPosition(CCPointZero);
    setAnchorPoint(CCPointZero);
    ignoreAnchorPointForPosition(true);
    m_bStartingPositionInitialized = false;
    m_tPositionR = CCPointZero;
    m_bFastMode = true;
    // A minSeg of -1 stands for a fifth of the stroke: a stroke of 10 gives 2.
    m_fMinSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    // Kept squared, 4 in that case, to compare with squared distances in update() without a square
    // root.
    m_fMinSeg *= m_fMinSeg;

    m_fStroke = stroke;
    // Life runs from 1 down to 0, so a fade of 2 seconds loses 0.5 per second.
    m_fFadeDelta = 1.0f / fade;
    // Room for one point per update at 60 updates a second, plus two: a fade of 0.5 seconds gives
    // 32.
    m_uMaxPoints = static_cast<unsigned int>(static_cast<int>(fade * 60.0f) + 2);
    m_uNuPoints = 0;

    m_pPointState = static_cast<float*>(calloc(m_uMaxPoints, sizeof(float)));
    m_pPointVertexes = static_cast<CCPoint*>(calloc(m_uMaxPoints, sizeof(CCPoint)));
    // Two vertices per point, one on either side of the line; the colours below need four bytes
    // for each vertex.
    m_pVertices = static_cast<ccVertex2F*>(calloc(m_uMaxPoints * 2, sizeof(ccVertex2F)));
    m_pTexCoords = static_cast<ccTex2F*>(calloc(m_uMaxPoints * 2, sizeof(ccTex2F)));
    m_pColorPointer = static_cast<GLubyte*>(calloc(m_uMaxPoints * 2 * 4, sizeof(GLubyte)));
    // Arrays that were obtained are left for the destructor to free.
    if (!m_pPointState || !m_pPointVertexes || !m_pVertices || !m_pTexCoords || !m_pColorPointer)
    {
        CCLog("CCMotionStreak: not enough memory for %u points", m_uMaxPoints);
        return false;
    }

    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void CCMotionStreak::setPosition(const CCPoint& position)
{
    m_bStartingPositionInitialized = true;
    m_tPositionR = position;
}

void CCMotionStreak::tintWithColor(const ccColor3B& colors)
{
    setColor(colors);
    // Recolours the two vertices of each living point. The fourth byte is left out because it
    // holds the fade that update() computes.
    for (unsigned int i = 0; i < m_uNuPoints * 2; ++i)
    {
        *(m_pColorPointer + i * 4) = colors.r;
        *(m_pColorPointer + i * 4 + 1) = colors.g;
        *(m_pColorPointer + i * 4 + 2) = colors.b;
    }
}

void CCMotionStreak::setTexture(CCTexture2D* texture) { m_pTexture.set(this, texture, "CCMotionStreak::setTexture"); }

void CCMotionStreak::setOpacity(uint8_t opacity)
{
    CCAssert(false, "Set opacity no supported");
}

uint8_t CCMotionStreak::getOpacity()
{
    CCAssert(false, "Opacity no supported");
    return 0;
}

void CCMotionStreak::reset()
{
    // The arrays and the recorded position stay, so the next update() starts a new ribbon from
    // that position.
    m_uNuPoints = 0;
}

void CCMotionStreak::update(float delta)
{
    // Before the first setPosition() the recorded position is just (0, 0), and the ribbon would
    // begin there and stretch to the real start.
    if (!m_bStartingPositionInitialized)
    {
        return;
    }
    // Turns seconds into a share of a point's life: 0.1 seconds of a 2 second fade is 0.05.
    delta *= m_fFadeDelta;

    unsigned int newIdx, newIdx2, i, i2;
    unsigned int mov = 0;

    // Age the points, dropping the dead ones and moving the rest down over them.
    for (i = 0; i < m_uNuPoints; i++)
    {
        m_pPointState[i] -= delta;
        if (m_pPointState[i] <= 0)
        {
            mov++;
        }
        else
        {
            // With points 0 and 1 dead, mov is 2 and point 2 moves to slot 0. The target is never
            // past i, so going upwards overwrites no point that is still to be read.
            newIdx = i - mov;
            if (mov > 0)
            {
                m_pPointState[newIdx] = m_pPointState[i];
                m_pPointVertexes[newIdx] = m_pPointVertexes[i];

                i2 = i * 2;
                newIdx2 = newIdx * 2;
                m_pVertices[newIdx2] = m_pVertices[i2];
                m_pVertices[newIdx2 + 1] = m_pVertices[i2 + 1];

                // From vertex index to byte index: point 3 has first vertex 6 and first colour
                // byte 24. Only red, green and blue are copied, as both alpha bytes are written
                // anew below.
                i2 *= 4;
                newIdx2 *= 4;
                for (unsigned int c = 0; c < 3; ++c)
                {
                    m_pColorPointer[newIdx2 + c] = m_pColorPointer[i2 + c];
                    m_pColorPointer[newIdx2 + 4 + c] = m_pColorPointer[i2 + 4 + c];
                }
            }
            else
            {
                // The branch above ends with the same value, slot times 8, which the alpha writes
                // below rely on.
                newIdx2 = newIdx * 8;
            }
            // Opacity follows the remaining life: 0.5 gives 127 for both vertices of the point.
            const GLubyte op = static_cast<GLubyte>(static_cast<int>(m_pPointState[newIdx] * 255.0f));
            m_pColorPointer[newIdx2 + 3] = op;
            m_pColorPointer[newIdx2 + 7] = op;
        }
    }
    m_uNuPoints -= mov;

    bool appendNewPoint = true;
    // With the arrays full, nothing is added until an old point dies; a write at this index would
    // run past their end.
    if (m_uNuPoints >= m_uMaxPoints)
    {
        appendNewPoint = false;
    }
    else if (m_uNuPoints > 0)
    {
        // Too close to the last point, the new segment would be shorter than the minimum.
        const bool a1 = ccpDistanceSQ(m_pPointVertexes[m_uNuPoints - 1], m_tPositionR) < m_fMinSeg;
        // Catches a path that doubles back. With a minimum of 2, m_fMinSeg is 4; after points (0,
        // 0) and (3, 0), the position (1, 0) is far enough from the last, but its squared distance
        // of 1 to the one before is under 8, so it is skipped.
        const bool a2 =
            (m_uNuPoints == 1) ? false : (ccpDistanceSQ(m_pPointVertexes[m_uNuPoints - 2], m_tPositionR) < (m_fMinSeg * 2.0f));
        if (a1 || a2)
        {
            appendNewPoint = false;
        }
    }

    if (appendNewPoint)
    {
        // m_uNuPoints is still the old count here, which makes it the index of the new point; it
        // is raised only after the geometry calls below.
        m_pPointVertexes[m_uNuPoints] = m_tPositionR;
        m_pPointState[m_uNuPoints] = 1.0f;

        const unsigned int offset = m_uNuPoints * 8;
        const ccColor3B& colour = getDisplayedColor();
        for (unsigned int side = 0; side < 2; ++side)
        {
            m_pColorPointer[offset + side * 4] = colour.r;
            m_pColorPointer[offset + side * 4 + 1] = colour.g;
            m_pColorPointer[offset + side * 4 + 2] = colour.b;
            m_pColorPointer[offset + side * 4 + 3] = 255;
        }

        if (m_uNuPoints > 0 && m_bFastMode)
        {
            // Fast mode computes vertices for the new point alone and leaves the older ones as
            // they are. The second point is the exception: a single point has no direction to take
            // its sides from, so both are computed then.
            if (m_uNuPoints > 1)
            {
                ccVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, m_uNuPoints, 1);
            }
            else
            {
                ccVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, 0, 2);
            }
        }
        m_uNuPoints++;
    }

    if (!m_bFastMode)
    {
        // Otherwise the whole ribbon is recomputed on each update, so older vertices also follow
        // their new neighbours.
        ccVertexLineToPolygon(m_pPointVertexes, m_fStroke, m_pVertices, 0, m_uNuPoints);
    }

    // The coordinates depend only on the number of points, so an unchanged count needs no work;
    // the zero test also avoids a division by zero. Four points get 0, 0.25, 0.5 and 0.75 along
    // the ribbon, from the oldest to the newest, with 0 and 1 across it.
    if (m_uNuPoints && m_uPreviousNuPoints != m_uNuPoints)
    {
        const float texDelta = 1.0f / static_cast<float>(m_uNuPoints);
        for (i = 0; i < m_uNuPoints; i++)
        {
            m_pTexCoords[i * 2] = {0, texDelta * static_cast<float>(i)};
            m_pTexCoords[i * 2 + 1] = {1, texDelta * static_cast<float>(i)};
        }
        m_uPreviousNuPoints = m_uNuPoints;
    }
}

void CCMotionStreak::draw()
{
    // A single point spans no triangle, and fast mode has not computed its vertices yet.
    if (m_uNuPoints <= 1)
    {
        return;
    }
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Without a texture the ribbon samples texture 0.
    ccGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);

    // With a buffer bound, GL would take the pointers below as offsets into it rather than as
    // addresses of the arrays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pVertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_pTexCoords);
    // GL_TRUE scales the bytes from 0 to 255 into 0 to 1 for the shader.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, m_pColorPointer);
    // Five points make ten vertices, which the strip joins into eight triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_uNuPoints * 2));
    ++g_uNumberOfDraws;
}

NS_CC_END
