/*
 * Turns a start colour, an end colour and a direction into four corner colours, which the base
 * class draws and OpenGL blends across the rectangle. The start colour is the layer's own colour,
 * while the end colour, both opacities and the vector are kept here. The setters finish by running
 * updateColor(), since draw() reads nothing but the computed corners.
 */
#include "layers_scenes_transitions_nodes/CCLayerGradient.h"

#include <cmath>

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"

NS_CC_BEGIN

CCLayerGradient::CCLayerGradient()
    : m_endColor(ccc3(0, 0, 0))
    , m_cStartOpacity(255)
    , m_cEndOpacity(255)
    , m_AlongVector(0, -1)
    , m_bCompressedInterpolation(true)
{
}

CCLayerGradient* CCLayerGradient::create()
{
    return ccCreateIfInit<CCLayerGradient>([&](CCLayerGradient* pRet) { return pRet->init(); });
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end)
{
    return ccCreateIfInit<CCLayerGradient>([&](CCLayerGradient* pRet) { return pRet->initWithColor(start, end); });
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v)
{
    return ccCreateIfInit<CCLayerGradient>([&](CCLayerGradient* pRet) { return pRet->initWithColor(start, end, v); });
}

bool CCLayerGradient::init()
{
    return initWithColor(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end)
{
    return initWithColor(start, end, CCPoint(0, -1));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v)
{
    // These fields must be set before the base call, which reaches this class's updateColor() and
    // reads them.
    m_endColor.r = end.r;
    m_endColor.g = end.g;
    m_endColor.b = end.b;
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    // The layer's own opacity starts at 255 because the start alpha is kept apart in
    // m_cStartOpacity; passing it here as well would apply it twice.
    return CCLayerColor::initWithColor(ccc4(start.r, start.g, start.b, 255),
                                       CCDirector::sharedDirector()->getWinSize().width,
                                       CCDirector::sharedDirector()->getWinSize().height);
}

void CCLayerGradient::updateColor()
{
    CCLayerColor::updateColor();

    const float h = sqrtf(m_AlongVector.x * m_AlongVector.x + m_AlongVector.y * m_AlongVector.y);
    // A zero vector gives no direction and would divide by zero. The flat fill from the base call
    // then stays.
    if (h == 0)
    {
        return;
    }
    const float c = sqrtf(2.0f);
    CCPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    // Stretches u until |x| + |y| equals c, so that the full start and end colours are reached at
    // the corners. For (0,-1) the shares below become 0 and 1; unstretched they would be about
    // 0.15 and 0.85.
    if (m_bCompressedInterpolation)
    {
        const float scale = c / (fabsf(u.x) + fabsf(u.y));
        u = CCPoint(u.x * scale, u.y * scale);
    }

    // The layer's opacity scales both ends, so fading the layer keeps the ratio between them.
    const float opacityf = m_uDisplayedOpacity / 255.0f;
    const ccColor4F S = {m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f, m_tDisplayedColor.b / 255.0f,
                         m_cStartOpacity * opacityf / 255.0f};
    const ccColor4F E = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                         m_cEndOpacity * opacityf / 255.0f};

    // The share of the start colour at each corner, in vertex order. With the compressed vector
    // (0,-1) the two lower corners get 0 and the two upper ones 1, so the start colour is on top
    // and the vector points towards the end colour.
    const float factors[4] = {
        (c + u.x + u.y) / (2.0f * c),
        (c - u.x + u.y) / (2.0f * c),
        (c + u.x - u.y) / (2.0f * c),
        (c - u.x - u.y) / (2.0f * c),
    };
    for (int i = 0; i < 4; ++i)
    {
        const float t = factors[i];
        m_pSquareColors[i].r = E.r + (S.r - E.r) * t;
        m_pSquareColors[i].g = E.g + (S.g - E.g) * t;
        m_pSquareColors[i].b = E.b + (S.b - E.b) * t;
        m_pSquareColors[i].a = E.a + (S.a - E.a) * t;
    }
}

const ccColor3B& CCLayerGradient::getStartColor()
{
    // This is the colour as set, not the displayed one that updateColor() works with.
    return m_tRealColor;
}

void CCLayerGradient::setStartColor(const ccColor3B& color)
{
    setColor(color);
}

const ccColor3B& CCLayerGradient::getEndColor()
{
    return m_endColor;
}

void CCLayerGradient::setEndColor(const ccColor3B& color)
{
    m_endColor = color;
    updateColor();
}

uint8_t CCLayerGradient::getStartOpacity()
{
    return m_cStartOpacity;
}

void CCLayerGradient::setStartOpacity(uint8_t opacity)
{
    m_cStartOpacity = opacity;
    updateColor();
}

uint8_t CCLayerGradient::getEndOpacity()
{
    return m_cEndOpacity;
}

void CCLayerGradient::setEndOpacity(uint8_t opacity)
{
    m_cEndOpacity = opacity;
    updateColor();
}

const CCPoint& CCLayerGradient::getVector()
{
    return m_AlongVector;
}

void CCLayerGradient::setVector(const CCPoint& v)
{
    // Stored as given and normalised in updateColor(), so length has no effect: (0,-5) looks like
    // (0,-1).
    m_AlongVector = v;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compress)
{
    m_bCompressedInterpolation = compress;
    updateColor();
}

bool CCLayerGradient::isCompressedInterpolation()
{
    return m_bCompressedInterpolation;
}

NS_CC_END
