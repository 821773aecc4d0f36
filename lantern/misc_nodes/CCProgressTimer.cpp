/*
 * Cuts a pie or a window out of a sprite's quad according to a percentage and draws it from its
 * own vertex array. A changed percentage or direction goes through the type switch to the radial
 * or bar builder, which sizes the array and turns points of the unit square into positions and
 * texture coordinates, with the colour copied from the sprite's quad. The array and its count are
 * one state: they are cleared together, and a builder that finds no array also writes the corners
 * it otherwise leaves alone. Drawing only reads the array, so nothing appears until a builder has
 * run with a sprite in place.
 */
#include "misc_nodes/CCProgressTimer.h"

#include <cfloat>
#include <cstdlib>

#include "CCDirector.h"
#include "actions/ActionHelpers.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCPointExtension.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// Corners of the unit square in sweep order, two bits each: forward from the top-right
// clockwise, reverse from the top-left counter-clockwise.
const char kProgressTextureCoords = 0x4b;
const int kProgressTextureCoordsCount = 4;

/** Slides the span [min, max] back inside [0, 1]: first off the low end, then off the high one. */
void slideIntoUnit(float& min, float& max)
{
    // The width of the span is kept. With the midpoint at x = 0, rate 1 and 40 percent, updateBar
    // passes -0.2 to 0.2; adding 0.2 to both ends gives 0 to 0.4, a bar growing from the left
    // edge. A span no wider than 1 cannot fall off the low end again in the second shift.
    if (min < 0.f)
    {
        max += -min;
        min = 0.f;
    }
    if (max > 1.f)
    {
        min -= max - 1.f;
        max = 1.f;
    }
}

/** The point at alpha between the bottom-left corner min and the top-right corner max. */
CCPoint lerpCorners(const CCPoint& min, const CCPoint& max, const CCPoint& alpha)
{
    return CCPoint(min.x * (1 - alpha.x) + max.x * alpha.x, min.y * (1 - alpha.y) + max.y * alpha.y);
}

}  // namespace

CCProgressTimer::CCProgressTimer()
    : m_eType(kCCProgressTimerTypeRadial)
    , m_fPercentage(0.0f)
    , m_nVertexDataCount(0)
    , m_pVertexData(nullptr)
    , m_tMidpoint(0, 0)
    , m_tBarChangeRate(0, 0)
    , m_bReverseDirection(false)
{
}

CCProgressTimer::~CCProgressTimer()
{
    freeVertexData();
    m_pSprite.reset();
}

CCProgressTimer* CCProgressTimer::create(CCSprite* sp)
{
    return ccCreateIfInit<CCProgressTimer>([&](CCProgressTimer* pRet) { return pRet->initWithSprite(sp); });
}

