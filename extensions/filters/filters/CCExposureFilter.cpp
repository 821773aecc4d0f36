/*
 * Implements an exposure filter driven by one number: setParameter() limits it and hands it to the
 * base class, and setUniforms() sends _param to the shader as u_exposure.
 */
#include "extensions/filters/filters/CCExposureFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "support/CCPointExtension.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCExposureFilter::CCExposureFilter()
{
    shaderName = "ccFilterShader_exposure";
    _param = 0;
}

CCExposureFilter* CCExposureFilter::create()
{
    return createFilter<CCExposureFilter>(true);
}

CCExposureFilter* CCExposureFilter::create(float param)
{
    CCExposureFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

void CCExposureFilter::setParameter(float param)
{
    // Out-of-range values move to the nearest limit, so 12 becomes 10 and -12 becomes -10.
    CCSingleFloatParamFilter::setParameter(clampf(param, -10.0f, 10.0f));
}

CCGLProgram* CCExposureFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_exposure_frag);
}

void CCExposureFilter::setAttributes(CCGLProgram* program)
{
    // False matches ccPositionTexture_vert, which takes no vertex colour.
    bindAttributes(program, false);
}

void CCExposureFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_exposure", _param);
}

NS_CC_EXT_END
