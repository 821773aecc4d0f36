/*
 * Drives matrix stacks on two levels: a km_mat4_stack used directly, and the kmGL calls that keep
 * a stack for each matrix mode. The kmGL stacks are global, so the fixture frees them around each
 * test and the first call that needs them builds them anew. Refused calls leave messages in the
 * recording engine, which the tests read both to find an expected refusal and to show that there
 * was none.
 */
#include <gtest/gtest.h>

#include "math/gl_matrix.h"
#include "math/mat4_stack.h"
#include "support/RecordingScriptEngine.h"

using lantern::test::RecordingScriptEngine;

namespace {

kmMat4 translation(float x, float y, float z)
{
    kmMat4 m;
    kmMat4Translation(&m, x, y, z);
    return m;
}

// Allows a few units in the last place, so products of floats need not match bit for bit.
void expectEq(const kmMat4& a, const kmMat4& b)
{
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.mat[i], b.mat[i]) << "element " << i;
}

kmMat4 identity()
{
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

// Reads the top of a mode's stack without making that stack current. Pass a valid mode only: a
// refused one leaves m unset.
kmMat4 get(kmGLEnum mode)
{
    kmMat4 m;
    kmGLGetMatrix(mode, &m);
    return m;
}

class MatrixStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine goes in first so that assertions raised from here on are recorded; TearDown
        // takes the steps in the opposite order.
        engine = RecordingScriptEngine::install();
        kmGLFreeAll();
    }
    void TearDown() override
    {
        kmGLFreeAll();
        RecordingScriptEngine::uninstall();
    }
    RecordingScriptEngine* engine = nullptr;
};

TEST_F(MatrixStackTest, GrowsBy50AndKeepsEveryMatrix)
{
    km_mat4_stack s;
    km_mat4_stack_initialize(&s);
    EXPECT_EQ(s.capacity, 30);
    EXPECT_EQ(s.top, nullptr);
    // Thirty pushes into 30 slots end with a capacity of 80, so the array grows once it is full
    // and not at the 31st push.
    for (int i = 0; i < 30; ++i) {
        kmMat4 t = translation(float(i), 0, 0);
        km_mat4_stack_push(&s, &t);
    }
    EXPECT_EQ(s.item_count, 30);
    EXPECT_EQ(s.capacity, 80);
    // top points into the array, so it has to be set again whenever growth moves the matrices.
    EXPECT_EQ(s.top, &s.stack[29]);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(s.stack[i].mat[12], float(i));
    // Stops at 1 because the last matrix cannot be popped; translation 0 is left for the checks
    // below.
    for (int i = 29; i > 0; --i) {
        EXPECT_EQ(s.top->mat[12], float(i));
        km_mat4_stack_pop(&s, nullptr);
    }
    EXPECT_EQ(s.item_count, 1);
    EXPECT_EQ(s.top->mat[12], 0);
    km_mat4_stack_release(&s);
    EXPECT_EQ(s.capacity, 0);
    EXPECT_EQ(s.item_count, 0);
    EXPECT_EQ(s.top, nullptr);
}

TEST_F(MatrixStackTest, PoppingTheLastMatrixIsRefused)
{
    km_mat4_stack s;
    km_mat4_stack_initialize(&s);
    kmMat4 t = translation(4, 5, 6);
    km_mat4_stack_push(&s, &t);
    // The refused pop must leave both count and top alone, or top would point before the array.
    km_mat4_stack_pop(&s, nullptr);
    EXPECT_EQ(s.item_count, 1);
    EXPECT_EQ(s.top, &s.stack[0]);
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "Cannot pop an empty stack");
    km_mat4_stack_release(&s);

    // Through the GL-style interface: the identity stays and later calls stay in bounds.
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    // Only the starting identity is there, so this pop is refused too. It adds the second
    // assertion counted below, after the one from the direct stack.
    kmGLPopMatrix();
    kmGLTranslatef(1, 2, 3);
    expectEq(get(MATRIX_MODE_MODELVIEW), translation(1, 2, 3));
    EXPECT_EQ(engine->asserts.size(), 2u);
}

