/*
 * Tests the layer that remembers GL state and drops calls that would change nothing. The tests
 * alternate cached calls with raw GL calls and then ask GL itself what is set, for programs,
 * blending, textures, vertex attributes and vertex array objects. They also cover the moments when
 * remembered state must be forgotten: on invalidation, and when a program or texture is deleted
 * and its name may come back.
 */
#include <gtest/gtest.h>

#include "math/gl_matrix.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;

namespace {

const auto integer = HeadlessGL::integer;

// Each case changes GL behind the cache's back: a request the cache skips leaves that
// change in place, a request that reaches GL undoes it.
GLint boundTexture(GLuint unit)
{
    // GL reports the binding of the active unit only, so the unit is switched and then put back.
    // Raw calls are used so that the cache's own idea of the active unit is not touched.
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + unit);
    const GLint name = integer(GL_TEXTURE_BINDING_2D);
    glActiveTexture(static_cast<GLenum>(active));
    return name;
}

bool attribEnabled(GLuint index)
{
    GLint v = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
    return v != 0;
}

// Built with raw GL, so the cache learns nothing about it. Deleting an attached shader only marks
// it, and it goes away together with the program.
GLuint linkedProgram()
{
    static const char* vs = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    static const char* fs = "void main() { gl_FragColor = vec4(1.0); }";
    GLuint program = glCreateProgram();
    for (auto [type, src] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &src, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

class GLStateCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    void TearDown() override { RecordingScriptEngine::uninstall(); }
    HeadlessGL gl{8, 8};
};

TEST_F(GLStateCacheTest, ProgramSkipsRepeatsUntilInvalidatedOrDeleted)
{
    const GLuint a = linkedProgram();
    const GLuint b = linkedProgram();
    ccGLUseProgram(a);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(a));
    // GL now uses b while the cache still holds a, so the next request for a is dropped and b
    // stays.
    glUseProgram(b);
    ccGLUseProgram(a);  // skipped
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(b));

    ccGLInvalidateStateCache();
    ccGLUseProgram(a);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(a));

    // With b current, deleting a takes effect at once. Had a still been in use, GL would only have
    // marked it, and glIsProgram would still report it.
    glUseProgram(b);
    ccGLDeleteProgram(a);  // a was the cached current program
    EXPECT_EQ(glIsProgram(a), GL_FALSE);
    // GL may give c the name that a had. If the cache still remembered that name as current, the
    // use below would be skipped and b would stay in place.
    const GLuint c = linkedProgram();
    ccGLUseProgram(c);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(c));
    // Nothing is in use after this, so both deletions take effect at once.
    ccGLUseProgram(0);
    ccGLDeleteProgram(b);
    ccGLDeleteProgram(c);
}

TEST_F(GLStateCacheTest, BlendPairs)
{
    // Sets a blend function and an enable state that differ from what the cached call should
    // leave, so that both effects can be seen separately.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_BLEND);
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_DST_COLOR);  // no glBlendFunc for (ONE, ZERO)

    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    glDisable(GL_BLEND);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // skipped
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(GLStateCacheTest, TextureBindingsPerUnitAndActiveUnit)
{
    GLuint t[2];
    glGenTextures(2, t);
    ccGLBindTexture2D(t[0]);
    EXPECT_EQ(boundTexture(0), static_cast<GLint>(t[0]));
    glBindTexture(GL_TEXTURE_2D, 0);
    ccGLBindTexture2D(t[0]);  // skipped
    EXPECT_EQ(boundTexture(0), 0);

    // The same texture that was just skipped on unit 0 must reach GL here, since bindings are
    // remembered per unit.
    ccGLBindTexture2DN(1, t[0]);
    EXPECT_EQ(boundTexture(1), static_cast<GLint>(t[0]));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);  // left on the unit just bound

    ccGLActiveTexture(0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE2);
    ccGLActiveTexture(0);  // skipped: the cache holds unit 0
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);

    auto* engine = RecordingScriptEngine::install();
    // Unit 16 is refused with an assertion, which the engine installed just above records as text.
    ccGLBindTexture2DN(16, t[1]);
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "textureUnit is too big");
    glDeleteTextures(2, t);
}

TEST_F(GLStateCacheTest, DeletedTextureIsForgottenOnEveryUnit)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    ccGLBindTexture2DN(1, t);
    ccGLDeleteTexture(t);  // unit 0's call
    EXPECT_EQ(boundTexture(1), 0);

    // GL hands the name out again: binding it on unit 1 must reach GL.
    GLuint reused = 0;
    glGenTextures(1, &reused);
    // Binds t itself whichever name GL returned: GL ES 2 lets a program bind a name that it did
    // not generate, so the check does not depend on the name being reused.
    ccGLBindTexture2DN(1, t);
    EXPECT_EQ(boundTexture(1), static_cast<GLint>(t));
    ccGLDeleteTexture(t);
    if (reused != t) glDeleteTextures(1, &reused);
}

TEST_F(GLStateCacheTest, VertexAttribsAndVao)
{
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    EXPECT_TRUE(attribEnabled(0));
    EXPECT_TRUE(attribEnabled(1));
    EXPECT_TRUE(attribEnabled(2));

    glDisableVertexAttribArray(0);
    // Only differences from the last set are sent. Colour leaves the set and is disabled, while
    // position is in both sets, so the raw disable above goes unnoticed.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    EXPECT_FALSE(attribEnabled(0));  // untouched: its bit did not change
    EXPECT_FALSE(attribEnabled(1));
    EXPECT_TRUE(attribEnabled(2));

    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);
    ccGLBindVAO(vao);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(vao));
    // Enabled attributes belong to the bound vertex array object, so the call is expected to go
    // back to object 0 before it changes them.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), 0);
    glDeleteVertexArraysOES(1, &vao);
    ccGLEnable(CC_GL_ALL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLStateCacheTest, InvalidationFreesTheMatrixStacks)
{
    kmGLTranslatef(3, 0, 0);
    ccGLInvalidateStateCache();
    kmMat4 mv;
    // The stacks were freed, so this reads a fresh modelview matrix whose x translation is 0 and
    // no longer 3.
    kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &mv);
    EXPECT_EQ(mv.mat[12], 0);
}

}  // namespace
