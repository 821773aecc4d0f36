/*
 * Implements a brightness filter: setParameter() limits the value and hands it to the base class,
 * and setUniforms() sends _param to the shader as u_brightness.
 */
#include "extensions/filters/filters/CCBrightnessFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "support/CCPointExtension.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCBrightnessFilter::CCBrightnessFilter()
{
    shaderName = "ccFilterShader_brightness";
    // Zero adds nothing, so a filter made without a parameter leaves colours unchanged.
    _param = 0;
}

CCBrightnessFilter* CCBrightnessFilter::create()
{
    return createFilter<CCBrightnessFilter>(true);
}

CCBrightnessFilter* CCBrightnessFilter::create(float param)
{
    CCBrightnessFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

void CCBrightnessFilter::setParameter(float param)
{
    // Clamped before the base class receives it, so create(param) is limited too.
    CCSingleFloatParamFilter::setParameter(clampf(param, -1.0f, 1.0f));
}

CCGLProgram* CCBrightnessFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_brightness_frag);
}

void CCBrightnessFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCBrightnessFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_brightness", _param);
}

NS_CC_EXT_END
