#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCHUEFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCHUEFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Turns the hue by an angle given in degrees (kept in radians); a positive angle turns it the negative way. */
class CCHueFilter : public CCSingleFloatParamFilter
{
public:
    static CCHueFilter* create();
    static CCHueFilter* create(float param);

    CCHueFilter();

    virtual void setParameter(float param) override;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