// Succeeds without a sprite too; the timer then draws nothing until one is set and a rebuild
// follows.
bool CCProgressTimer::initWithSprite(CCSprite* sp)
{
    setPercentage(0.0f);
    freeVertexData();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    m_bReverseDirection = false;
    setMidpoint(CCPoint(0.5f, 0.5f));
    setBarChangeRate(CCPoint(1, 1));
    setSprite(sp);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// The count must go to 0 with the pointer: updateRadial compares it with the 3 or more vertices it
// needs, and the mismatch makes it write the whole fan again.
void CCProgressTimer::freeVertexData()
{
    if (m_pVertexData)
    {
        free(m_pVertexData);
        m_pVertexData = nullptr;
    }
    m_nVertexDataCount = 0;
}

// Overwrites the pointer without freeing it, so it may be called only while the array is null, as
// both builders check.
bool CCProgressTimer::allocateVertexData(int count)
{
    m_pVertexData = static_cast<ccColorTexVertex2F*>(calloc(static_cast<size_t>(count), sizeof(ccColorTexVertex2F)));
    if (!m_pVertexData)
    {
        m_nVertexDataCount = 0;
        ccAssertFailed("CCProgressTimer. Not enough memory");
        return false;
    }
    m_nVertexDataCount = count;
    return true;
}

void CCProgressTimer::setPercentage(float fPercentage)
{
    // The raw argument is compared with the stored, clamped value. Passing the current percentage
    // rebuilds nothing, even after the vertices were dropped, while 150 on a full timer rebuilds
    // it at 100 each time.
    if (m_fPercentage != fPercentage)
    {
        m_fPercentage = clampf(fPercentage, 0, 100);
        updateProgress();
    }
}

void CCProgressTimer::setSprite(CCSprite* pSprite)
{
    if (m_pSprite == pSprite || !m_pSprite.set(this, pSprite, "CCProgressTimer::setSprite"))
    {
        return;
    }
    setContentSize(m_pSprite ? m_pSprite->getContentSize() : CCSizeZero);
    // The old vertices hold texture coordinates of the previous sprite. They are not rebuilt here,
    // so the timer stays blank until the percentage or the direction changes.
    freeVertexData();
}

void CCProgressTimer::setType(CCProgressTimerType type)
{
    if (type != m_eType)
    {
        freeVertexData();
        m_eType = type;
    }
}

void CCProgressTimer::setReverseProgress(bool reverse)
{
    if (m_bReverseDirection != reverse)
    {
        m_bReverseDirection = reverse;
        freeVertexData();
    }
}

void CCProgressTimer::setReverseDirection(bool value)
{
    if (m_bReverseDirection != value)
    {
        // The other direction has another shape (a reverse bar has twice the vertices).
        m_bReverseDirection = value;
        freeVertexData();
        updateProgress();
    }
}

void CCProgressTimer::setColor(const ccColor3B& color)
{
    if (!m_pSprite)
    {
        CCNode::setColor(color);
        return;
    }
    // The sprite takes the colour first, because updateColor reads it back from the sprite's quad.
    m_pSprite->setColor(color);
    updateColor();
}

const ccColor3B& CCProgressTimer::getColor() const
{
    return m_pSprite ? m_pSprite->getColor() : m_tRealColor;
}

void CCProgressTimer::setOpacity(uint8_t opacity)
{
    if (!m_pSprite)
    {
        CCNode::setOpacity(opacity);
        return;
    }
    m_pSprite->setOpacity(opacity);
    updateColor();
}

uint8_t CCProgressTimer::getOpacity() const
{
    return m_pSprite ? m_pSprite->getOpacity() : m_uRealOpacity;
}

void CCProgressTimer::setMidpoint(CCPoint point)
{
    m_tMidpoint = ccpClamp(point, CCPointZero, CCPoint(1, 1));
}

ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CCPoint alpha)
{
    ccTex2F ret = {0.0f, 0.0f};
    if (!m_pSprite)
    {
        return ret;
    }
    const ccV3F_C4B_T2F_Quad quad = m_pSprite->getQuad();
    // A rect stored rotated in its texture has the sprite's x axis running along v, so the axes
    // are swapped before interpolating. Positions are not rotated, so vertexFromAlphaPoint has no
    // such step.
    if (m_pSprite->isTextureRectRotated())
    {
        alpha = CCPoint(alpha.y, alpha.x);
    }
    const CCPoint p = lerpCorners(CCPoint(quad.bl.texCoords.u, quad.bl.texCoords.v),
                                  CCPoint(quad.tr.texCoords.u, quad.tr.texCoords.v), alpha);
    ret.u = p.x;
    ret.v = p.y;
    return ret;
}

ccVertex2F CCProgressTimer::vertexFromAlphaPoint(CCPoint alpha)
{
    ccVertex2F ret = {0.0f, 0.0f};
    if (!m_pSprite)
    {
        return ret;
    }
    const ccV3F_C4B_T2F_Quad quad = m_pSprite->getQuad();
    // Two opposite corners are enough for an upright rectangle: between (0, 0) and (80, 40), the
    // alpha point (0.25, 0.5) gives (20, 20).
    const CCPoint p = lerpCorners(CCPoint(quad.bl.vertices.x, quad.bl.vertices.y),
                                  CCPoint(quad.tr.vertices.x, quad.tr.vertices.y), alpha);
    ret.x = p.x;
    ret.y = p.y;
    return ret;
}

// Leaves the colour alone, so a new array also needs updateColor; calloc left its vertices with
// alpha 0. The index is not checked against the count.
void CCProgressTimer::setVertex(int i, CCPoint alpha)
{
    m_pVertexData[i].texCoords = textureCoordFromAlphaPoint(alpha);
    m_pVertexData[i].vertices = vertexFromAlphaPoint(alpha);
}

// Gives the whole array the colour of the quad's top-left corner. A colour set directly on the
// sprite shows up here only with the next rebuild or colour change through the timer, since draw
// does not fetch it.
void CCProgressTimer::updateColor()
{
    if (!m_pSprite || !m_pVertexData)
    {
        return;
    }
    const ccColor4B sc = m_pSprite->getQuad().tl.colors;
    for (int i = 0; i < m_nVertexDataCount; ++i)
    {
        m_pVertexData[i].colors = sc;
    }
}

