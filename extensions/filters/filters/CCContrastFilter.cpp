/*
 * Implements a contrast filter: setParameter() limits the factor and hands it to the base class,
 * and setUniforms() sends _param to the shader as u_contrast.
 */
#include "extensions/filters/filters/CCContrastFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "support/CCPointExtension.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCContrastFilter::CCContrastFilter()
{
    shaderName = "ccFilterShader_contrast";
    // The neutral value here is 1, not 0: a factor of 1 keeps each channel's distance from 0.5.
    _param = 1;
}

CCContrastFilter* CCContrastFilter::create()
{
    return createFilter<CCContrastFilter>(true);
}

CCContrastFilter* CCContrastFilter::create(float param)
{
    CCContrastFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

void CCContrastFilter::setParameter(float param)
{
    // A factor of 5 becomes 4 and -1 becomes 0.
    CCSingleFloatParamFilter::setParameter(clampf(param, 0.0f, 4.0f));
}

CCGLProgram* CCContrastFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_contrast_frag);
}

void CCContrastFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCContrastFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_contrast", _param);
}

NS_CC_EXT_END
