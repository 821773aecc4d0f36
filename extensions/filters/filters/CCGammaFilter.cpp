/*
 * Raises colour channels to a stored power: the setter clamps the value and obtains the program,
 * and setUniforms sends it at each draw.
 */
#include "extensions/filters/filters/CCGammaFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "support/CCPointExtension.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCGammaFilter::CCGammaFilter()
{
    shaderName = "ccFilterShader_gamma";
    // A power of 1 leaves a channel as it is, so create() without a value has no visible effect.
    _param = 1;
}

CCGammaFilter* CCGammaFilter::create()
{
    return createFilter<CCGammaFilter>(true);
}

CCGammaFilter* CCGammaFilter::create(float param)
{
    CCGammaFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

void CCGammaFilter::setParameter(float param)
{
    // 5 is stored as 3, and -1 as 0.
    CCSingleFloatParamFilter::setParameter(clampf(param, 0.0f, 3.0f));
}

CCGLProgram* CCGammaFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_gamma_frag);
}

void CCGammaFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCGammaFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_gamma", _param);
}

NS_CC_EXT_END
