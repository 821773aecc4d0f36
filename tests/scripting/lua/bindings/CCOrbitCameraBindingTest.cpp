// The orbit camera from Lua: creation under its own class, the three results of
// sphericalRadius, and its refusals.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/ActionBindingFixture.h"

using namespace lantern;

namespace {

typedef test::ActionBindingTest CCOrbitCameraBindingTest;

TEST_F(CCOrbitCameraBindingTest, TurnsTheNodeCameraAndReportsItsSphericalCoordinates)
{
    run("a = CCOrbitCamera:create(0.5, 1, 0, 0, 90, 0, 0) a:retain()\n"
        "function sph(...) return string.format('%.4f %.4f %.4f', a:sphericalRadius(...)) end");
    const std::string refused = "ASSERT FAILED ON LUA EXECUTE: CCOrbitCamera: sphericalRadius needs a target";
    const Case before[] = {
        {"kind(a), a:getDuration(), kind(a:reverse())", "CCOrbitCamera,0.5,CCReverseTime"},
        {"err(a.sphericalRadius, a, 0, 0, 0)", refused},
    };
    expectCases(std::begin(before), std::end(before));

    run("n:runAction(a)");
    step(1, 0);
    const Case started[] = {
        {"sph(0, 0, 0)", "1.0000 0.0000 0.0000"},
        {"sph(7, -3, 100)", "1.0000 0.0000 0.0000"},  // the given values never show
        {"err(a.sphericalRadius, a, 0, 0)", "error in function 'sphericalRadius'."},
        {"err(a.sphericalRadius, a, 0, 0, 0, 0)", "error in function 'sphericalRadius'."},
    };
    expectCases(std::begin(started), std::end(started));

    step(2, 0.125f);
    EXPECT_EQ("1.0000 0.7854 0.0000", eval("sph(0, 0, 0)"));  // half-way through the quarter turn

    step(3, 0.125f);
    const Case ended[] = {
        {"err(a.sphericalRadius, a, 0, 0, 0)", refused},  // a stopped action has no target
        {"local x, y, z = n:getCamera():getEyeXYZ(0, 0, 0) "
         "return string.format('%.4f %.4f', x / CCCamera:getZEye(), z / CCCamera:getZEye())",
         "1.0000 -0.0000"},
    };
    expectCases(std::begin(ended), std::end(ended));
    run("a:release() a = nil");
}

}  // namespace
