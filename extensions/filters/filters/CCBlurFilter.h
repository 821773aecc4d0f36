#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCBLURFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCBLURFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** The radius of the horizontal and vertical blurs, in texture coordinates. */
class CCBlurBaseFilter : public CCSingleFloatParamFilter
{
public:
    CCBlurBaseFilter();

    /** Stores the radius unchanged. */
    virtual void setParameter(float radius) override;

    float _radius;

protected:
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

/** Fifteen taps along x, out to the radius on each side. */
class CCHBlurFilter : public CCBlurBaseFilter
{
public:
    static CCHBlurFilter* create();
    static CCHBlurFilter* create(float radius);

    CCHBlurFilter();

protected:
    virtual CCGLProgram* loadShader() override;
};

/** Fifteen taps along y, out to the radius on each side. */
class CCVBlurFilter : public CCBlurBaseFilter
{
public:
    static CCVBlurFilter* create();
    static CCVBlurFilter* create(float radius);

    CCVBlurFilter();

protected:
    virtual CCGLProgram* loadShader() override;
};

/** Nine taps along x, radius / resolution apart; the weights sum to 0.98. */
class CCGaussianHBlurFilter : public CCBlurBaseFilter
{
public:
    static CCGaussianHBlurFilter* create();
    static CCGaussianHBlurFilter* create(float radius);

    CCGaussianHBlurFilter();

    /** Sets the resolution to 1024, whatever the sprite. */
    virtual void initSprite(CCFilteredSprite* sprite) override;

    float _resolution;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setUniforms(CCGLProgram* program) override;
};

/** Nine taps along y, radius / resolution apart; the weights sum to 0.98. */
class CCGaussianVBlurFilter : public CCBlurBaseFilter
{
public:
    static CCGaussianVBlurFilter* create();
    static CCGaussianVBlurFilter* create(float radius);

    CCGaussianVBlurFilter();

    /** Sets the resolution to 1024, whatever the sprite. */
    virtual void initSprite(CCFilteredSprite* sprite) override;

    float _resolution;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setUniforms(CCGLProgram* program) override;
};

/** Nine taps towards and away from a centre, further apart the further from it. */
class CCZoomBlurFilter : public CCFilter
{
public:
    static CCZoomBlurFilter* create();
    static CCZoomBlurFilter* create(float blurSize, float centerX, float centerY);

    CCZoomBlurFilter();

    /** A negative size counts as 0. */
    void setParameter(float blurSize, float centerX, float centerY);

    float _blurSize;
    float _blurCenterX;
    float _blurCenterY;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

/** Nine taps along a direction; the step is derived from the sprite when it takes the filter. */
class CCMotionBlurFilter : public CCFilter
{
public:
    static CCMotionBlurFilter* create();
    static CCMotionBlurFilter* create(float blurSize, float blurAngle);

    CCMotionBlurFilter();

    /** A negative size counts as 0; the angle is in degrees. Takes effect at the next
     *  initSprite. */
    void setParameter(float blurSize, float blurAngle);
    /** The step is the size along the angle, both components divided by the sprite's width
     *  (at least 1). */
    virtual void initSprite(CCFilteredSprite* sprite) override;

    float _blurSize;
    float _blurAngle;
    float _texelStepX;
    float _texelStepY;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
