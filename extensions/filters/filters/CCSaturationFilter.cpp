/*
 * Changes how strong the colours are through one uniform; the setter limits the value and the base
 * class stores it and obtains the program.
 */
#include "extensions/filters/filters/CCSaturationFilter.h"

#include "extensions/filters/shaders/ccFilterShaders.h"
#include "support/CCPointExtension.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

CCSaturationFilter::CCSaturationFilter()
{
    shaderName = "ccFilterShader_saturation";
    // Replaces the base class's 0, which would turn the sprite grey before a value is set.
    _param = 1;
}

CCSaturationFilter* CCSaturationFilter::create()
{
    return createFilter<CCSaturationFilter>(true);
}

CCSaturationFilter* CCSaturationFilter::create(float param)
{
    CCSaturationFilter* filter = create();
    filter->setParameter(param);
    return filter;
}

void CCSaturationFilter::setParameter(float param)
{
    // 3 is stored as 2, and -1 as 0.
    CCSingleFloatParamFilter::setParameter(clampf(param, 0.0f, 2.0f));
}

CCGLProgram* CCSaturationFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_saturation_frag);
}

void CCSaturationFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCSaturationFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_saturation", _param);
}

NS_CC_EXT_END
