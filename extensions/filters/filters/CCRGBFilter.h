/*
 * Declares a filter with three independent factors, which is why it derives directly from CCFilter
 * and has a setter of its own; the protected overrides supply its shaders, attribute bindings and
 * uniforms.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCRGBFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCRGBFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Multiplies each colour channel by its own factor. */
class CCRGBFilter : public CCFilter
{
public:
    static CCRGBFilter* create();
    static CCRGBFilter* create(float redAdj, float greenAdj, float blueAdj);

    CCRGBFilter();

    void setParameter(float redAdj, float greenAdj, float blueAdj);

    float _redAdj;
    float _greenAdj;
    float _blueAdj;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
