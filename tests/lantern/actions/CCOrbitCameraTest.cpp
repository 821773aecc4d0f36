/*
 * Checks how an orbit action moves a node's camera eye over a sphere. Most tests place the camera,
 * call startWithTarget and then update(t) by hand, and compare the eye read back by eyeOf with a
 * hand-written point or one from onSphere. Starting comes first because that is when the orbit
 * takes its centre and fills in NaN start values. The reverse test runs through the fixture's
 * clock instead. The node and its camera belong to the fixture, so a test with several rows has to
 * reposition the camera for each one.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

#include "CCCamera.h"
#include "actions/CCOrbitCamera.h"
#include "actions/CCReverseTime.h"
#include "tests/lantern/actions/ActionFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// The unit of eye distance: a restored camera sits at (0, 0, kEps), so an orbit radius of 3 puts
// the eye 3 * kEps from its centre.
const float kEps = FLT_EPSILON;
const double kPi = 3.14159265358979;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Vec
{
    double x, y, z;
};

Vec eyeOf(CCNode* node)
{
    float x, y, z;
    node->getCamera()->getEyeXYZ(&x, &y, &z);
    return {x, y, z};
}

/** The eye of a camera at the origin looking from `radius` zEye units, zenith and azimuth in degrees. */
Vec onSphere(double radius, double zenith, double azimuth)
{
    // Zenith is measured from the +z axis and azimuth from +x towards +y. For example (3, 90, 45)
    // gives about (2.12, 2.12, 0) * kEps.
    const double z = zenith * kPi / 180, x = azimuth * kPi / 180, d = radius * kEps;
    return {std::sin(z) * std::cos(x) * d, std::sin(z) * std::sin(x) * d, std::cos(z) * d};
}

