#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCSHARPENFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCSHARPENFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Sharpens against the four neighbours a width and a height factor away; the alpha is the
 *  bottom neighbour's. */
class CCSharpenFilter : public CCFilter
{
public:
    static CCSharpenFilter* create();
    static CCSharpenFilter* create(float sharpness, float widthFactor, float heightFactor);
    static CCSharpenFilter* create(float sharpness, int amount);

    CCSharpenFilter();

    void setParameter(float sharpness, float widthFactor, float heightFactor);
    /** The factors become amount texels of the sprite at the next initSprite. */
    void setParameter(float sharpness, int amount);
    /** With a non-zero amount, derives the factors from the sprite's size (at least 1). */
    virtual void initSprite(CCFilteredSprite* sprite) override;

    float _sharpness;
    float _widthFactor;
    float _heightFactor;
    int _amount;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
