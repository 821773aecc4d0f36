/*
 * Compiles and links a GL program behind a shared uniform header, and remembers the last value
 * sent to each uniform location so that an equal value is not uploaded again. Setup has a fixed
 * order: initWithVertexShaderByteArray, addAttribute, link, then updateUniforms. That work can
 * instead be handed to deferBuild, and the first method that needs the GL program then runs it
 * through build(). The uniform setters ask updateUniformLocation whether a GL call is needed.
 * Switching and deleting programs goes through the state cache functions, which keeps the cached
 * current program in step with GL.
 */
#include "shaders/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "cocoa/CCString.h"
#include "math/gl_matrix.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

// Put in front of each shader's text, so shaders use these uniforms without declaring them.
// CC_Texture0 is not among them: a shader that samples it declares it itself.
const char* const kUniformHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n"
    "\n";

// The order must match the kCCUniform enum, because updateUniforms uses one index for both the
// name and the stored location.
const char* const kUniformNames[kCCUniform_MAX] = {
    kCCUniformPMatrix_s, kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
    kCCUniformSinTime_s, kCCUniformCosTime_s, kCCUniformRandom01_s, kCCUniformSampler_s,
};

// Time counted in frames: the director's frame count times its animation interval.
float frameTime()
{
    CCDirector* director = CCDirector::sharedDirector();
    // For example, 120 frames at an interval of 1/60 give 2.0, however long those frames really
    // took.
    return static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
}

}  // namespace

CCGLProgram::CCGLProgram()
    : m_uProgram(0),
      m_uVertShader(0),
      m_uFragShader(0),
      m_bUsesTime(false),
      m_pDeferredBuild(nullptr),
      m_nDeferredBuildArgument(0)
{
    // Placeholders until updateUniforms stores the real locations, with -1 for names the linked
    // program does not have.
    std::memset(m_uUniforms, 0, sizeof(m_uUniforms));
}

CCGLProgram::~CCGLProgram()
{
    // link() zeroes both shader handles, so a program that was initialised but never linked trips
    // these checks.
    CCAssert(m_uVertShader == 0, "Vertex Shaders should have been already deleted");
    CCAssert(m_uFragShader == 0, "Fragment Shaders should have been already deleted");
    // A program whose deferred build never ran still has the name 0 and leaves nothing to delete.
    if (m_uProgram) {
        ccGLDeleteProgram(m_uProgram);
    }
}

void CCGLProgram::deferBuild(void (*build)(CCGLProgram*, int), int argument)
{
    m_pDeferredBuild = build;
    m_nDeferredBuildArgument = argument;
}

void CCGLProgram::runDeferredBuild() const
{
    // The pointer is cleared before the call because the build function calls methods that start
    // with build() themselves; with the pointer still set they would recurse without end.
    void (*build)(CCGLProgram*, int) = m_pDeferredBuild;
    m_pDeferredBuild = nullptr;
    // Built in the middle of whatever the caller does: the caller's program stays in use.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    build(const_cast<CCGLProgram*>(this), m_nDeferredBuildArgument);
    // The build may have made its own program current, as updateUniforms does, so the earlier one
    // is put back through the state cache.
    ccGLUseProgram(static_cast<GLuint>(current));
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray)
{
    build();
    m_uProgram = glCreateProgram();
    CHECK_GL_ERROR_DEBUG();

    // A stage without text keeps the handle 0, which the attach steps here and the deletes in
    // link() skip.
    m_uVertShader = m_uFragShader = 0;
    if (vShaderByteArray && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        CCLog("lantern: ERROR: Failed to compile vertex shader");
        return false;
    }
    if (fShaderByteArray && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        CCLog("lantern: ERROR: Failed to compile fragment shader");
        return false;
    }
    if (m_uVertShader) {
        glAttachShader(m_uProgram, m_uVertShader);
    }
    CHECK_GL_ERROR_DEBUG();
    if (m_uFragShader) {
        glAttachShader(m_uProgram, m_uFragShader);
    }
    // The new GL program has received no uniform values yet, so records from an earlier one must
    // not suppress uploads.
    m_uniformCache.clear();
    CHECK_GL_ERROR_DEBUG();
    return true;
}

// Compiles one stage from three joined strings. A compile error logs the full source and the info
// log and then ends the process, so callers do not get to recover from it.
bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source) {
        return false;
    }
    *shader = glCreateShader(type);
    // The precision line comes first because the header declares float vectors, and GLSL ES has no
    // default float precision in fragment shaders.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kUniformHeader,
        source,
    };
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);

    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        GLint logLength = 0;
        GLint sourceLength = 0;
        glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &logLength);
        glGetShaderiv(*shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        // At least one byte is reserved, so &log[0] stays a valid buffer even when GL reports a
        // length of 0.
        std::string log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
        std::string full(static_cast<size_t>(sourceLength > 0 ? sourceLength : 1), '\0');
        glGetShaderInfoLog(*shader, logLength, nullptr, &log[0]);
        glGetShaderSource(*shader, sourceLength, nullptr, &full[0]);
        CCLog("lantern: ERROR: Failed to compile shader:\n%s\nerror log:%s\n", full.c_str(), log.c_str());
        CCLog("lantern: %s", type == GL_VERTEX_SHADER ? vertexShaderLog() : fragmentShaderLog());
        abort();
    }
    return status == GL_TRUE;
}