void CCProgressTimer::updateProgress()
{
    switch (m_eType)
    {
    case kCCProgressTimerTypeRadial:
        updateRadial();
        break;
    case kCCProgressTimerTypeBar:
        updateBar();
        break;
    default:
        break;
    }
}

CCPoint CCProgressTimer::boundaryTexCoord(char index)
{
    if (index < kProgressTextureCoordsCount)
    {
        // Each bit pair holds x in its higher bit and y in its lower one. 0x4b is 01 00 10 11 in
        // binary: forward reads the pairs from the low end, giving (1, 1), (1, 0), (0, 0), (0, 1),
        // and reverse reads them from the high end.
        if (m_bReverseDirection)
        {
            return CCPoint((kProgressTextureCoords >> (7 - (index << 1))) & 1,
                           (kProgressTextureCoords >> (7 - ((index << 1) + 1))) & 1);
        }
        return CCPoint((kProgressTextureCoords >> ((index << 1) + 1)) & 1, (kProgressTextureCoords >> (index << 1)) & 1);
    }
    return CCPointZero;
}

void CCProgressTimer::updateRadial()
{
    if (!m_pSprite)
    {
        return;
    }
    const float alpha = m_fPercentage / 100.f;
    const float kTwoPi = 6.2831855f;
    // ccpRotateByAngle turns counter-clockwise, so a clockwise sweep of 25 percent is a turn by
    // the other 75 percent: around a central midpoint, (0.5, 1) moves to (1, 0.5).
    const float angle = kTwoPi * (m_bReverseDirection ? alpha : 1.0f - alpha);

    const CCPoint topMid(m_tMidpoint.x, 1.f);
    const CCPoint percentagePt = ccpRotateByAngle(topMid, m_tMidpoint, angle);

    int index = 0;
    CCPoint hit = CCPointZero;
    // At 0 and at 100 percent the ray points at topMid, so an intersection could not tell an empty
    // sweep from a full one. Index 0 gives a fan without area, index 4 one that takes in all four
    // corners.
    if (alpha == 0.f)
    {
        hit = topMid;
        index = 0;
    }
    else if (alpha == 1.f)
    {
        hit = topMid;
        index = 4;
    }
    else
    {
        // The ray from the midpoint leaves the square through one edge; the top edge is split
        // at topMid into the first (i = 0) and the last (i = 4) part of the sweep.
        float min_t = FLT_MAX;
        for (int i = 0; i <= kProgressTextureCoordsCount; ++i)
        {
            // The corner before i, wrapping from 0 to 3, so edge i joins corner i to the one
            // passed before it.
            const int pIndex = (i + (kProgressTextureCoordsCount - 1)) % kProgressTextureCoordsCount;
            CCPoint edgePtA = boundaryTexCoord(static_cast<char>(i % kProgressTextureCoordsCount));
            CCPoint edgePtB = boundaryTexCoord(static_cast<char>(pIndex));
            if (i == 0)
            {
                edgePtB = ccpLerp(edgePtA, edgePtB, 1 - m_tMidpoint.x);
            }
            else if (i == 4)
            {
                edgePtA = ccpLerp(edgePtA, edgePtB, 1 - m_tMidpoint.x);
            }
            float s = 0, t = 0;
            if (ccpLineIntersect(edgePtA, edgePtB, m_tMidpoint, percentagePt, &s, &t))
            {
                // Both parts of the top edge lie on one line and give the same t, so only s tells
                // which part is hit; without this test i = 0 would also claim the hits of the last
                // part. The other edges do without it, as the nearest line ahead is the one where
                // the ray leaves the square.
                if ((i == 0 || i == 4) && !(0.f <= s && s <= 1.f))
                {
                    continue;
                }
                // A negative t lies behind the midpoint, on the side the ray points away from.
                if (t >= 0.f && t < min_t)
                {
                    min_t = t;
                    index = i;
                }
            }
        }
        hit = m_tMidpoint + (percentagePt - m_tMidpoint) * min_t;
    }

    bool sameIndexCount = true;
    // The fan is the midpoint, topMid, the corners already passed and the hit point. At 25 percent
    // around the centre the ray leaves through the right edge, so index is 1 and there are four
    // vertices: (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
    if (m_nVertexDataCount != index + 3)
    {
        sameIndexCount = false;
        freeVertexData();
    }
    if (!m_pVertexData && !allocateVertexData(index + 3))
    {
        return;
    }
    updateColor();

    if (!sameIndexCount)
    {
        setVertex(0, m_tMidpoint);
        setVertex(1, topMid);
        for (int i = 0; i < index; ++i)
        {
            setVertex(i + 2, boundaryTexCoord(static_cast<char>(i)));
        }
    }
    setVertex(m_nVertexDataCount - 1, hit);
}

