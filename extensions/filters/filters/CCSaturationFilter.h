/*
 * Declares the saturation variant of the single-float filter; setParameter is virtual, so a call
 * through the base type also gets this class's limits before the value is stored for the next
 * draw.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCSATURATIONFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCSATURATIONFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Moves the colour from its luminance by the parameter, in [0, 2]; 0 is grey, 1 unchanged. */
class CCSaturationFilter : public CCSingleFloatParamFilter
{
public:
    static CCSaturationFilter* create();
    static CCSaturationFilter* create(float param);

    CCSaturationFilter();

    virtual void setParameter(float param) override;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
