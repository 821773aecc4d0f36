/*
 * Gives filters their shared path to a GL program. initProgram looks the key up in the shader
 * cache; on a miss, buildProgram has the subclass compile the shaders and bind the attributes,
 * then links and caches the result. At each draw the program goes to the subclass's setUniforms. A
 * subclass has to set shaderName before initProgram runs.
 */
#include "extensions/filters/filters/CCFilter.h"

#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "shaders/CCShaderCache.h"

NS_CC_EXT_BEGIN

CCFilter::CCFilter() : shaderName(nullptr)
{
}

CCFilter::~CCFilter() {}

void CCFilter::initSprite(CCFilteredSprite* sprite)
{
    CC_UNUSED_PARAM(sprite);
}

void CCFilter::draw()
{
    if (_pProgram)
        setUniforms(_pProgram);
}

void CCFilter::initProgram()
{
    // Without a key there is nothing to look up or build; the mask filter works this way.
    if (!shaderName)
        return;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(shaderName);
    if (!program)
        program = buildProgram();
    // A program already held stays, so parameter setters can call initProgram on each change.
    if (program && !_pProgram)
        _pProgram.set(this, program, "CCFilter::initProgram");
}

CCGLProgram* CCFilter::buildProgram()
{
    CCGLProgram* program = loadShader();
    if (!program)
    {
        CCLog("lantern: CCFilter: the shaders of \"%s\" did not compile", shaderName);
        return nullptr;
    }
    // Attribute locations take effect at link time, so binding them after link() would change
    // nothing.
    setAttributes(program);
    CHECK_GL_ERROR_DEBUG();
    if (!program->link())
    {
        CCLog("lantern: CCFilter: the program \"%s\" did not link", shaderName);
        program->release();
        return nullptr;
    }
    CHECK_GL_ERROR_DEBUG();
    program->updateUniforms();
    CHECK_GL_ERROR_DEBUG();
    // The cache must hold the program before the release below, which gives up the reference from
    // loadShader; the returned pointer then lives on the cache's reference.
    CCShaderCache::sharedShaderCache()->addProgram(program, shaderName);
    program->release();
    return program;
}

CCGLProgram* CCFilter::loadShader()
{
    return nullptr;
}

void CCFilter::setAttributes(CCGLProgram* program)
{
    CC_UNUSED_PARAM(program);
}

void CCFilter::setUniforms(CCGLProgram* program)
{
    CC_UNUSED_PARAM(program);
}

CCGLProgram* CCFilter::newProgram(const GLchar* vertexSource, const GLchar* fragmentSource)
{
    return ccNewIfInit<CCGLProgram>(
        [&](CCGLProgram* p) { return p->initWithVertexShaderByteArray(vertexSource, fragmentSource); });
}

void CCFilter::bindAttributes(CCGLProgram* program, bool withColour)
{
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    if (withColour)
        program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
}

void CCFilter::setUniform(CCGLProgram* program, const char* name, float value)
{
    program->setUniformLocationWith1f(program->getUniformLocationForName(name), value);
}

void CCFilter::setUniform(CCGLProgram* program, const char* name, float x, float y)
{
    program->setUniformLocationWith2f(program->getUniformLocationForName(name), x, y);
}

void CCFilter::setUniform(CCGLProgram* program, const char* name, float x, float y, float z, float w)
{
    program->setUniformLocationWith4f(program->getUniformLocationForName(name), x, y, z, w);
}

CCSingleFloatParamFilter::CCSingleFloatParamFilter() : _param(0)
{
}

void CCSingleFloatParamFilter::setParameter(float param)
{
    _param = param;
    // A failed build is not cached, so each parameter change tries again.
    initProgram();
}

NS_CC_EXT_END
