/*
 * Sends a haze distance and a slope to the shader; setParameter limits and stores both, then
 * obtains the program if the filter has none yet.
 */
#include "extensions/filters/filters/CCHazeFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "shaders/ccShaders.h"
#include "support/CCPointExtension.h"

NS_CC_EXT_BEGIN

CCHazeFilter::CCHazeFilter() : _hazeDistance(0), _slope(0)
{
    shaderName = "ccFilterShader_haze";
}

CCHazeFilter* CCHazeFilter::create()
{
    return createFilter<CCHazeFilter>(true);
}

CCHazeFilter* CCHazeFilter::create(float hazeDistance, float slope)
{
    CCHazeFilter* filter = create();
    filter->setParameter(hazeDistance, slope);
    return filter;
}

void CCHazeFilter::setParameter(float hazeDistance, float slope)
{
    // With 0.2 and 0.1 the strength runs from 0.2 at v = 0 to 0.3 at v = 1. An input of 0.8 is
    // stored as 0.5.
    _hazeDistance = clampf(hazeDistance, -0.5f, 0.5f);
    _slope = clampf(slope, -0.5f, 0.5f);
    initProgram();
}

CCGLProgram* CCHazeFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_haze_frag);
}

void CCHazeFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCHazeFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_hazeDistance", _hazeDistance);
    setUniform(program, "u_slope", _slope);
}

NS_CC_EXT_END
