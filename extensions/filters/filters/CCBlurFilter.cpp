/*
 * Sets up blur filters: each class names its shader, picks a vertex and fragment pair in
 * loadShader(), and passes its fields on in setUniforms(). For the radius and zoom blurs,
 * setParameter() stores the values and calls initProgram() at once. The motion blur's step depends
 * on the sprite's width, so its setParameter() only stores and initProgram() waits for
 * initSprite(). The Gaussian blurs also react to initSprite(), but only by changing their
 * resolution.
 */
#include "extensions/filters/filters/CCBlurFilter.h"

#include <algorithm>
#include <cmath>

#include "extensions/filters/nodes/CCFilteredSprite.h"
#include "extensions/filters/shaders/ccFilterShaders.h"
#include "shaders/ccShaders.h"

NS_CC_EXT_BEGIN

namespace {

// The taps lie radius / resolution apart, so a radius of 8 gives a step of 0.01 at 800 and
// 0.0078125 at 1024.
const float kGaussianResolution = 800;
const float kGaussianResolutionOnSprite = 1024;

// A created blur filter of the kind, with its radius set.
template <class Filter>
Filter* withRadius(Filter* filter, float radius)
{
    filter->setParameter(radius);
    return filter;
}

}  // namespace

CCBlurBaseFilter::CCBlurBaseFilter() : _radius(0.1f)
{
}

void CCBlurBaseFilter::setParameter(float radius)
{
    // Stored before initProgram(), so that the set-up it starts finds the new radius in the field.
    _radius = radius;
    initProgram();
}

void CCBlurBaseFilter::setAttributes(CCGLProgram* program)
{
    // True goes with vertex shaders that take a colour, such as ccPositionTextureColor_vert; the
    // zoom blur uses ccPositionTexture_vert and passes false.
    bindAttributes(program, true);
}

void CCBlurBaseFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_radius", _radius);
}

CCHBlurFilter::CCHBlurFilter()
{
    shaderName = "ccFilterShader_hblur";
}

CCHBlurFilter* CCHBlurFilter::create()
{
    return createFilter<CCHBlurFilter>(true);
}

CCHBlurFilter* CCHBlurFilter::create(float radius)
{
    return withRadius(create(), radius);
}

CCGLProgram* CCHBlurFilter::loadShader()
{
    // The vertical blur uses the same fragment shader, so the direction of the taps comes from the
    // vertex shader.
    return newProgram(ccFilterShader_hblur_vert, ccFilterShader_blur_frag);
}

CCVBlurFilter::CCVBlurFilter()
{
    shaderName = "ccFilterShader_vblur";
}

CCVBlurFilter* CCVBlurFilter::create()
{
    return createFilter<CCVBlurFilter>(true);
}

CCVBlurFilter* CCVBlurFilter::create(float radius)
{
    return withRadius(create(), radius);
}

CCGLProgram* CCVBlurFilter::loadShader()
{
    return newProgram(ccFilterShader_vblur_vert, ccFilterShader_blur_frag);
}

CCGaussianHBlurFilter::CCGaussianHBlurFilter() : _resolution(kGaussianResolution)
{
    shaderName = "ccFilterShader_gaussian_hblur";
}

CCGaussianHBlurFilter* CCGaussianHBlurFilter::create()
{
    return createFilter<CCGaussianHBlurFilter>(true);
}

CCGaussianHBlurFilter* CCGaussianHBlurFilter::create(float radius)
{
    return withRadius(create(), radius);
}

void CCGaussianHBlurFilter::initSprite(CCFilteredSprite* sprite)
{
    CC_UNUSED_PARAM(sprite);
    // Only the field changes here, with no initProgram() call; the new value reaches the shader
    // when setUniforms() next runs.
    _resolution = kGaussianResolutionOnSprite;
}

CCGLProgram* CCGaussianHBlurFilter::loadShader()
{
    // The reverse of the plain blurs: both Gaussian directions share a vertex shader and differ in
    // the fragment shader.
    return newProgram(ccPositionTextureColor_vert, ccFilterShader_gaussian_hblur_frag);
}

void CCGaussianHBlurFilter::setUniforms(CCGLProgram* program)
{
    // The base class sends u_radius; the shader needs it together with the resolution to get its
    // step.
    CCBlurBaseFilter::setUniforms(program);
    setUniform(program, "u_resolution", _resolution);
}

CCGaussianVBlurFilter::CCGaussianVBlurFilter() : _resolution(kGaussianResolution)
{
    shaderName = "ccFilterShader_gaussian_vblur";
}

