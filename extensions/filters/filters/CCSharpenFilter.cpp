/*
 * Sharpens by sending a strength and two sampling distances to the shader. The distances are
 * either given directly or derived from the sprite's size, so the program is obtained in
 * initSprite, when a sprite takes the filter, and not in the setters.
 */
#include "extensions/filters/filters/CCSharpenFilter.h"

#include <algorithm>

#include "extensions/filters/nodes/CCFilteredSprite.h"
#include "extensions/filters/shaders/ccFilterShaders.h"

NS_CC_EXT_BEGIN

CCSharpenFilter::CCSharpenFilter() : _sharpness(0), _widthFactor(0), _heightFactor(0), _amount(0)
{
    shaderName = "ccFilterShader_sharpen";
}

CCSharpenFilter* CCSharpenFilter::create()
{
    // No program yet: initSprite loads it.
    return createFilter<CCSharpenFilter>(false);
}

CCSharpenFilter* CCSharpenFilter::create(float sharpness, float widthFactor, float heightFactor)
{
    CCSharpenFilter* filter = create();
    filter->setParameter(sharpness, widthFactor, heightFactor);
    return filter;
}

CCSharpenFilter* CCSharpenFilter::create(float sharpness, int amount)
{
    CCSharpenFilter* filter = create();
    filter->setParameter(sharpness, amount);
    return filter;
}

void CCSharpenFilter::setParameter(float sharpness, float widthFactor, float heightFactor)
{
    _sharpness = sharpness;
    _widthFactor = widthFactor;
    _heightFactor = heightFactor;
}

void CCSharpenFilter::setParameter(float sharpness, int amount)
{
    _sharpness = sharpness;
    _amount = amount;
}

void CCSharpenFilter::initSprite(CCFilteredSprite* sprite)
{
    // An amount of 0 keeps the factors given directly. Otherwise a sprite of 200 x 100 with an
    // amount of 2 gets 0.01 and 0.02. The factors are stored in the filter, so a filter used by
    // several sprites holds those of the last one that took it.
    if (_amount != 0)
    {
        // An empty side counts as 1, so the factors stay finite.
        const CCSize& size = sprite->getContentSize();
        _widthFactor = (1.0f / std::max(size.width, 1.0f)) * static_cast<float>(_amount);
        _heightFactor = (1.0f / std::max(size.height, 1.0f)) * static_cast<float>(_amount);
    }
    initProgram();
}

CCGLProgram* CCSharpenFilter::loadShader()
{
    return newProgram(ccFilterShader_sharpen_vert, ccFilterShader_sharpen_frag);
}

void CCSharpenFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, true);
}

void CCSharpenFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_sharpness", _sharpness);
    setUniform(program, "u_widthFactor", _widthFactor);
    setUniform(program, "u_heightFactor", _heightFactor);
}

NS_CC_EXT_END
