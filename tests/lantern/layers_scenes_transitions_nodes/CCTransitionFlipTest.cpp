/*
 * Runs the six flip transitions frame by frame and checks the cameras, scales and visibility of
 * both scenes, then the pixels of one flip. A flip has two halves: the outgoing scene turns until
 * it is edge-on and hides, and in that same frame the incoming scene appears edge-on and turns
 * flat. The table kFlips holds what differs between the classes, and the loop tests walk through
 * it. The camera's eye, read as a direction, stands for the angle a scene has reached.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CCCamera.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionFlipAngular.h"
#include "layers_scenes_transitions_nodes/CCTransitionFlipX.h"
#include "layers_scenes_transitions_nodes/CCTransitionFlipY.h"
#include "layers_scenes_transitions_nodes/CCTransitionZoomFlipAngular.h"
#include "layers_scenes_transitions_nodes/CCTransitionZoomFlipX.h"
#include "layers_scenes_transitions_nodes/CCTransitionZoomFlipY.h"
#include "support/HeadlessGL.h"
#include "tests/lantern/layers_scenes_transitions_nodes/TransitionFixture.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

typedef std::function<CCTransitionScene*(float, CCScene*, int)> FlipFactory;  // orientation -1: two-argument create

template <typename T>
FlipFactory factory()
{
    // The orientation type has no value for "not given", so -1 selects the create without that
    // argument. The angle test expects it to behave like the class's forward orientation.
    return [](float t, CCScene* s, int o) -> CCTransitionScene* {
        return o < 0 ? T::create(t, s) : T::create(t, s, static_cast<tOrientation>(o));
    };
}

struct FlipClass
{
    const char* name;
    FlipFactory create;
    int forward;  // the orientation that starts the incoming camera at 270 and turns by +90
    float inAngleX, outAngleX;
    bool zoom;
};

const FlipClass kFlips[] = {
    {"FlipX", factory<CCTransitionFlipX>(), 1, 0, 0, false},
    {"FlipY", factory<CCTransitionFlipY>(), 0, 90, 90, false},
    {"FlipAngular", factory<CCTransitionFlipAngular>(), 1, -45, 45, false},
    {"ZoomFlipX", factory<CCTransitionZoomFlipX>(), 1, 0, 0, true},
    {"ZoomFlipY", factory<CCTransitionZoomFlipY>(), 0, 90, 90, true},
    {"ZoomFlipAngular", factory<CCTransitionZoomFlipAngular>(), 1, -45, 45, true},
};

struct Dir
{
    double x, y, z;
};

/** The camera's eye as a direction (the eye sits FLT_EPSILON from the centre). */
Dir eyeDirection(CCScene* s)
{
    float x, y, z;
    s->getCamera()->getEyeXYZ(&x, &y, &z);
    return {x / FLT_EPSILON, y / FLT_EPSILON, z / FLT_EPSILON};
}

// Zenith is measured from the z axis and azimuth from x towards y, in degrees. So (90, 0) gives
// (1, 0, 0), (270, 0) gives (-1, 0, 0), and (270, 90) gives (0, -1, 0), the start of a forward
// FlipY.
Dir onSphere(double zenith, double azimuth)
{
    const double k = 3.14159265358979 / 180;
    return {std::sin(zenith * k) * std::cos(azimuth * k), std::sin(zenith * k) * std::sin(azimuth * k),
            std::cos(zenith * k)};
}

void expectDirection(const Dir& got, const Dir& want, double tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

void expectLanded(CCScene* s)
{
    // Compared exactly and not within a tolerance: the scene has to be put back to its resting
    // values, not merely end close to them.
    EXPECT_EQ(s->getPosition().x, 0);
    EXPECT_EQ(s->getPosition().y, 0);
    EXPECT_EQ(s->getScale(), 1);
    EXPECT_EQ(s->getRotation(), 0);
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->getCamera()->isDirty());
    const Dir eye = eyeDirection(s);
    EXPECT_EQ(eye.x, 0);
    EXPECT_EQ(eye.y, 0);
    EXPECT_EQ(eye.z, 1);
}

// TEST_F takes the suite's name from this alias, while the director, engine and frame() come from
// the shared fixture.
typedef lantern::test::TransitionFixture FlipTransitionTest;

