#ifndef LANTERN_EXTENSIONS_FILTERS_FILTERS_CCFILTER_H
#define LANTERN_EXTENSIONS_FILTERS_FILTERS_CCFILTER_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCGL.h"
#include "shaders/CCGLProgram.h"

NS_CC_EXT_BEGIN

class CCFilteredSprite;

/** One GL program and the parameters it needs. Every filter of one kind shares the program
 *  kept in the shader cache under shaderName; a filter uploads all of its uniforms again on
 *  each draw, so filters of one kind never see each other's values. */
class CCFilter : public CCObject
{
public:
    CCFilter();
    virtual ~CCFilter();

    /** Called each time a filtered sprite takes this filter. */
    virtual void initSprite(CCFilteredSprite* sprite);
    /** Uploads the uniforms into the program in use; nothing without a program. */
    virtual void draw();

    CCGLProgram* getProgram() { return _pProgram; }
    /** Takes the program from the shader cache, building and caching it first when the cache
     *  has none. A program that does not compile or link is logged and neither cached nor
     *  taken: the filter stays without one. The program, once taken, is never replaced. */
    void initProgram();

    /** Key of the program in the shader cache; null for a filter without a program. */
    const char* shaderName;

protected:
    /** A new compiled program, owned by the caller; null when it cannot be made. */
    virtual CCGLProgram* loadShader();
    /** Binds the attribute names of the vertex shader, before linking. */
    virtual void setAttributes(CCGLProgram* program);
    virtual void setUniforms(CCGLProgram* program);

    /** A new program compiled from the two sources, or null when they do not compile. */
    static CCGLProgram* newProgram(const GLchar* vertexSource, const GLchar* fragmentSource);
    /** Binds "a_position" and "a_texCoord", and "a_color" when asked. */
    static void bindAttributes(CCGLProgram* program, bool withColour);
    static void setUniform(CCGLProgram* program, const char* name, float value);
    static void setUniform(CCGLProgram* program, const char* name, float x, float y);
    static void setUniform(CCGLProgram* program, const char* name, float x, float y, float z, float w);

    /** A new autoreleased filter of the kind, carrying its program when asked. */
    template <class Filter>
    static Filter* createFilter(bool withProgram)
    {
        return ccCreateIfInit<Filter>([&](Filter* filter) {
            if (withProgram)
                filter->initProgram();
            return true;
        });
    }

    CCOwned<CCGLProgram> _pProgram{this};

private:
    /** Compiles, links and caches the program of this kind; null on failure. */
    CCGLProgram* buildProgram();
};

/** A filter with one float parameter. */
class CCSingleFloatParamFilter : public CCFilter
{
public:
    CCSingleFloatParamFilter();

    /** Stores the value and makes sure the filter has its program. */
    virtual void setParameter(float param);

    float _param;
};

NS_CC_EXT_END

#endif
