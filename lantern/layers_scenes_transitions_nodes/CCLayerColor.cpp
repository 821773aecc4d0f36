/*
 * Draws a plain rectangle as a strip of two triangles, from corner positions and corner colours
 * stored in the layer itself. setContentSize() writes the positions, the colour and opacity
 * setters refresh the colours through the virtual updateColor(), and draw() hands both arrays to
 * OpenGL unchanged. A change to a colour field therefore shows up once updateColor() has run.
 */
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

CCLayerColor::CCLayerColor()
{
    for (int i = 0; i < 4; ++i)
    {
        m_pSquareVertices[i] = vertex2(0, 0);
        m_pSquareColors[i] = ccColor4F{0, 0, 0, 0};
    }
    m_tBlendFunc.src = GL_ONE;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
}

CCLayerColor::~CCLayerColor()
{
}

CCLayerColor* CCLayerColor::create()
{
    return ccCreateIfInit<CCLayerColor>([&](CCLayerColor* pRet) { return pRet->init(); });
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, float width, float height)
{
    return ccCreateIfInit<CCLayerColor>([&](CCLayerColor* pRet) { return pRet->initWithColor(color, width, height); });
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color)
{
    return ccCreateIfInit<CCLayerColor>([&](CCLayerColor* pRet) { return pRet->initWithColor(color); });
}

bool CCLayerColor::init()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(ccc4(0, 0, 0, 0), s.width, s.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color)
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, float width, float height)
{
    // CCLayer::init() calls the virtual setContentSize() with the window size, so the corners are
    // already filled on return. They are zeroed below and then set from the requested size.
    if (!CCLayer::init())
    {
        return false;
    }
    // Replaces the constructor's GL_ONE: updateColor() does not multiply the colour by alpha, so
    // blending has to do it.
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;

    setColor(ccc3(color.r, color.g, color.b));
    setOpacity(color.a);

    for (int i = 0; i < 4; ++i)
    {
        m_pSquareVertices[i] = vertex2(0, 0);
    }
    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

void CCLayerColor::setContentSize(const CCSize& size)
{
    // The other coordinates stay 0. A size of 200 by 100 gives (0,0), (200,0), (0,100), (200,100),
    // the order a strip needs for its triangles 0-1-2 and 1-2-3 to cover the rectangle.
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    CCLayer::setContentSize(size);
}

void CCLayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(CCSize(width, height));
}

void CCLayerColor::changeWidth(float width)
{
    setContentSize(CCSize(width, m_obContentSize.height));
}

void CCLayerColor::changeHeight(float height)
{
    setContentSize(CCSize(m_obContentSize.width, height));
}

void CCLayerColor::updateColor()
{
    // Bytes become floats from 0 to 1: 255 gives 1.0 and 51 gives 0.2.
    for (int i = 0; i < 4; ++i)
    {
        m_pSquareColors[i].r = m_tDisplayedColor.r / 255.0f;
        m_pSquareColors[i].g = m_tDisplayedColor.g / 255.0f;
        m_pSquareColors[i].b = m_tDisplayedColor.b / 255.0f;
        m_pSquareColors[i].a = m_uDisplayedOpacity / 255.0f;
    }
}

void CCLayerColor::setColor(const ccColor3B& color)
{
    // The base setter goes first because updateColor() reads the displayed colour, which would
    // otherwise still be the old one.
    CCLayer::setColor(color);
    updateColor();
}

void CCLayerColor::setOpacity(uint8_t opacity)
{
    CCLayer::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    // The arrays come from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // A stride of 0 means tightly packed, so ccVertex2F must hold just two floats and ccColor4F
    // just four.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);

    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

NS_CC_END