TEST_F(FlipTransitionTest, EachFlipTurnsOutThenInWithItsAnglesAndLandsBothScenesRestored)
{
    const double dt = 1 / 60.0;
    director->runWithScene(CCScene::create());
    frame(dt);
    for (const FlipClass& k : kFlips)
    {
        for (int orientation : {-1, 0, 1})
        {
            SCOPED_TRACE(std::string(k.name) + " orientation " + std::to_string(orientation));
            const bool forward = orientation < 0 || orientation == k.forward;
            CCScene* in = CCScene::create();
            CCTransitionScene* t = k.create(2, in, orientation);
            ASSERT_NE(t, nullptr);
            // The scene running when the transition is created becomes the outgoing one. As the
            // pop below brings it back, one scene goes out in all 18 flips, and a camera or scale
            // left wrong would spoil the next.
            CCScene* out = t->getOutScene();
            director->pushScene(t);

            int hiddenFrames = 0, inShownAt = -1, outHiddenAt = -1;
            bool inSampled = false, outSampled = false;
            // Two seconds at 60 frames a second are about 120 frames; the limit of 200 ends the
            // loop if the transition does not finish.
            for (int i = 0; i < 200 && director->getRunningScene() != in; ++i)
            {
                frame(dt);
                // In the frame that ends the transition both scenes have already been restored, so
                // there is no angle left to sample.
                if (director->getRunningScene() != t)
                    continue;
                if (!in->isVisible())
                    ++hiddenFrames;
                if (in->isVisible() && !inSampled)  // the incoming turn has just begun: edge-on
                {
                    inSampled = true;
                    inShownAt = i;
                    // The incoming turn may have taken a step or two by now. One frame turns it
                    // 90/60 = 1.5 degrees, about 0.026 in direction, so 0.06 leaves room for two.
                    // The outgoing turn below has reached its end, hence the much tighter 1e-5.
                    expectDirection(eyeDirection(in), onSphere(forward ? 270 : 90, k.inAngleX), 0.06);
                    EXPECT_NEAR(in->getScale(), k.zoom ? 0.5 : 1, 0.02);
                }
                if (!out->isVisible() && !outSampled)  // the outgoing turn has just ended: edge-on
                {
                    outSampled = true;
                    outHiddenAt = i;
                    expectDirection(eyeDirection(out), onSphere(forward ? 90 : -90, k.outAngleX), 1e-5);
                    EXPECT_EQ(out->getScale(), k.zoom ? 0.5f : 1.0f);
                }
            }
            EXPECT_TRUE(inSampled);
            EXPECT_TRUE(outSampled);
            // The incoming scene shows at half time, in the frame the outgoing one hides (the
            // first frame hides it before the actions take their first step).
            EXPECT_EQ(inShownAt, outHiddenAt);
            EXPECT_GE(hiddenFrames, 60);
            EXPECT_LE(hiddenFrames, 62);
            ASSERT_EQ(director->getRunningScene(), in);
            expectLanded(in);
            expectLanded(out);
            director->popScene();
            // The pop takes effect with the next frame, so the running scene is checked after it.
            frame(dt);
            ASSERT_EQ(director->getRunningScene(), out);
        }
    }
}

TEST_F(FlipTransitionTest, AFlipTurnsTheOutgoingSceneEdgewaysAndEndsFlat)
{
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, clear{0, 0, 0, 255};
    director->setProjection(kCCDirectorProjection2D);
    CCScene* out = CCScene::create();
    out->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255)));
    director->runWithScene(out);
    frame(0.05);
    CCScene* in = CCScene::create();
    in->addChild(CCLayerColor::create(ccc4(0, 255, 0, 255)));
    director->replaceScene(CCTransitionFlipX::create(1, in));

    // A quarter of the way the outgoing scene has turned about 45 degrees about its vertical axis:
    // it covers the middle of the window, not its sides.
    for (int i = 0; i < 40; ++i)
    {
        frame(0.05);
        const Dir eye = eyeDirection(out);
        // The angle about the vertical axis, in radians; 0.7 is about 40 degrees. The outgoing
        // scene turns 90 degrees in half a second, 9 degrees a frame, so the loop stops near 45.
        if (std::atan2(eye.x, eye.z) > 0.7)
            break;
    }
    ASSERT_GT(std::atan2(eyeDirection(out).x, eyeDirection(out).z), 0.7);
    // At 45 degrees the width shrinks to about 0.7 while the height stays, so the columns near
    // both sides are bare and the row near the top is still red.
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near(red)) << HeadlessGL::pixel(32, 32);
    EXPECT_TRUE(HeadlessGL::pixel(3, 32).near(clear)) << HeadlessGL::pixel(3, 32);
    EXPECT_TRUE(HeadlessGL::pixel(60, 32).near(clear)) << HeadlessGL::pixel(60, 32);
    EXPECT_TRUE(HeadlessGL::pixel(32, 60).near(red)) << HeadlessGL::pixel(32, 60);

    for (int i = 0; i < 40 && director->getRunningScene() != in; ++i)
        frame(0.05);
    ASSERT_EQ(director->getRunningScene(), in);
    for (const auto& p : {std::make_pair(1, 1), std::make_pair(32, 32), std::make_pair(62, 62), std::make_pair(1, 62)})
        EXPECT_TRUE(HeadlessGL::pixel(p.first, p.second).near(green)) << p.first << "," << p.second << " "
                                                                      << HeadlessGL::pixel(p.first, p.second);
}

TEST_F(FlipTransitionTest, FailedInitsGiveNullFromEveryCreate)
{
    engine->acceptAsserts = true;
    CCScene* running = CCScene::create();
    director->runWithScene(running);
    frame(1 / 60.0);
    // Read while the scene is already running, so that any reference kept by a failed create shows
    // up as a difference at the end.
    const unsigned before = running->retainCount();
    for (const FlipClass& k : kFlips)
    {
        SCOPED_TRACE(k.name);
        for (int orientation : {-1, 0})
        {
            EXPECT_EQ(k.create(1, nullptr, orientation), nullptr);
            EXPECT_EQ(k.create(1, running, orientation), nullptr);
        }
    }
    EXPECT_EQ(running->retainCount(), before);
    // Six classes, two orientations and two unusable scenes (null, and the one already running)
    // make 24 refusals with one report each.
    EXPECT_EQ(engine->asserts.size(), 24u);
}

}  // namespace
