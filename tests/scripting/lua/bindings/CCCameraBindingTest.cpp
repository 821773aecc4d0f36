// The camera class driven from Lua: construction, the look-at values and their in-out getters,
// and the destructor that refuses a camera something else still holds.

#include <gtest/gtest.h>

#include "TextureBindingFixture.h"
#include "math/gl_matrix.h"

using namespace lantern;

namespace {

using CCCameraBindingTest = lantern::test::TextureBindingTest;

TEST_F(CCCameraBindingTest, NewCamerasStartRestoredAndTheSettersMarkThemDirty)
{
    // The getters take three numbers and return three others: the 5s are replaced, not added to.
    // The starting eye has z = 2^-23, about 1.19e-07, so it does not coincide with the centre at
    // the origin. A numeric string such as '3' is accepted. Results are put in locals because Lua
    // cuts a call to one value unless it stands last in the list. restore() and init() both clear
    // the dirty flag.
    expectEval({
        {"luab.type(CCCamera()), luab.type(CCCamera:new_local()), CCCamera():isDirty()", "CCCamera,CCCamera,false"},
        {"CCCamera:getZEye() == 2^-23, select(3, CCCamera():getEyeXYZ(5, 5, 5)) == CCCamera:getZEye()", "true,true"},
        {"CCCamera():getEyeXYZ(5, 5, 5)", "0,0,1.1920928955078e-07"},
        {"CCCamera():getCenterXYZ(5, 5, 5)", "0,0,0"},
        {"CCCamera():getUpXYZ(5, 5, 5)", "0,1,0"},
        {"(function() local c = CCCamera(); c:setEyeXYZ(1, 2, '3'); c:setCenterXYZ(4, 5, 6); c:setUpXYZ(0, 0, 1); "
         "local e1, e2, e3 = c:getEyeXYZ(0, 0, 0); local c1, c2, c3 = c:getCenterXYZ(0, 0, 0); "
         "local u1, u2, u3 = c:getUpXYZ(0, 0, 0); return c:isDirty(), e1, e2, e3, c1, c2, c3, u1, u2, u3 end)()",
         "true,1,2,3,4,5,6,0,0,1"},
        {"(function() local c = CCCamera(); c:setEyeXYZ(1, 2, 3); c:restore(); local a = c:isDirty(); "
         "c:setDirty(true); local b = c:isDirty(); c:setUpXYZ(1, 0, 0); c:init(); "
         "return a, b, c:isDirty(), c:getUpXYZ(9, 9, 9) end)()",
         "false,true,false,0,1,0"},
    });
}

TEST_F(CCCameraBindingTest, LocateMultipliesTheLookAtOntoTheModelView)
{
    // Starts from the identity, so the matrix read back below is the camera's look-at alone.
    kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
    kmGLLoadIdentity();
    ASSERT_EQ("", run("cam = CCCamera(); cam:setEyeXYZ(0, 0, 10); cam:locate()"));
    kmMat4 m;
    kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &m);
    // The matrix is stored by columns, so element 14 is the z translation. An eye at z = 10
    // looking at the origin moves the world by -10 and turns nothing, which leaves element 0 at 1.
    EXPECT_FLOAT_EQ(-10.0f, m.mat[14]);
    EXPECT_FLOAT_EQ(1.0f, m.mat[0]);
    // setEyeXYZ had marked the camera dirty, so locate() is what cleared the flag.
    EXPECT_EQ("false", eval("cam:isDirty()"));
}

TEST_F(CCCameraBindingTest, BadCallsAndDestroyedCamerasRaise)
{
    // Arguments are counted from the class or camera before the colon, so getEyeXYZ() lacks
    // argument 2 and not 1. new_local reports its errors under the name 'new'. In the retain case
    // the camera has two references, so delete is refused; after the release it succeeds.
    expectEval({
        {"CCCamera():getEyeXYZ()", "error: error in function 'getEyeXYZ'.\n     argument #2 is '[no object]'; 'number' expected.\n"},
        {"CCCamera():getUpXYZ(0, 0, nil)", "error: error in function 'getUpXYZ'.\n     argument #4 is 'nil'; 'number' expected.\n"},
        {"CCCamera():setCenterXYZ(1, 2)",
         "error: error in function 'setCenterXYZ'.\n     argument #4 is '[no object]'; 'number' expected.\n"},
        {"CCCamera():setDirty(1)", "error: error in function 'setDirty'.\n     argument #2 is 'number'; 'boolean' expected.\n"},
        {"CCCamera.new()", "error: error in function 'new'.\n     argument #1 is '[no object]'; 'CCCamera' expected.\n"},
        {"CCCamera:new_local(1)", "error: error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        {"CCCamera.getZEye()", "error: error in function 'getZEye'.\n     argument #1 is '[no object]'; 'CCCamera' expected.\n"},
        {"CCCamera.isDirty(nil)", "error: invalid 'self' in function 'isDirty'"},
        {"(function() local c = CCCamera:new(); c:delete(); return c:isDirty() end)()",
         "error: invalid 'self' in function 'isDirty'"},
        {"CCCamera.delete(nil)", "error: invalid 'self' in function 'delete'"},
        {"CCCamera:new_local():delete(1)", "error: error in function 'delete'.\n     argument #2 is 'number'; '[no object]' expected.\n"},
        // A camera that something else holds is not destroyed under it.
        {"(function() local c = CCCamera:new(); c:retain(); local ok, e = pcall(c.delete, c); c:release(); "
         "c:delete(); return ok, e end)()",
         "false,object still in use in function 'delete'"},
        // A node's camera has one reference, the node's: not the script's to destroy.
        {"(function() local n = CCNode:create(); local c = n:getCamera(); local ok, e = pcall(c.delete, c); "
         "return ok, e, c:isDirty() end)()",
         "false,object still in use in function 'delete',false"},
    });
}

}  // namespace
