/*
 * Scales red, green and blue by separate factors; setParameter stores them and obtains the
 * program, and each draw uploads them as three uniforms.
 */
#include "extensions/filters/filters/CCRGBFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCRGBFilter::CCRGBFilter() : _redAdj(1), _greenAdj(1), _blueAdj(1)
{
    // The factors start at 1, so the plain create() leaves the colours unchanged.
    shaderName = "ccFilterShader_rgb";
}

CCRGBFilter* CCRGBFilter::create()
{
    return createFilter<CCRGBFilter>(true);
}

CCRGBFilter* CCRGBFilter::create(float redAdj, float greenAdj, float blueAdj)
{
    CCRGBFilter* filter = create();
    filter->setParameter(redAdj, greenAdj, blueAdj);
    return filter;
}

void CCRGBFilter::setParameter(float redAdj, float greenAdj, float blueAdj)
{
    // The factors are stored without limits: 0 removes a channel and 2 doubles it.
    _redAdj = redAdj;
    _greenAdj = greenAdj;
    _blueAdj = blueAdj;
    initProgram();
}

CCGLProgram* CCRGBFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_rgb_frag);
}

void CCRGBFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCRGBFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_redAdj", _redAdj);
    setUniform(program, "u_greenAdj", _greenAdj);
    setUniform(program, "u_blueAdj", _blueAdj);
}

NS_CC_EXT_END