// GL applies a bound location at the next link, so this belongs between initialising and link().
void CCGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    build();
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link()
{
    build();
    CCAssertOrReturn(m_uProgram != 0, "Cannot link invalid program", false);
    glLinkProgram(m_uProgram);
    // A shader still attached to a program is only marked for deletion; GL keeps it until the
    // program lets go of it, so the linked program is unaffected.
    if (m_uVertShader) {
        glDeleteShader(m_uVertShader);
    }
    if (m_uFragShader) {
        glDeleteShader(m_uFragShader);
    }
    m_uVertShader = m_uFragShader = 0;
    // A link gives every uniform its initial value again.
    m_uniformCache.clear();

    GLint status = GL_TRUE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status == GL_FALSE) {
        CCLog("lantern: ERROR: Failed to link program: %i", m_uProgram);
        ccGLDeleteProgram(m_uProgram);
        // The zero keeps the destructor from deleting the same name twice.
        m_uProgram = 0;
    }
    return status == GL_TRUE;
}

// Needs a successful link first, since linking is what fixes the uniform locations.
void CCGLProgram::updateUniforms()
{
    build();
    for (int i = 0; i < kCCUniform_MAX; ++i) {
        m_uUniforms[i] = glGetUniformLocation(m_uProgram, kUniformNames[i]);
    }
    // GL reports -1 for a uniform the linked program does not use, even though the header declares
    // it. Without a time uniform, setUniformsForBuiltins skips the time work.
    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1
               || m_uUniforms[kCCUniformCosTime] != -1;
    // glUniform calls write to the current program, so it must be in use before the sampler is
    // set.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use()
{
    build();
    ccGLUseProgram(m_uProgram);
}

// Gives -1 for a name that is not an active uniform; the setters quietly ignore that location.
GLint CCGLProgram::getUniformLocationForName(const char* name)
{
    CCAssertOrReturn(name != nullptr, "Invalid uniform name", -1);
    build();
    CCAssertOrReturn(m_uProgram != 0,
                     "Invalid operation. Cannot get uniform location when program is not initialized", -1);
    return glGetUniformLocation(m_uProgram, name);
}

// Records the value before the caller uploads it, whichever program is current. Calling a setter
// without use() would therefore mark a value as sent that this program never received.
bool CCGLProgram::updateUniformLocation(GLint location, const void* data, unsigned int bytes)
{
    build();
    if (location < 0) {
        return false;
    }
    auto it = m_uniformCache.find(location);
    if (it == m_uniformCache.end()) {
        const auto* p = static_cast<const unsigned char*>(data);
        m_uniformCache.emplace(location, std::vector<unsigned char>(p, p + bytes));
        return true;
    }
    std::vector<unsigned char>& copy = it->second;
    // Only the first bytes are compared and replaced, and a longer copy keeps its tail. After
    // three vec4 values (48 bytes), sending two compares 32 bytes; the third stays recorded, just
    // as GL still holds it.
    if (copy.size() >= bytes && std::memcmp(copy.data(), data, bytes) == 0) {
        return false;
    }
    // A longer value than the stored copy gets a copy of its own size.
    const auto* p = static_cast<const unsigned char*>(data);
    if (copy.size() < bytes) {
        copy.assign(p, p + bytes);
    } else {
        std::memcpy(copy.data(), data, bytes);
    }
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof(i1))) {
        glUniform1i(location, i1);
    }
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
    if (updateUniformLocation(location, &f1, sizeof(f1))) {
        glUniform1f(location, f1);
    }
}

void CCGLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2)
{
    const GLfloat floats[2] = {f1, f2};
    if (updateUniformLocation(location, floats, sizeof(floats))) {
        glUniform2f(location, f1, f2);
    }
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats))) {
        glUniform4f(location, f1, f2, f3, f4);
    }
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays)
{
    // The size covers the whole array, 16 bytes per vec4, so a change in one element sends all of
    // them again.
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays)) {
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices)
{
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

void CCGLProgram::setUniformsForBuiltins()
{
    build();
    kmMat4 matrixP;
    kmMat4 matrixMV;
    kmMat4 matrixMVP;
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &matrixP);
    kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &matrixMV);
    // Projection times model-view: a vertex goes through the model-view matrix first.
    kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    // A matrix the shader does not use has location -1 and is dropped in updateUniformLocation, so
    // no test is needed here.
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_bUsesTime) {
        const float time = frameTime();
        const double t = time;
        // At time 2 this sends (0.2, 2, 4, 8).
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], static_cast<float>(t / 10.0), time,
                                 time * 2, time * 4);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], static_cast<float>(t / 8.0),
                                 static_cast<float>(t / 4.0), static_cast<float>(t / 2.0), sinf(time));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], static_cast<float>(t / 8.0),
                                 static_cast<float>(t / 4.0), static_cast<float>(t / 2.0), cosf(time));
    }
    // Four new numbers are drawn on each call, so this uniform rarely benefits from the value
    // cache; programs without it skip the draws.
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        const float r0 = static_cast<float>(rand()) / 2147483648.0f;
        const float r1 = static_cast<float>(rand()) / 2147483648.0f;
        const float r2 = static_cast<float>(rand()) / 2147483648.0f;
        const float r3 = static_cast<float>(rand()) / 2147483648.0f;
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], r0, r1, r2, r3);
    }
}

// The length starts at 0 and GL leaves it so for an invalid handle. After link() has zeroed the
// handles, the log methods therefore return null.
const char* CCGLProgram::logForShader(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return nullptr;
    }
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, &log[0]);
    // GL's length counts the terminating null, which is cut off here.
    log.resize(std::strlen(log.c_str()));
    // The characters belong to the CCString made here, so a caller that wants to keep them should
    // copy them.
    return CCString::create(log)->getCString();
}

const char* CCGLProgram::vertexShaderLog()
{
    build();
    return logForShader(m_uVertShader);
}

const char* CCGLProgram::fragmentShaderLog()
{
    build();
    return logForShader(m_uFragShader);
}

NS_CC_END
