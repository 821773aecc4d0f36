/*
 * Turns a sprite grey by sending four channel weights to the shader; both setters end in the one
 * that stores the weights and obtains the program.
 */
#include "extensions/filters/filters/CCGrayFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCGrayFilter::CCGrayFilter()
{
    shaderName = "ccFilterShader_gray";
    // The colour weights add up to 1, so white stays white, and the zero leaves alpha out of the
    // sum.
    _grayParam = ccc4f(0.299f, 0.587f, 0.114f, 0.0f);
}

CCGrayFilter* CCGrayFilter::create()
{
    return createFilter<CCGrayFilter>(true);
}

CCGrayFilter* CCGrayFilter::create(float r, float g, float b, float a)
{
    CCGrayFilter* filter = create();
    filter->setParameter(r, g, b, a);
    return filter;
}

void CCGrayFilter::setParameter(float r, float g, float b, float a)
{
    setParameter(ccc4f(r, g, b, a));
}

void CCGrayFilter::setParameter(ccColor4F param)
{
    _grayParam = param;
    initProgram();
}

CCGLProgram* CCGrayFilter::loadShader()
{
    return newProgram(ccPositionTextureColor_vert, ccFilterShader_gray_frag);
}

void CCGrayFilter::setAttributes(CCGLProgram* program)
{
    // The vertex shader here also takes the vertex colour, so its attribute is bound too.
    bindAttributes(program, true);
}

void CCGrayFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_grayParam", _grayParam.r, _grayParam.g, _grayParam.b, _grayParam.a);
}

NS_CC_EXT_END
