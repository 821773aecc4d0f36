#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCHAZEFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCHAZEFILTER_H

#include "extensions/filters/filters/CCFilter.h"

NS_CC_EXT_BEGIN

/** Lifts a haze of strength distance + slope * v off every channel, alpha included. */
class CCHazeFilter : public CCFilter
{
public:
    static CCHazeFilter* create();
    static CCHazeFilter* create(float hazeDistance, float slope);

    CCHazeFilter();

    /** Each value clamped to [-0.5, 0.5]. */
    void setParameter(float hazeDistance, float slope);

    float _hazeDistance;
    float _slope;

protected:
    virtual CCGLProgram* loadShader() override;
    virtual void setAttributes(CCGLProgram* program) override;
    virtual void setUniforms(CCGLProgram* program) override;
};

NS_CC_EXT_END

#endif
