/*
 * Checks the 4x4 matrix and vector functions against results worked out by hand. Small helpers
 * build matrices from rows or as an identity, and a comparison helper checks two of them element
 * by element. Storage is column by column, so a test that sets mat directly uses index row + 4 *
 * column. The self-assignment test alone installs the recording script engine, because it has to
 * read back an assertion message.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/mat4.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "support/RecordingScriptEngine.h"

using lantern::test::RecordingScriptEngine;

namespace {

// Lets a matrix be written as it looks on paper. The 5 in row 1, column 0 goes to mat[1], while
// the 2 in row 0, column 1 goes to mat[4].
kmMat4 fromRows(const float rows[4][4])
{
    kmMat4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.mat[r + 4 * c] = rows[r][c];
    return m;
}

// The checks are non-fatal, so one call reports every element that differs. An eps of 0 demands
// exact equality.
void expectNear(const kmMat4& a, const kmMat4& b, float eps = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.mat[i], b.mat[i], eps) << "element " << i;
}

kmMat4 identity()
{
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

TEST(Mat4Test, MultiplyRowByColumnAndIntoOperand)
{
    const float ra[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const float rb[4][4] = {{2, 0, 0, 1}, {0, 1, 0, 0}, {1, 0, 3, 0}, {0, 0, 0, 1}};
    // Hand-computed a * b.
    const float rab[4][4] = {{5, 2, 9, 5}, {17, 6, 21, 13}, {29, 10, 33, 21}, {41, 14, 45, 29}};
    kmMat4 a = fromRows(ra), b = fromRows(rb), out;
    // Row 0 of a times column 0 of b gives 1*2 + 2*0 + 3*1 + 4*0 = 5, the first element expected.
    kmMat4Multiply(&out, &a, &b);
    expectNear(out, fromRows(rab));

    // The output may be either operand, so the product must not read elements it has already
    // overwritten. a is rebuilt afterwards because this call replaced it.
    kmMat4Multiply(&a, &a, &b);
    expectNear(a, fromRows(rab));
    a = fromRows(ra);
    kmMat4Multiply(&b, &a, &b);
    expectNear(b, fromRows(rab));
}

TEST(Mat4Test, InverseCases)
{
    // 0.5 times the permutation swapping the third and fourth axes.
    const float rp[4][4] = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0, 0.5f}, {0, 0, 0.5f, 0}};
    // The swap undoes itself and 0.5 becomes 2. The zeros on the diagonal of p mean that plain
    // elimination needs a row or column exchange to find a pivot.
    const float rp2[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 2}, {0, 0, 2, 0}};
    kmMat4 p = fromRows(rp), inv;
    ASSERT_EQ(kmMat4Inverse(&inv, &p), &inv);
    expectNear(inv, fromRows(rp2));

    kmMat4 ortho, product;
    kmMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024);
    ASSERT_NE(kmMat4Inverse(&inv, &ortho), nullptr);
    kmMat4Multiply(&product, &inv, &ortho);
    expectNear(product, identity());

    // A general matrix with its hand-computed inverse.
    const float rg[4][4] = {{2, 0, 0, 3}, {0, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}};
    // Read as equations, x' = 2x + 3 and z' = x + z, so x = 0.5x' - 1.5 and z = z' - 0.5x' + 1.5.
    const float rgi[4][4] = {{0.5f, 0, 0, -1.5f}, {0, 1, 0, 0}, {-0.5f, 0, 1, 1.5f}, {0, 0, 0, 1}};
    kmMat4 g = fromRows(rg);
    ASSERT_NE(kmMat4Inverse(&inv, &g), nullptr);
    expectNear(inv, fromRows(rgi));

    kmMat4 singular = identity();
    singular.mat[8] = singular.mat[9] = singular.mat[10] = singular.mat[11] = 0;  // zero column
    // Filled with 7 so that even a partial write would show: a refused inversion must leave its
    // output as it was.
    kmMat4 untouched;
    for (float& v : untouched.mat) v = 7;
    EXPECT_EQ(kmMat4Inverse(&untouched, &singular), nullptr);
    for (float v : untouched.mat) EXPECT_EQ(v, 7);
}

TEST(Mat4Test, OrthographicProjection)
{
    kmMat4 m;
    kmMat4OrthographicProjection(&m, 0, 480, 0, 320, -1024, 1024);
    // Each axis is scaled by 2 over its range and shifted so that the range ends at -1 and 1. The
    // z shift is 0 because -1024 and 1024 lie evenly about 0.
    kmMat4 expected = identity();
    expected.mat[0] = 2.0f / 480;
    expected.mat[5] = 2.0f / 320;
    expected.mat[10] = -2.0f / 2048;
    expected.mat[12] = -1;
    expected.mat[13] = -1;
    expected.mat[14] = 0;
    expectNear(m, expected, 1e-7f);

    // The far corner of the window gives 480 * 2/480 - 1 = 1, and the same on y.
    kmVec3 corner = {480, 320, 0}, out;
    kmVec3TransformCoord(&out, &corner, &m);
    EXPECT_NEAR(out.x, 1, 1e-6);
    EXPECT_NEAR(out.y, 1, 1e-6);
}

TEST(Mat4Test, PerspectiveProjection)
{
    kmMat4 m;
    ASSERT_EQ(kmMat4PerspectiveProjection(&m, 90, 2, 1, 3), &m);
    // r = 45 * 0.017453; cot = cos(r) / sin(r), slightly above 1.
    const float r = 45 * 0.017453f;
    const float cot = std::cos(r) / std::sin(r);
    // With near 1 and far 3, element 10 is -(3 + 1) / (3 - 1) = -2 and element 14 is -2 * 3 * 1 /
    // (3 - 1) = -3. The -1 in element 11 makes w equal to -z.
    kmMat4 expected = identity();
    expected.mat[0] = cot / 2;
    expected.mat[5] = cot;
    expected.mat[10] = -2;
    expected.mat[11] = -1;
    expected.mat[14] = -3;
    expected.mat[15] = 0;
    expectNear(m, expected, 1e-6f);
    EXPECT_GT(m.mat[5], 1.00001f);  // the short degree constant is used

    // Equal near and far planes, a zero aspect and a zero field of view would each lead to a
    // division by zero, so each returns null.
    kmMat4 untouched = identity();
    EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, 60, 1.5f, 10, 10), nullptr);
    expectNear(untouched, identity(), 0);
    EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, 60, 0, 1, 10), nullptr);
    EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, 0, 1, 1, 10), nullptr);
}

TEST(Mat4Test, LookAt)
{
    // Eye on +z looking at the origin: a pure translation by -eye.
    kmVec3 eye = {10, 20, 5}, center = {10, 20, 0}, up = {0, 2, 0};
    // up has length 2 here, so a pure translation comes out only if its length does not matter.
    kmMat4 m;
    kmMat4LookAt(&m, &eye, &center, &up);
    kmMat4 expected;
    kmMat4Translation(&expected, -10, -20, -5);
    expectNear(m, expected);

    // Eye on +x looking at the origin, y up: x' = -z, y' = y, z' = x - 3.
    kmVec3 eye2 = {3, 0, 0}, center2 = {0, 0, 0}, up2 = {0, 1, 0};
    kmMat4LookAt(&m, &eye2, &center2, &up2);
    // The origin lies 3 in front of the eye and comes out at z' = -3, since the view looks down
    // -z.
    const float rows[4][4] = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, -3}, {0, 0, 0, 1}};
    expectNear(m, fromRows(rows));
}

TEST(Mat4Test, VectorsAndScalars)
{
    EXPECT_FLOAT_EQ(kmDegreesToRadians(180), 180 * 0.017453f);
    // The tolerance tells the short constant's 3.14154 from pi, which is about 5e-5 larger.
    EXPECT_NEAR(kmDegreesToRadians(180), 3.14154f, 1e-5);
    EXPECT_FLOAT_EQ(kmSQR(-3), 9);

    kmVec3 a = {1, 2, 3}, b = {4, 5, 6}, out;
    kmVec3Cross(&out, &a, &b);
    EXPECT_EQ(out.x, -3);
    EXPECT_EQ(out.y, 6);
    EXPECT_EQ(out.z, -3);
    kmVec3 v = {3, 0, 4};
    EXPECT_FLOAT_EQ(kmVec3Length(&v), 5);
    kmVec3Normalize(&out, &v);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.z, 0.8f);
    // A zero vector has no direction: scaling by the inverse of length 0 is expected to give no
    // finite number.
    kmVec3 zero = {0, 0, 0};
    kmVec3Normalize(&out, &zero);
    EXPECT_FALSE(std::isfinite(out.x));

    kmMat4 t;
    kmMat4Translation(&t, 1, 2, 3);
    kmVec4 p = {1, 1, 1, 1}, q;
    kmVec4Transform(&q, &p, &t);
    EXPECT_EQ(q.x, 2);
    EXPECT_EQ(q.y, 3);
    EXPECT_EQ(q.z, 4);
    EXPECT_EQ(q.w, 1);
}

TEST(Mat4Test, SelfAssignIsRefused)
{
    auto* engine = RecordingScriptEngine::install();
    kmMat4 m = identity();
    // The refusal is recorded as an assertion, and the call still returns its first argument.
    EXPECT_EQ(kmMat4Assign(&m, &m), &m);
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "You have tried to self-assign!!");
    RecordingScriptEngine::uninstall();
}

}  // namespace
