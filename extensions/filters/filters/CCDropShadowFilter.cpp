#include "extensions/filters/filters/CCDropShadowFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCDropShadowFilter::CCDropShadowFilter() : _resolutionWidth(0), _resolutionHeight(0)
{
    shaderName = "ccFilterShader_drop_shadow";
}

CCDropShadowFilter* CCDropShadowFilter::create()
{
    return createFilter<CCDropShadowFilter>(false);
}

CCDropShadowFilter* CCDropShadowFilter::create(float param)
{
    CCDropShadowFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

void CCDropShadowFilter::setParameter(float param)
{
    CC_UNUSED_PARAM(param);
}

void CCDropShadowFilter::initSprite(CCFilteredSprite* sprite)
{
    CC_UNUSED_PARAM(sprite);
    // Kept as the game has it: a fixed frame, not the sprite's or the target's size.
    _resolutionWidth = 480;
    _resolutionHeight = 320;
    initProgram();
}

CCGLProgram* CCDropShadowFilter::loadShader()
{
    // Its vertex shader is the plain textured, coloured one.
    return newProgram(ccPositionTextureColor_vert, ccFilterShader_drop_shadow_frag);
}

void CCDropShadowFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, true);
}

void CCDropShadowFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_resolution", _resolutionWidth, _resolutionHeight);
}

NS_CC_EXT_END
