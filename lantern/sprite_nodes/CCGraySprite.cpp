/*
 * Creates sprites that draw with the shared gray texture program in place of the usual one. The
 * factories differ only in which init they run. The initWithTexture override lets CCSprite set
 * itself up and then installs and links the gray program, and draw() sets the GL state, activates
 * that program and draws the quad.
 */
#include "sprite_nodes/CCGraySprite.h"

#include "CCDirector.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

template <typename Init> CCGraySprite* made(Init init) { return ccCreateIfInit<CCGraySprite>(init); }

}  // namespace

CCGraySprite* CCGraySprite::create()
{
    return made([](CCGraySprite* s) { return s->init(); });
}

CCGraySprite* CCGraySprite::create(const char* pszFileName)
{
    return made([&](CCGraySprite* s) { return s->initWithFile(pszFileName); });
}

CCGraySprite* CCGraySprite::create(const char* pszFileName, const CCRect& rect)
{
    return made([&](CCGraySprite* s) { return s->initWithFile(pszFileName, rect); });
}

CCGraySprite* CCGraySprite::createWithTexture(CCTexture2D* pTexture)
{
    // The qualified name is needed because the three-argument initWithTexture declared in this
    // class hides CCSprite's other overloads.
    return made([&](CCGraySprite* s) { return s->CCSprite::initWithTexture(pTexture); });
}

CCGraySprite* CCGraySprite::createWithTexture(CCTexture2D* pTexture, const CCRect& rect)
{
    return made([&](CCGraySprite* s) { return s->initWithTexture(pTexture, rect, false); });
}

CCGraySprite* CCGraySprite::createWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    if (!pSpriteFrame) {
        return nullptr;
    }
    return made([&](CCGraySprite* s) { return s->initWithSpriteFrame(pSpriteFrame); });
}

CCGraySprite* CCGraySprite::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    CCSpriteFrame* frame = namedFrame(pszSpriteFrameName);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

CCGraySprite::~CCGraySprite()
{
}

bool CCGraySprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated)
{
    if (!CCSprite::initWithTexture(pTexture, rect, rotated)) {
        return false;
    }
    // Fetched after the base init, so that the gray program is the one that stays set. It comes
    // from the shared cache, so the steps below act on a program that other gray sprites use too.
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureGray);
    setShaderProgram(program);
    CHECK_GL_ERROR_DEBUG();
    if (program) {
        // The order matters: GL applies attribute locations only at the next link, and linking
        // resets uniform values and may move their locations, so updateUniforms() has to follow
        // link().
        program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
        program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
        program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
        CHECK_GL_ERROR_DEBUG();
        program->link();
        CHECK_GL_ERROR_DEBUG();
        program->updateUniforms();
        CHECK_GL_ERROR_DEBUG();
    }
    return true;
}

void CCGraySprite::draw()
{
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    if (m_pShaderProgram) {
        // The program must be current before its uniforms are set, since GL writes uniforms to the
        // program in use.
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformsForBuiltins();
    }
    drawQuad();
}

NS_CC_END
