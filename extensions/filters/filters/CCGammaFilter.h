/*
 * Declares the gamma variant of the single-float filter; the value and the program handling live
 * in the base classes, while the overrides here supply the limits, the shaders and the uniform's
 * name.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCGAMMAFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCGAMMAFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Raises each colour channel to the power of the parameter, in [0, 3]. */
class CCGammaFilter : public CCSingleFloatParamFilter
{
public:
    static CCGammaFilter* create();
    static CCGammaFilter* create(float param);

    CCGammaFilter();

    virtual void setParameter(float param) override;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
