/*
 * Runs CCGLProgram against a real GL context on an 8 by 8 headless surface and reads the results
 * back from GL. To show that a setter skipped a value, a test sets it through the program,
 * overwrites it with a raw GL call, sets it again and checks that the raw value survived. The
 * fixture's make() goes through the full build order and keeps each program for release in
 * TearDown. A recording script engine collects assertion messages, so misuse can be checked as
 * text. The last test covers builds that are put off until a call needs the program.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/TestHelpers.h"

#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "shaders/CCGLProgram.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::RecordingScriptEngine;

namespace {

// CC_MVPMatrix is used but not declared here, so the init call has to supply the declaration. Both
// elements of u_arr and u_value feed gl_Position, which keeps them active: GL may drop a uniform
// that has no effect, and its location would then be -1.
const char* kVert =
    "attribute vec4 a_position;\n"
    "uniform vec4 u_arr[2];\n"
    "uniform float u_value;\n"
    "void main() { gl_Position = CC_MVPMatrix * a_position + u_arr[0] + u_arr[1] * u_value; }\n";
// All four built-in vectors are added into gl_Position so that none is optimised away and each has
// a location to read back.
const char* kTimeVert =
    "attribute vec4 a_position;\n"
    "void main() { gl_Position = a_position + CC_Time + CC_SinTime + CC_CosTime + CC_Random01; }\n";
const char* kFrag = "void main() { gl_FragColor = vec4(1.0); }\n";

// The location must belong to a mat4, for which GL writes 16 floats. They come in column-major
// order, so a translation sits in elements 12, 13 and 14.
std::array<float, 16> uniformMatrix(GLuint program, GLint location)
{
    std::array<float, 16> m{};
    glGetUniformfv(program, location, m.data());
    return m;
}

// Reads a single vec4. For an array uniform, pass the location of the wanted element, such as that
// of u_arr[1].
std::array<float, 4> uniformVec4(GLuint program, GLint location)
{
    std::array<float, 4> v{};
    glGetUniformfv(program, location, v.data());
    return v;
}

class GLProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        engine = RecordingScriptEngine::install();
        kmGLFreeAll();
    }
    // Programs are released first, while the context still exists: gl is a member and is destroyed
    // only after TearDown.
    void TearDown() override
    {
        for (CCGLProgram* p : programs) p->release();
        kmGLFreeAll();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    // The order matters: an attribute binding takes effect only at the next link, and uniform
    // locations exist only after linking. The program is stored before the first check, so it is
    // released even when a step fails. EXPECT is used because ASSERT cannot return from a function
    // that has a result.
    CCGLProgram* make(const char* vert, const char* frag)
    {
        auto* p = new CCGLProgram();
        programs.push_back(p);
        EXPECT_TRUE(p->initWithVertexShaderByteArray(vert, frag));
        p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
        EXPECT_TRUE(p->link());
        p->updateUniforms();
        return p;
    }
    HeadlessGL gl{8, 8};
    RecordingScriptEngine* engine = nullptr;
    std::vector<CCGLProgram*> programs;
};

TEST_F(GLProgramTest, BuiltinMatricesReachGLOnlyWhenChanged)
{
    CCGLProgram* p = make(kVert, kFrag);
    const GLint mvp = p->getUniformLocationForName("CC_MVPMatrix");
    ASSERT_GE(mvp, 0);
    EXPECT_EQ(p->getUniformLocationForName("CC_PMatrix"), -1);  // unused: dropped by GL
    EXPECT_EQ(glGetAttribLocation(p->getProgram(), "a_position"), 0);

    // Projection moves z by -1 and modelview moves x by 2 and y by 3, so their product carries the
    // translation (2, 3, -1) that is read below from elements 12 to 14.
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmGLTranslatef(0, 0, -1);
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLTranslatef(2, 3, 0);
    p->use();
    p->setUniformsForBuiltins();
    std::array<float, 16> m = uniformMatrix(p->getProgram(), mvp);
    EXPECT_EQ(m[12], 2);
    EXPECT_EQ(m[13], 3);
    EXPECT_EQ(m[14], -1);

    // Changed behind the program's back: an unchanged frame does not resend it.
    const float zero[16] = {};
    glUniformMatrix4fv(mvp, 1, GL_FALSE, zero);
    p->setUniformsForBuiltins();
    EXPECT_EQ(uniformMatrix(p->getProgram(), mvp)[12], 0);

    // The x translation grows from 2 to 2 + 1 = 3. The matrix now differs from the one last sent,
    // so the whole of it goes to GL again and replaces the zeros.
    kmGLTranslatef(1, 0, 0);
    p->setUniformsForBuiltins();
    EXPECT_EQ(uniformMatrix(p->getProgram(), mvp)[12], 3);
}

TEST_F(GLProgramTest, SettersSkipValuesTheProgramHolds)
{
    CCGLProgram* p = make(kVert, kFrag);
    const GLint value = p->getUniformLocationForName("u_value");
    ASSERT_GE(value, 0);
    p->use();
    GLfloat got = -1;

    // This call sends 0.5 and records it. The raw glUniform1f then puts 9 into GL without the
    // program knowing, so reading 9 afterwards proves that the repeat was skipped.
    p->setUniformLocationWith1f(value, 0.5f);
    glUniform1f(value, 9.0f);
    p->setUniformLocationWith1f(value, 0.5f);  // skipped
    glGetUniformfv(p->getProgram(), value, &got);
    EXPECT_EQ(got, 9.0f);

    // Only the latest value is held per location: after 0.25 has replaced it, 0.5 counts as new
    // and is sent.
    p->setUniformLocationWith1f(value, 0.25f);
    p->setUniformLocationWith1f(value, 0.5f);
    glGetUniformfv(p->getProgram(), value, &got);
    EXPECT_EQ(got, 0.5f);

    // A negative location makes no call and records nothing.
    p->setUniformLocationWith1f(-1, 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A relink resets GL's values, so the same value must be sent again.
    ASSERT_TRUE(p->link());
    // Relinking the program in use installs the new executable at once, so no second use() is
    // needed before this.
    p->setUniformLocationWith1f(value, 0.5f);
    glGetUniformfv(p->getProgram(), value, &got);
    EXPECT_EQ(got, 0.5f);
}

TEST_F(GLProgramTest, LongerValueForALocationIsStoredWhole)
{
    CCGLProgram* p = make(kVert, kFrag);
    const GLint arr = p->getUniformLocationForName("u_arr");
    ASSERT_GE(arr, 0);
    p->use();
    GLfloat one[4] = {1, 2, 3, 4};
    GLfloat two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Records 16 bytes for the location. The next call starts with the same 16 bytes, so a
    // comparison that stopped at the recorded length would take it as unchanged and never set
    // u_arr[1], whose last component should become 8.
    p->setUniformLocationWith4fv(arr, one, 1);
    p->setUniformLocationWith4fv(arr, two, 2);  // same first 16 bytes, 32 in all
    const GLint second = p->getUniformLocationForName("u_arr[1]");
    EXPECT_EQ(uniformVec4(p->getProgram(), second)[3], 8);

    glUniform4f(second, 0, 0, 0, 0);
    p->setUniformLocationWith4fv(arr, two, 2);  // now held whole: skipped
    EXPECT_EQ(uniformVec4(p->getProgram(), second)[3], 0);
}

TEST_F(GLProgramTest, TimeAndRandomUniforms)
{
    CCGLProgram* p = make(kTimeVert, kFrag);
    p->use();
    p->setUniformsForBuiltins();
    const GLuint prog = p->getProgram();
    // These are the values for time 0: sin 0 is 0 and cos 0 is 1, with the 1 expected only in the
    // last component of CC_CosTime.
    const std::array<float, 4> zero{0, 0, 0, 0};
    EXPECT_EQ(uniformVec4(prog, p->getUniformLocationForName("CC_Time")), zero);
    EXPECT_EQ(uniformVec4(prog, p->getUniformLocationForName("CC_SinTime")), zero);
    EXPECT_EQ(uniformVec4(prog, p->getUniformLocationForName("CC_CosTime")), (std::array<float, 4>{0, 0, 0, 1}));

    const GLint random = p->getUniformLocationForName("CC_Random01");
    const std::array<float, 4> first = uniformVec4(prog, random);
    for (float v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 1);
    }
    // Each call is expected to send new random numbers. The vectors are compared whole, so one
    // component that happens to repeat does not fail the test.
    p->setUniformsForBuiltins();
    EXPECT_NE(uniformVec4(prog, random), first);
}

TEST_F(GLProgramTest, VertexOnlyProgramAndFailedLink)
{
    // Built by hand because make() expects the link to succeed.
    auto* p = new CCGLProgram();
    programs.push_back(p);
    ASSERT_TRUE(p->initWithVertexShaderByteArray(kVert, nullptr));
    GLint attached = 0;
    glGetProgramiv(p->getProgram(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 1);

    lantern::test::StdoutCapture out;
    EXPECT_FALSE(p->link());  // GL ES needs both stages
    const std::string log = out.finish();
    EXPECT_NE(log.find("Lantern: ERROR: Failed to link program: "), std::string::npos) << log;
    EXPECT_EQ(p->getProgram(), 0u);

    // The failed link left the program name at 0, so linking again asserts instead of reaching GL.
    // The null name below gives the second message, which fixes the order of the two entries.
    p->link();
    p->getUniformLocationForName(nullptr);
    ASSERT_EQ(engine->asserts.size(), 2u);
    EXPECT_EQ(engine->asserts[0], "Cannot link invalid program");
    EXPECT_EQ(engine->asserts[1], "Invalid uniform name");
    // Releasing it (TearDown) finds both shader names 0: no further assertion.
}

int s_deferredBuilds = 0;

// Same order as make(). It calls link() on the program being built, and link() is itself one of
// the calls that start a pending build, so a count of 1 also shows that the build does not start
// itself again.
void buildDeferred(CCGLProgram* p, int attribute)
{
    ++s_deferredBuilds;
    p->initWithVertexShaderByteArray(kVert, kFrag);
    p->addAttribute(kCCAttributeNamePosition, static_cast<GLuint>(attribute));
    p->link();
    p->updateUniforms();
}

struct DeferredEntry
{
    const char* name;
    void (*call)(CCGLProgram*);
    // Whether the call should leave the program current. For the others, the program that was in
    // use before must still be in use after the build.
    bool makesCurrent;
};

TEST_F(GLProgramTest, ADeferredBuildRunsOnceAtTheFirstCallThatNeedsTheProgram)
{
    const DeferredEntry entries[] = {
        {"getProgram", [](CCGLProgram* p) { p->getProgram(); }, false},
        {"use", [](CCGLProgram* p) { p->use(); }, true},
        {"getUniformLocationForName", [](CCGLProgram* p) { p->getUniformLocationForName("u_value"); }, false},
        {"setUniformLocationWith1f", [](CCGLProgram* p) { p->setUniformLocationWith1f(-1, 1); }, false},
        {"setUniformsForBuiltins", [](CCGLProgram* p) { p->setUniformsForBuiltins(); }, false},
        {"link", [](CCGLProgram* p) { p->link(); }, false},
    };
    CCGLProgram* other = make(kVert, kFrag);
    for (const DeferredEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        // Repeated in each round, since the "use" entry leaves its own program current.
        other->use();
        auto* p = new CCGLProgram();
        programs.push_back(p);
        s_deferredBuilds = 0;
        p->deferBuild(buildDeferred, kCCVertexAttrib_Position);
        EXPECT_EQ(s_deferredBuilds, 0);
        entry.call(p);
        EXPECT_EQ(s_deferredBuilds, 1);
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(static_cast<GLuint>(current), entry.makesCurrent ? p->getProgram() : other->getProgram());
        // The second call finds the program built, so the count stays at 1.
        entry.call(p);
        EXPECT_EQ(s_deferredBuilds, 1);
        GLint linked = 0;
        glGetProgramiv(p->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_GE(p->getUniformLocationForName("u_value"), 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Never needed, never built: releasing it makes no GL call and asserts nothing.
    s_deferredBuilds = 0;
    // Not added to programs, because it is released here, before the assertion list is checked.
    auto* unused = new CCGLProgram();
    unused->deferBuild(buildDeferred, kCCVertexAttrib_Position);
    unused->release();
    EXPECT_EQ(s_deferredBuilds, 0);
    EXPECT_TRUE(engine->asserts.empty());
}

}  // namespace
