/*
 * Shifts the hue by an angle that callers give in degrees and the shader receives in radians; the
 * setter does the conversion.
 */
#include "extensions/filters/filters/CCHueFilter.h"

#include <cmath>

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "support/CCPointExtension.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCHueFilter::CCHueFilter()
{
    shaderName = "ccFilterShader_hue";
    _param = 0;
}

CCHueFilter* CCHueFilter::create()
{
    return createFilter<CCHueFilter>(true);
}

CCHueFilter* CCHueFilter::create(float param)
{
    CCHueFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

// Whole turns are cut first: 450 becomes 90, stored as about 1.571, and -450 about -1.571. _param
// is in radians, so it must not be passed back in here.
void CCHueFilter::setParameter(float param)
{
    // The remainder keeps the sign of the angle.
    CCSingleFloatParamFilter::setParameter(static_cast<float>(std::fmod(param, 360.0) * M_PI / 180.0));
}

CCGLProgram* CCHueFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_hue_frag);
}

void CCHueFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCHueFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_hueAdjust", _param);
}

NS_CC_EXT_END
