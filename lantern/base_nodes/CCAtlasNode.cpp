/*
 * Draws a run of textured quads in one call and tints them through a single "u_color" uniform.
 * Both create and initWithTileFile end in initWithTexture, which builds the atlas, picks blending
 * and colour mode from the texture's premultiplied alpha and counts the tiles that fit. Filling
 * the quads is left to a subclass through updateAtlasValues; draw then sends the first
 * m_uQuadsToDraw of them. The colour is kept twice, as set in m_tColorUnmodified and, for
 * premultiplied textures, scaled by opacity in the base node, so setColor and setOpacity have to
 * work together.
 */
#include "base_nodes/CCAtlasNode.h"

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

CCAtlasNode* CCAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender)
{
    return ccCreateIfInit<CCAtlasNode>([&](CCAtlasNode* node) { return node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender); });
}

CCAtlasNode::CCAtlasNode()
    : m_uItemsPerRow(0)
    , m_uItemsPerColumn(0)
    , m_uItemWidth(0)
    , m_uItemHeight(0)
    , m_tColorUnmodified{0, 0, 0}
    , m_bIsOpacityModifyRGB(false)
    , m_tBlendFunc{0, 0}
    , m_uQuadsToDraw(0)
    , m_nUniformColor(0)
    , m_bIgnoreContentScaleFactor(false)
{
}

CCAtlasNode::~CCAtlasNode()
{
    m_pTextureAtlas.reset();
    m_pUniformColorProgram.reset();
}

bool CCAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender)
{
    CCAssertOrReturn(tile != nullptr, "title should not be null", false);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(tile);
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender)
{
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    // Starts from the pair for premultiplied alpha; updateBlendFunc below replaces it when the
    // texture holds straight alpha.
    m_tBlendFunc.src = GL_ONE;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;

    m_pTextureAtlas.adopt(this, new CCTextureAtlas(), "CCAtlasNode::initWithTexture");
    if (!texture || !m_pTextureAtlas->initWithTexture(texture, itemsToRender)) {
        CCLog("lantern: Could not initialize CCAtlasNode. Invalid Texture.");
        // With the atlas given up, getTexture returns null for a node whose init failed.
        m_pTextureAtlas.reset();
        return false;
    }
    // These three read the texture through the atlas, so they come after its init has succeeded.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    m_uQuadsToDraw = itemsToRender;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    m_pUniformColorProgram.set(this, m_pShaderProgram, "CCAtlasNode::initWithTexture");
    // GL's value for "no such uniform"; the first draw puts the real location here.
    m_nUniformColor = -1;
    return true;
}

void CCAtlasNode::calculateMaxItems()
{
    // Whole tiles count, a partial one at the edge does not: 256 by 128 with tiles of 30 by 32
    // gives 256 / 30 = 8 per row and 128 / 32 = 4 per column.
    CCSize s = m_pTextureAtlas->getTexture()->getContentSize();
    if (m_bIgnoreContentScaleFactor) {
        s = m_pTextureAtlas->getTexture()->getContentSizeInPixels();
    }
    // A zero tile holds no items (and must not divide).
    m_uItemsPerColumn = m_uItemHeight ? (unsigned int)(int)(s.height / m_uItemHeight) : 0;
    m_uItemsPerRow = m_uItemWidth ? (unsigned int)(int)(s.width / m_uItemWidth) : 0;
}

void CCAtlasNode::updateAtlasValues()
{
    CCAssert(false, "CCAtlasNode:Abstract updateAtlasValue not overridden");
}

void CCAtlasNode::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    if (!m_pTextureAtlas)
    {
        return;
    }
    // Taken at the first draw after init: the lookup gives up the reference, so later draws reuse
    // the stored location.
    if (m_pUniformColorProgram) {
        m_nUniformColor = glGetUniformLocation(m_pUniformColorProgram->getProgram(), "u_color");
        m_pUniformColorProgram.reset();
    }
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    // Colour bytes become the 0 to 1 floats the uniform takes, 255 giving 1.0.
    GLfloat colors[4] = {m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f,
                         m_tDisplayedColor.b / 255.0f, m_uDisplayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(m_nUniformColor, colors, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

const ccColor3B& CCAtlasNode::getColor()
{
    // In this mode the base node holds the colour already scaled by opacity, so the caller is
    // given the one it set.
    if (m_bIsOpacityModifyRGB) {
        return m_tColorUnmodified;
    }
    return CCNode::getColor();
}

void CCAtlasNode::setColor(const ccColor3B& color3)
{
    ccColor3B tmp = color3;
    m_tColorUnmodified = color3;
    if (m_bIsOpacityModifyRGB) {
        // Integer maths, rounded down: red 200 at opacity 128 gives 200 * 128 / 255 = 100.
        tmp.r = tmp.r * m_uDisplayedOpacity / 255;
        tmp.g = tmp.g * m_uDisplayedOpacity / 255;
        tmp.b = tmp.b * m_uDisplayedOpacity / 255;
    }
    CCNode::setColor(tmp);
}

void CCAtlasNode::setOpacity(uint8_t opacity)
{
    // The base call comes first, since setColor scales by the displayed opacity it updates.
    // Starting again from the unmodified colour keeps repeated fades from darkening it further.
    CCNode::setOpacity(opacity);
    if (m_bIsOpacityModifyRGB) {
        setColor(m_tColorUnmodified);
    }
}

void CCAtlasNode::setOpacityModifyRGB(bool bValue)
{
    // Read under the old mode, as getColor depends on the flag, and copied, as setColor overwrites
    // the field the reference points to.
    const ccColor3B oldColor = getColor();
    m_bIsOpacityModifyRGB = bValue;
    setColor(oldColor);
}

void CCAtlasNode::updateBlendFunc()
{
    if (!m_pTextureAtlas->getTexture()->hasPremultipliedAlpha()) {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
}

void CCAtlasNode::updateOpacityModifyRGB()
{
    m_bIsOpacityModifyRGB = m_pTextureAtlas->getTexture()->hasPremultipliedAlpha();
}

CCTexture2D* CCAtlasNode::getTexture()
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture)
{
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* textureAtlas)
{
    m_pTextureAtlas.set(this, textureAtlas, "CCAtlasNode::setTextureAtlas");
}

NS_CC_END