void CCProgressTimer::updateBar()
{
    if (!m_pSprite)
    {
        return;
    }
    const float alpha = m_fPercentage / 100.0f;
    // Half the window's size on each axis. Rate 1 makes the size follow the percentage and rate 0
    // keeps it full: 40 percent with rate (1, 0) gives 0.2 and 0.5, so a central midpoint shows x
    // from 0.3 to 0.7 at full height.
    const CCPoint alphaOffset =
        CCPoint(1.0f * (1.0f - m_tBarChangeRate.x) + alpha * m_tBarChangeRate.x,
                1.0f * (1.0f - m_tBarChangeRate.y) + alpha * m_tBarChangeRate.y) * 0.5f;
    CCPoint min = m_tMidpoint - alphaOffset;
    CCPoint max = m_tMidpoint + alphaOffset;

    slideIntoUnit(min.x, max.x);
    slideIntoUnit(min.y, max.y);

    // Forward: the window as one strip. Reverse: the two strips left and right of it.
    const int needed = m_bReverseDirection ? 8 : 4;
    if (m_pVertexData && m_nVertexDataCount != needed)
    {
        freeVertexData();
    }
    if (!m_bReverseDirection)
    {
        if (!m_pVertexData && !allocateVertexData(needed))
        {
            return;
        }
        setVertex(0, CCPoint(min.x, max.y));
        setVertex(1, CCPoint(min.x, min.y));
        setVertex(2, CCPoint(max.x, max.y));
        setVertex(3, CCPoint(max.x, min.y));
    }
    else
    {
        // The outer corners do not depend on the percentage, so they are written only into a new
        // array. In the example above the strips cover x from 0 to 0.3 and from 0.7 to 1.
        if (!m_pVertexData)
        {
            if (!allocateVertexData(needed))
            {
                return;
            }
            setVertex(0, CCPoint(0, 1));
            setVertex(1, CCPoint(0, 0));
            setVertex(6, CCPoint(1, 1));
            setVertex(7, CCPoint(1, 0));
        }
        setVertex(2, CCPoint(min.x, max.y));
        setVertex(3, CCPoint(min.x, min.y));
        setVertex(4, CCPoint(max.x, max.y));
        setVertex(5, CCPoint(max.x, min.y));
    }
    updateColor();
}

void CCProgressTimer::draw()
{
    if (!m_pVertexData || !m_pSprite)
    {
        return;
    }
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();

    const ccBlendFunc blendFunc = m_pSprite->getBlendFunc();
    ccGLBlendFunc(blendFunc.src, blendFunc.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    CCTexture2D* texture = m_pSprite->getTexture();
    ccGLBindTexture2D(texture ? texture->getName() : 0);

    const GLsizei stride = sizeof(ccColorTexVertex2F);
    const char* base = reinterpret_cast<const char*>(m_pVertexData);
    // The attribute pointers below are addresses in client memory; with a buffer still bound, GL
    // would read them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccColorTexVertex2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccColorTexVertex2F, texCoords));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccColorTexVertex2F, colors));

    if (m_eType == kCCProgressTimerTypeRadial)
    {
        glDrawArrays(GL_TRIANGLE_FAN, 0, m_nVertexDataCount);
        ++g_uNumberOfDraws;
    }
    else if (m_eType == kCCProgressTimerTypeBar)
    {
        if (!m_bReverseDirection)
        {
            glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount);
            ++g_uNumberOfDraws;
        }
        else
        {
            // Two separate strips of four, since one strip of eight would also put triangles
            // across the open window.
            glDrawArrays(GL_TRIANGLE_STRIP, 0, m_nVertexDataCount / 2);
            glDrawArrays(GL_TRIANGLE_STRIP, 4, m_nVertexDataCount / 2);
            g_uNumberOfDraws += 2;
        }
    }
}

NS_CC_END
