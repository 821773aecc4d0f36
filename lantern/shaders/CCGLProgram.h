#ifndef LANTERN_SHADERS_CCGLPROGRAM_H
#define LANTERN_SHADERS_CCGLPROGRAM_H

#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

/** Vertex attribute locations, bound by name before linking. */
enum
{
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};

#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNameTexCoord "a_texCoord"

#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCUniformAlphaTestValue "CC_alpha_value"

/** Indices of the built-in uniform locations. */
enum
{
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

/** One linked GL program: shaders compiled behind the built-in uniform header, attribute
 *  locations bound before linking, built-in uniform locations looked up once, and the last
 *  value sent to each uniform location, so a value the program holds is not sent again.
 *  Uniform setters send to the current program: call use() first.
 *  A program can be given its build to run later (deferBuild): every call below then runs it
 *  first, so the GL work waits until something needs the GL program. */
class CCGLProgram : public CCObject
{
public:
    CCGLProgram();
    virtual ~CCGLProgram();

    /** The function that builds this program (init, attributes, link, uniforms) with the
     *  argument, run by the first call that needs the GL program, with the program then in
     *  use kept in use. */
    void deferBuild(void (*build)(CCGLProgram*, int), int argument);

    /** Creates the program and compiles and attaches each shader whose text is not null. */
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    void addAttribute(const char* attributeName, GLuint index);
    /** Links and deletes the shader objects; a failed link deletes the program too. */
    bool link();
    /** Looks up the built-in uniform locations, makes the program current and points
     *  CC_Texture0 at texture unit 0. */
    void updateUniforms();
    void use();
    /** Asks GL each time. */
    GLint getUniformLocationForName(const char* name);

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices);
    /** Sends the projection, model-view and combined matrices, and the time and random
     *  uniforms where the program has them. */
    void setUniformsForBuiltins();

    /** Info logs of the shaders, or null when empty. */
    const char* vertexShaderLog();
    const char* fragmentShaderLog();

    /** Is the program's build deferred and not run yet? */
    bool isBuildPending() const { return m_pDeferredBuild != nullptr; }

    GLuint getProgram() const
    {
        build();
        return m_uProgram;
    }

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    /** Whether the value differs from the one last sent to the location (and records it). */
    bool updateUniformLocation(GLint location, const void* data, unsigned int bytes);
    const char* logForShader(GLuint shader);
    /** Runs the deferred build, if one is waiting. */
    void build() const
    {
        if (m_pDeferredBuild) {
            runDeferredBuild();
        }
    }
    void runDeferredBuild() const;

    GLuint m_uProgram;
    GLuint m_uVertShader;
    GLuint m_uFragShader;
    GLint m_uUniforms[kCCUniform_MAX];
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_bUsesTime;
    mutable void (*m_pDeferredBuild)(CCGLProgram*, int);
    int m_nDeferredBuildArgument;
};

NS_CC_END

#endif