TEST_F(MatrixStackTest, FirstCallInitialisesIdentitiesWithModelviewCurrent)
{
    // No mode has been chosen yet, so this call has to build the stacks and pick the model-view
    // one itself.
    kmGLTranslatef(1, 0, 0);
    expectEq(get(MATRIX_MODE_MODELVIEW), translation(1, 0, 0));
    expectEq(get(MATRIX_MODE_PROJECTION), identity());
    expectEq(get(MATRIX_MODE_TEXTURE), identity());
    // The identity pushed at start is the only matrix: a pop is refused.
    kmGLPopMatrix();
    EXPECT_EQ(engine->asserts.size(), 1u);
}

TEST_F(MatrixStackTest, PushPopMultiplyAgainstHandComputed)
{
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 100, 0, 50, -1, 1);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    // The projection top is read while the model-view stack is current.
    expectEq(get(MATRIX_MODE_PROJECTION), ortho);

    kmGLPushMatrix();
    kmGLTranslatef(10, 20, 0);
    kmMat4 scale = identity();
    scale.mat[0] = 2;
    scale.mat[5] = 3;
    kmGLMultMatrix(&scale);
    // Translate then scale, multiplied on the right: the scale acts first.
    kmMat4 expected = identity();
    expected.mat[0] = 2;
    expected.mat[5] = 3;
    expected.mat[12] = 10;
    expected.mat[13] = 20;
    expectEq(get(MATRIX_MODE_MODELVIEW), expected);

    kmGLPushMatrix();
    expectEq(get(MATRIX_MODE_MODELVIEW), expected);  // new top starts equal to the old
    // The move happens inside the scaled space: x becomes 10 + 2*1 = 12 and y becomes 20 + 3*1 =
    // 23.
    kmGLTranslatef(1, 1, 0);
    expected.mat[12] = 12;
    expected.mat[13] = 23;
    expectEq(get(MATRIX_MODE_MODELVIEW), expected);
    kmGLPopMatrix();
    expected.mat[12] = 10;
    expected.mat[13] = 20;
    expectEq(get(MATRIX_MODE_MODELVIEW), expected);
    kmGLPopMatrix();
    expectEq(get(MATRIX_MODE_MODELVIEW), identity());
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(MatrixStackTest, DeepPushesAndPopsRestoreTheIdentity)
{
    // With the starting identity, 29 pushes make 30 matrices, the count at which the stack in the
    // first test grew.
    for (int i = 0; i < 29; ++i) {
        kmGLPushMatrix();
        kmGLTranslatef(1, 0, 0);
    }
    EXPECT_FLOAT_EQ(get(MATRIX_MODE_MODELVIEW).mat[12], 29);
    for (int i = 0; i < 29; ++i) {
        // Each pop must uncover the translation one smaller, so a matrix lost or repeated on the
        // way shows at its own depth.
        EXPECT_FLOAT_EQ(get(MATRIX_MODE_MODELVIEW).mat[12], float(29 - i));
        kmGLPopMatrix();
    }
    expectEq(get(MATRIX_MODE_MODELVIEW), identity());
    EXPECT_TRUE(engine->asserts.empty());
}

TEST_F(MatrixStackTest, ModeErrorsAndFreeAll)
{
    kmGLMatrixMode(MATRIX_MODE_PROJECTION);
    // An unknown mode is refused and the current stack stays as it was, which the translation
    // below proves by landing on the projection stack.
    kmGLMatrixMode(0x1703);
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "Invalid matrix mode specified");
    kmGLTranslatef(5, 0, 0);  // still on the projection stack
    EXPECT_FLOAT_EQ(get(MATRIX_MODE_PROJECTION).mat[12], 5);

    // Starts with known values, because a refused read must not write to its output.
    kmMat4 untouched = translation(9, 9, 9);
    kmGLGetMatrix(0x1703, &untouched);
    expectEq(untouched, translation(9, 9, 9));

    kmGLFreeAll();
    // Right after freeing there is no stack at all, and a pop does not build one. That is why the
    // message differs from the one for popping the last matrix.
    kmGLPopMatrix();
    EXPECT_EQ(engine->asserts.back(), "Cannot Pop empty matrix stack");
    kmGLTranslatef(2, 0, 0);  // fresh stacks, model-view current
    expectEq(get(MATRIX_MODE_MODELVIEW), translation(2, 0, 0));
    // The translation by 5 went with the old stacks, and projection is no longer the current mode.
    expectEq(get(MATRIX_MODE_PROJECTION), identity());
}

}  // namespace
