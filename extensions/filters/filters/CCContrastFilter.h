/*
 * Declares a filter that spreads or narrows colours around mid-grey by a single factor.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCCONTRASTFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCCONTRASTFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Scales each colour channel's distance from 0.5 by the parameter, in [0, 4]. */
class CCContrastFilter : public CCSingleFloatParamFilter
{
public:
    static CCContrastFilter* create();
    static CCContrastFilter* create(float param);

    CCContrastFilter();

    /* With a factor of 2, a channel at 0.7 goes to 0.5 + 0.2 * 2 = 0.9; 0 brings them all to 0.5. */
    virtual void setParameter(float param) override;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
