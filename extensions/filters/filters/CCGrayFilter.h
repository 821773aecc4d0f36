/*
 * Declares a filter that derives directly from CCFilter, since its parameter is a set of four
 * weights and not one float; the weights are kept together as a colour, one component for each
 * channel.
 */
#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCGRAYFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCGRAYFILTER_H

#include "ccTypes.h"
#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Grey from weights of the four channels, multiplied by the sprite's vertex colour. */
class CCGrayFilter : public CCFilter
{
public:
    static CCGrayFilter* create();
    static CCGrayFilter* create(float r, float g, float b, float a);

    CCGrayFilter();

    void setParameter(float r, float g, float b, float a);
    void setParameter(ccColor4F param);

    ccColor4F _grayParam;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
