/*
 * Declares a filter that shifts colours by a single number, taken by setParameter() and sent on by
 * setUniforms().
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCBRIGHTNESSFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCBRIGHTNESSFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Adds the parameter, in [-1, 1], to each colour channel. */
class CCBrightnessFilter : public CCSingleFloatParamFilter
{
public:
    static CCBrightnessFilter* create();
    static CCBrightnessFilter* create(float param);

    CCBrightnessFilter();

    /* Values outside the range are clamped, so 1.5 counts as 1 and -3 as -1. */
    virtual void setParameter(float param) override;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
