#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCDROPSHADOWFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCDROPSHADOWFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** A sepia tone darkened with the distance from the centre of a fixed 480 x 320 frame, in
 *  framebuffer pixels, whatever the sprite or the target; the output is opaque. */
class CCDropShadowFilter : public CCFilter
{
public:
    static CCDropShadowFilter* create();
    static CCDropShadowFilter* create(float param);

    CCDropShadowFilter();

    /** Accepted and ignored: the shader has nothing it could control. */
    void setParameter(float param);
    /** Sets the fixed 480 x 320 resolution. */
    virtual void initSprite(CCFilteredSprite* sprite) override;

    float _resolutionWidth;
    float _resolutionHeight;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
