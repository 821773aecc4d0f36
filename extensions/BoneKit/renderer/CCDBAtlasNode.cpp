/*
 * Draws one quad of a shared texture atlas as a scene node. Initialisation checks the atlas, picks
 * the blend function and opacity mode from its texture, and writes the quad's corners into the
 * atlas. Colour and opacity are not stored in the quad: setColor and setOpacity keep them on the
 * node, and draw passes them to the shader as a uniform. With premultiplied textures the colour is
 * scaled by the opacity, and the unscaled colour is kept beside it so that it can be read back and
 * scaled again.
 */
#include "extensions/BoneKit/renderer/CCDBAtlasNode.h"

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_BEGIN

CCDBAtlasNode* CCDBAtlasNode::create(CCTextureAtlas* atlas, unsigned int index, const CCRect& rect)
{
    return ccCreateIfInit<CCDBAtlasNode>(
        [&](CCDBAtlasNode* node) { return node->initWithTextureAtlas(atlas, index, rect); });
}

CCDBAtlasNode::CCDBAtlasNode()
    : colorUnmodified{255, 255, 255}
    , opacityModifyRGB(true)
    , blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
    , uniformColor(-1)
    , quadIndex(0)
{
    // Its reference count ends it: no armature or slot may take it as a display to delete.
    owner = this;
}

CCDBAtlasNode::~CCDBAtlasNode() {}

bool CCDBAtlasNode::initWithTextureAtlas(CCTextureAtlas* atlas, unsigned int index, const CCRect& rect)
{
    quadIndex = index;
    colorUnmodified = ccWHITE;
    opacityModifyRGB = true;
    blendFunc.src = GL_ONE;
    blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    // With four quads, indexes 0 to 3 pass. The check must come first, since the two update calls
    // below read the texture without testing it and the corners are written at this index.
    if (!atlas || !atlas->getTexture() || index >= atlas->getTotalQuads())
    {
        CCLog("lantern: Could not initialize CCDBAtlasNode. Invalid Texture.");
        return false;
    }
    setTextureAtlas(atlas);
    updateBlendFunc();
    updateOpacityModifyRGB();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
    // Without a program the location is -1, which OpenGL ignores when a uniform is set.
    uniformColor = m_pShaderProgram ? glGetUniformLocation(m_pShaderProgram->getProgram(), "u_color") : -1;

    // Only the corner positions change, in the node's own coordinates. A 100 by 40 rect at the
    // origin puts bl at (0, 0) and tr at (100, 40).
    ccV3F_C4B_T2F_Quad& quad = textureAtlas->getQuads()[quadIndex];
    const float minX = rect.getMinX();
    const float minY = rect.getMinY();
    const float maxX = rect.getMaxX();
    const float maxY = rect.getMaxY();
    quad.tl.vertices = {minX, maxY, 0};
    quad.bl.vertices = {minX, minY, 0};
    quad.tr.vertices = {maxX, maxY, 0};
    quad.br.vertices = {maxX, minY, 0};
    return true;
}

void CCDBAtlasNode::draw()
{
    ccGLEnable(m_eGLServerState);
    CCAssertOrReturn(getShaderProgram() != nullptr, "No shader program set for this node");
    if (!textureAtlas)
    {
        return;
    }
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(blendFunc.src, blendFunc.dst);
    GLfloat colors[4] = {m_tDisplayedColor.r / 255.0f, m_tDisplayedColor.g / 255.0f, m_tDisplayedColor.b / 255.0f,
                         m_uDisplayedOpacity / 255.0f};
    m_pShaderProgram->setUniformLocationWith4fv(uniformColor, colors, 1);
    textureAtlas->drawNumberOfQuads(1, quadIndex);
}

const ccColor3B& CCDBAtlasNode::getColor()
{
    return opacityModifyRGB ? colorUnmodified : CCNode::getColor();
}

// Keeps the colour as given and hands the base class the scaled one. A red of 200 at opacity 128
// becomes 200 * 128 / 255 = 100, computed in int so the product does not overflow a byte.
void CCDBAtlasNode::setColor(const ccColor3B& color)
{
    ccColor3B shown = color;
    colorUnmodified = color;
    if (opacityModifyRGB)
    {
        shown.r = static_cast<GLubyte>(shown.r * m_uDisplayedOpacity / 255);
        shown.g = static_cast<GLubyte>(shown.g * m_uDisplayedOpacity / 255);
        shown.b = static_cast<GLubyte>(shown.b * m_uDisplayedOpacity / 255);
    }
    CCNode::setColor(shown);
}

void CCDBAtlasNode::setOpacity(uint8_t opacity)
{
    // The base call comes first because setColor scales by the displayed opacity it updates.
    CCNode::setOpacity(opacity);
    if (opacityModifyRGB)
    {
        setColor(colorUnmodified);
    }
}

void CCDBAtlasNode::setOpacityModifyRGB(bool value)
{
    // Read before the flag changes, since the flag decides whether getColor returns the unscaled
    // colour or the base one. Read afterwards, an already scaled colour could be scaled again.
    const ccColor3B kept = getColor();
    opacityModifyRGB = value;
    setColor(kept);
}

bool CCDBAtlasNode::isOpacityModifyRGB()
{
    return opacityModifyRGB;
}

CCTextureAtlas* CCDBAtlasNode::getTextureAtlas()
{
    return textureAtlas;
}

void CCDBAtlasNode::setTextureAtlas(CCTextureAtlas* value)
{
    textureAtlas.set(this, value, "CCDBAtlasNode::setTextureAtlas");
}

ccBlendFunc CCDBAtlasNode::getBlendFunc()
{
    return blendFunc;
}

void CCDBAtlasNode::setBlendFunc(ccBlendFunc value)
{
    blendFunc = value;
}

CCTexture2D* CCDBAtlasNode::getTexture()
{
    return textureAtlas ? textureAtlas->getTexture() : nullptr;
}

void CCDBAtlasNode::setTexture(CCTexture2D* texture)
{
    if (!textureAtlas || !texture)
    {
        return;
    }
    // The texture is replaced in the atlas itself, so other displays sharing that atlas draw from
    // it too.
    textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

void CCDBAtlasNode::updateBlendFunc()
{
    // Without premultiplied alpha the blend itself has to multiply the colour by alpha. Doing so
    // for a premultiplied image would darken its translucent parts twice.
    if (!textureAtlas->getTexture()->hasPremultipliedAlpha())
    {
        blendFunc.src = GL_SRC_ALPHA;
        blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    }
}

void CCDBAtlasNode::updateOpacityModifyRGB()
{
    opacityModifyRGB = textureAtlas->getTexture()->hasPremultipliedAlpha();
}

NS_CC_END
