/*
 * Checks the view matrix a CCCamera applies to the modelview stack and when it is computed again.
 * Setters mark the camera dirty; locate() rebuilds the stored matrix only if it is dirty, then
 * multiplies it onto the current modelview matrix, which modelview() reads back. The matrix stacks
 * are global, so the fixture frees them around each test.
 */
#include <gtest/gtest.h>

#include "CCCamera.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"

using namespace lantern;

namespace {

kmMat4 modelview()
{
    kmMat4 m;
    kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &m);
    return m;
}

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override
    {
        camera->release();
        kmGLFreeAll();
        CCPoolManager::purgePoolManager();
    }
    CCCamera* camera = new CCCamera();
};

TEST_F(CameraTest, NewCameraIsCleanAndAppliesIdentity)
{
    EXPECT_FALSE(camera->isDirty());
    // The value is FLT_EPSILON: the default eye stands just in front of the plane z = 0, not on
    // it.
    EXPECT_FLOAT_EQ(CCCamera::getZEye(), 1.1920929e-7f);
    float x, y, z;
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(z, CCCamera::getZEye());
    camera->getUpXYZ(&x, &y, &z);
    EXPECT_EQ(y, 1.0f);

    // Starting from a translation shows that locate() multiplies onto the current matrix instead
    // of replacing it.
    kmGLTranslatef(5, 6, 0);
    camera->locate();
    const kmMat4 m = modelview();
    kmMat4 expected;
    kmMat4Translation(&expected, 5, 6, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.mat[i], expected.mat[i]);
}

TEST_F(CameraTest, SettersMarkDirtyAndLocateRebuilds)
{
    float x, y, z;
    camera->getEyeXYZ(&x, &y, &z);
    camera->setEyeXYZ(x, y, z);  // unchanged values still mark it
    EXPECT_TRUE(camera->isDirty());

    // Viewer on +x looking at the origin: x' = -z, y' = y, z' = x - 2.
    camera->setEyeXYZ(2, 0, 0);
    camera->locate();
    EXPECT_FALSE(camera->isDirty());
    // Matrices are stored by columns, so an element's index is column * 4 + row: mat[14] is column
    // 3, row 2, the z translation.
    kmMat4 m = modelview();
    EXPECT_NEAR(m.mat[2], 1, 1e-6);    // row 2, column 0
    EXPECT_NEAR(m.mat[8], -1, 1e-6);   // row 0, column 2
    EXPECT_NEAR(m.mat[14], -2, 1e-6);

    // A clean camera applies its matrix again without rebuilding it.
    kmGLLoadIdentity();
    // Seen from here the z translation would be -7. With the dirty mark cleared by hand it stays
    // at -2, from the stored matrix.
    camera->setEyeXYZ(0, 0, 7);
    camera->setDirty(false);
    camera->locate();
    m = modelview();
    EXPECT_NEAR(m.mat[14], -2, 1e-6);

    camera->restore();
    EXPECT_FALSE(camera->isDirty());
    camera->getEyeXYZ(&x, &y, &z);
    EXPECT_EQ(z, CCCamera::getZEye());
}

TEST_F(CameraTest, OriginLookingDownNegativeZIsIdentity)
{
    camera->setCenterXYZ(0, 0, -1);
    camera->setEyeXYZ(0, 0, 0);
    kmGLTranslatef(1, 2, 3);
    camera->locate();
    EXPECT_FALSE(camera->isDirty());
    const kmMat4 m = modelview();
    kmMat4 expected;
    kmMat4Translation(&expected, 1, 2, 3);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.mat[i], expected.mat[i], 1e-6) << i;
}

}  // namespace