CCGaussianVBlurFilter* CCGaussianVBlurFilter::create()
{
    return createFilter<CCGaussianVBlurFilter>(true);
}

CCGaussianVBlurFilter* CCGaussianVBlurFilter::create(float radius)
{
    return withRadius(create(), radius);
}

void CCGaussianVBlurFilter::initSprite(CCFilteredSprite* sprite)
{
    CC_UNUSED_PARAM(sprite);
    // Must match the horizontal filter's value, or one radius would spread by different amounts
    // along x and y.
    _resolution = kGaussianResolutionOnSprite;
}

CCGLProgram* CCGaussianVBlurFilter::loadShader()
{
    return newProgram(ccPositionTextureColor_vert, ccFilterShader_gaussian_vblur_frag);
}

void CCGaussianVBlurFilter::setUniforms(CCGLProgram* program)
{
    CCBlurBaseFilter::setUniforms(program);
    setUniform(program, "u_resolution", _resolution);
}

CCZoomBlurFilter::CCZoomBlurFilter() : _blurSize(1), _blurCenterX(0.5f), _blurCenterY(0.5f)
{
    shaderName = "ccFilterShader_zoom_blur";
}

CCZoomBlurFilter* CCZoomBlurFilter::create()
{
    return createFilter<CCZoomBlurFilter>(true);
}

CCZoomBlurFilter* CCZoomBlurFilter::create(float blurSize, float centerX, float centerY)
{
    CCZoomBlurFilter* filter = create();
    filter->setParameter(blurSize, centerX, centerY);
    return filter;
}

void CCZoomBlurFilter::setParameter(float blurSize, float centerX, float centerY)
{
    // A size of -3 becomes 0, while 2 stays 2; there is no upper limit, and the centre is stored
    // without clamping.
    _blurSize = blurSize < 0 ? 0 : blurSize;
    _blurCenterX = centerX;
    _blurCenterY = centerY;
    initProgram();
}

CCGLProgram* CCZoomBlurFilter::loadShader()
{
    return newProgram(ccPositionTexture_vert, ccFilterShader_zoom_blur_frag);
}

void CCZoomBlurFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCZoomBlurFilter::setUniforms(CCGLProgram* program)
{
    setUniform(program, "u_blurSize", _blurSize);
    setUniform(program, "u_blurCenter", _blurCenterX, _blurCenterY);
}

CCMotionBlurFilter::CCMotionBlurFilter() : _blurSize(1), _blurAngle(0), _texelStepX(0), _texelStepY(0)
{
    shaderName = "ccFilterShader_motion_blur";
}

CCMotionBlurFilter* CCMotionBlurFilter::create()
{
    // False is passed by the one filter here whose initProgram() call waits for initSprite().
    return createFilter<CCMotionBlurFilter>(false);
}

CCMotionBlurFilter* CCMotionBlurFilter::create(float blurSize, float blurAngle)
{
    CCMotionBlurFilter* filter = create();
    filter->setParameter(blurSize, blurAngle);
    return filter;
}

void CCMotionBlurFilter::setParameter(float blurSize, float blurAngle)
{
    _blurSize = blurSize < 0 ? 0 : blurSize;
    // The step fields still hold the values for the previous size and angle until initSprite()
    // works them out again.
    _blurAngle = blurAngle;
}

void CCMotionBlurFilter::initSprite(CCFilteredSprite* sprite)
{
    // Both components over the width; an empty sprite counts as 1 wide.
    const double width = std::max(static_cast<double>(sprite->getContentSize().width), 1.0);
    // The cosine and sine take radians. Size 4 at 30 degrees on a sprite 200 wide gives steps of
    // about 0.0173 in x and 0.01 in y.
    const double angle = _blurAngle * M_PI / 180.0;
    _texelStepX = static_cast<float>(_blurSize * std::cos(angle) / width);
    _texelStepY = static_cast<float>(_blurSize * std::sin(angle) / width);
    // Comes last so that the step is ready first. The step is kept in the filter, so if several
    // sprites share it, the width of the last one initialised counts.
    initProgram();
}

CCGLProgram* CCMotionBlurFilter::loadShader()
{
    return newProgram(ccFilterShader_motion_blur_vert, ccFilterShader_motion_blur_frag);
}

void CCMotionBlurFilter::setAttributes(CCGLProgram* program)
{
    bindAttributes(program, false);
}

void CCMotionBlurFilter::setUniforms(CCGLProgram* program)
{
    // Sends the derived step, not the size and angle, which the shader does not receive.
    setUniform(program, "u_directionalTexelStep", _texelStepX, _texelStepY);
}

NS_CC_EXT_END