// The default tolerance scales with kEps because the coordinates are themselves only about 1e-7; a
// plain 1e-5 would accept any eye near the origin.
void expectEye(CCNode* node, const Vec& want, double tolerance = 1e-5 * kEps)
{
    const Vec got = eyeOf(node);
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

typedef ActionFixture OrbitCameraTest;

TEST_F(OrbitCameraTest, SphericalRadiusOfTheCameraEyeAboutItsCentre)
{
    struct Case
    {
        const char* name;
        Vec eye, centre;
        double radius, zenith, azimuth;  // radius in zEye units, angles in radians
    };
    const double e = kEps;
    // The angles follow from eye minus centre. In the last row that is (0, 3, 4), so the distance
    // is 5, the zenith acos(4 / 5) and the azimuth a quarter turn. The two "replaced" rows have a
    // zero length where a division would need one, yet must give finite angles.
    const Case cases[] = {
        {"restored camera", {0, 0, e}, {0, 0, 0}, 1, 0, 0},
        {"on the z axis far up: s replaced", {0, 0, 5}, {0, 0, 0}, 5 / e, 0, 0},
        {"below the centre", {0, 0, -2 * e}, {0, 0, 0}, 2, kPi, 0},
        {"eye at the centre: r replaced", {1, 2, 3}, {1, 2, 3}, 1, kPi / 2, 0},
        {"x < 0 mirrors the azimuth", {-e, e, 0}, {0, 0, 0}, std::sqrt(2.0), kPi / 2, 3 * kPi / 4},
        {"x > 0, y < 0", {e, -e, std::sqrt(2.0) * e}, {0, 0, 0}, 2, kPi / 4, -kPi / 4},
        {"moved centre", {10, 13, 4}, {10, 10, 0}, 5 / e, std::acos(0.8), kPi / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCOrbitCamera* orbit = CCOrbitCamera::create(1, 1, 0, 0, 0, 0, 0);
        orbit->startWithTarget(node);
        // Eye and centre are set after the start, and the expected values use them:
        // sphericalRadius measures the camera as it is now, not as it was at the start.
        node->getCamera()->setEyeXYZ(c.eye.x, c.eye.y, c.eye.z);
        node->getCamera()->setCenterXYZ(c.centre.x, c.centre.y, c.centre.z);
        // No row expects -1, so an output left unwritten fails its check.
        float r = -1, zenith = -1, azimuth = -1;
        orbit->sphericalRadius(&r, &zenith, &azimuth);
        // The tolerance is relative because the radii run from 1 to about 4.2e7 (5 / kEps).
        EXPECT_NEAR(r, c.radius, 1e-5 * c.radius);
        EXPECT_NEAR(zenith, c.zenith, 1e-5);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-5);
    }

    float untouched = 7;
    CCOrbitCamera::create(1, 1, 0, 0, 0, 0, 0)->sphericalRadius(&untouched, &untouched, &untouched);
    EXPECT_EQ(untouched, 7);  // no target, no camera to measure
}

TEST_F(OrbitCameraTest, UpdateMovesTheEyeOverTheSphere)
{
    struct Case
    {
        const char* name;
        float radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX, t;
        Vec eye;
    };
    // Each value is start + delta * t. In the third row, at t = 0.5, the radius is 2 + 2 * 0.5 = 3
    // and the azimuth 0 + 90 * 0.5 = 45.
    const Case cases[] = {
        {"quarter turn, start", 1, 0, 0, 90, 0, 0, 0, {0, 0, kEps}},
        {"quarter turn, end", 1, 0, 0, 90, 0, 0, 1, {kEps, 0, 0}},
        {"growing radius, turning azimuth", 2, 2, 90, 0, 0, 90, 0.5f, onSphere(3, 90, 45)},
        {"incoming flip, edge-on", 1, 0, 270, 90, 0, 0, 0, {-kEps, 0, 0}},
        {"incoming flip, flat", 1, 0, 270, 90, 0, 0, 1, {0, 0, kEps}},
        {"angular flip half-way", 1, 0, 90, -90, -45, 0, 0.5f, onSphere(1, 45, -45)},
        {"vertical flip, edge-on", 1, 0, 0, 90, 90, 0, 1, {0, kEps, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        node->getCamera()->restore();
        CCOrbitCamera* orbit =
            CCOrbitCamera::create(1, c.radius, c.deltaRadius, c.angleZ, c.deltaAngleZ, c.angleX, c.deltaAngleX);
        orbit->startWithTarget(node);
        orbit->update(c.t);
        expectEye(node, c.eye);
        EXPECT_TRUE(node->getCamera()->isDirty());
        float cx, cy, cz, ux, uy, uz;
        node->getCamera()->getCenterXYZ(&cx, &cy, &cz);
        node->getCamera()->getUpXYZ(&ux, &uy, &uz);
        // Only the eye moves: the centre stays at the origin and up stays on the y axis.
        EXPECT_EQ(cx + cy + cz, 0);
        EXPECT_EQ(ux, 0);
        EXPECT_EQ(uy, 1);
        EXPECT_EQ(uz, 0);
    }
}

TEST_F(OrbitCameraTest, TheEyeCirclesTheCentreTheCameraHadAtStart)
{
    node->getCamera()->setCenterXYZ(5, 6, 7);
    CCOrbitCamera* orbit = CCOrbitCamera::create(1, 1, 0, 0, 90, 0, 0);
    orbit->startWithTarget(node);
    orbit->update(0);
    // Floats between 4 and 8 are about 4.8e-7 apart, so an offset of kEps is lost in rounding
    // here; the wider tolerance allows for that.
    expectEye(node, {5, 6, 7 + kEps}, 1e-6);
    node->getCamera()->setCenterXYZ(0, 0, 0);  // moving the centre later does not move the orbit
    orbit->update(1);
    expectEye(node, {5 + kEps, 6, 7}, 1e-6);
}

TEST_F(OrbitCameraTest, NaNStartValuesStartFromTheCameraAndStayReplacedInCopies)
{
    const Vec start = onSphere(3, 60, 30);
    node->getCamera()->setEyeXYZ(start.x, start.y, start.z);
    // With all three start values NaN the orbit runs from the camera's (3, 60, 30) by the deltas
    // (1, 30, 60), ending at (4, 90, 90).
    CCOrbitCamera* orbit = CCOrbitCamera::create(2, kNaN, 1, kNaN, 30, kNaN, 60);
    orbit->startWithTarget(node);
    orbit->update(0);
    expectEye(node, start);
    orbit->update(1);
    expectEye(node, onSphere(4, 90, 90));

    // Only the NaN value is taken from the camera.
    node->getCamera()->setEyeXYZ(start.x, start.y, start.z);
    CCOrbitCamera* keepAzimuth = CCOrbitCamera::create(1, 1, 0, 90, 0, kNaN, 0);
    keepAzimuth->startWithTarget(node);
    keepAzimuth->update(0);
    expectEye(node, onSphere(1, 90, 30));

    // The copy starts from the replaced values, wherever its own target's camera is.
    CCNode* other = CCNode::create();
    // The caller owns what copy() returns, so the deleter gives that reference back with release()
    // rather than delete.
    std::unique_ptr<CCOrbitCamera, void (*)(CCObject*)> copy(static_cast<CCOrbitCamera*>(orbit->copy()),
                                                           [](CCObject* o) { o->release(); });
    EXPECT_EQ(copy->getDuration(), 2);
    copy->startWithTarget(other);
    copy->update(0.5f);
    // Half way from (3, 60, 30) to (4, 90, 90).
    expectEye(other, onSphere(3.5, 75, 60));
}

TEST_F(OrbitCameraTest, ReversePlaysTheTurnBackwards)
{
    CCOrbitCamera* orbit = CCOrbitCamera::create(0.5f, 1, 0, 0, 90, 0, 0);
    CCActionInterval* back = orbit->reverse();
    ASSERT_NE(dynamic_cast<CCReverseTime*>(back), nullptr);
    EXPECT_EQ(back->getDuration(), 0.5f);
    run(back);
    tick(0);
    // The reversed action begins where the forward turn ends, at zenith 90, and finishes on the z
    // axis.
    expectEye(node, {kEps, 0, 0});
    EXPECT_GT(stepsUntilDone(0.1f), 0);
    expectEye(node, {0, 0, kEps});
}

}  // namespace
