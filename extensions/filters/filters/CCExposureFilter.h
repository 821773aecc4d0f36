/*
 * Declares the exposure variant of the single-float filter: it overrides the parameter setter and
 * the three program hooks that the base class calls while building the program and again at each
 * draw.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCEXPOSUREFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCEXPOSUREFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Multiplies the colour by 2 to the power of the parameter, in [-10, 10]. */
class CCExposureFilter : public CCSingleFloatParamFilter
{
public:
    static CCExposureFilter* create();
    static CCExposureFilter* create(float param);

    CCExposureFilter();

    virtual void setParameter(float param) override;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
