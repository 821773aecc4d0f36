/*
 * Checks the conversions between a pose (position, two skews, two scales) and an affine matrix,
 * and the arithmetic built on poses. Expected values are worked out by hand as plain Pose records,
 * turned into node data by make and compared by expectPose with a tolerance. The last test runs
 * the parent conversion on two threads at once to show that the calls don't disturb each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "extensions/Studio/Armature/datas/CCBaseData.h"
#include "extensions/Studio/Armature/utils/CCTransformHelp.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

struct Pose
{
    float x, y, skewX, skewY, scaleX, scaleY;
};

// Sets the six pose fields only; everything else keeps what the CCBaseData constructor gives it.
CCBaseData make(const Pose& p)
{
    CCBaseData d;
    d.x = p.x;
    d.y = p.y;
    d.skewX = p.skewX;
    d.skewY = p.skewY;
    d.scaleX = p.scaleX;
    d.scaleY = p.scaleY;
    return d;
}

/** Skews are compared as angles: a half turn may come back as +pi or -pi. */
void expectPose(const CCBaseData& d, const Pose& p, double tolerance)
{
    EXPECT_NEAR(d.x, p.x, tolerance);
    EXPECT_NEAR(d.y, p.y, tolerance);
    // remainder brings the difference to the nearest multiple of a full turn: for -pi against +pi
    // it is -2 pi, which becomes 0.
    EXPECT_NEAR(std::remainder(d.skewX - p.skewX, 2 * M_PI), 0, tolerance) << d.skewX << " for " << p.skewX;
    EXPECT_NEAR(std::remainder(d.skewY - p.skewY, 2 * M_PI), 0, tolerance) << d.skewY << " for " << p.skewY;
    EXPECT_NEAR(d.scaleX, p.scaleX, tolerance);
    EXPECT_NEAR(d.scaleY, p.scaleY, tolerance);
}

// The matrix follows a = scaleX cos(skewY), b = scaleX sin(skewY), c = scaleY sin(skewX) and d =
// scaleY cos(skewX). The quarter turn with skewY = -pi/2 thus has a = 0 and b = -1. Each matrix is
// then converted back and must return the pose it came from.
TEST(CCTransformHelpTest, PoseToMatrixAndBack)
{
    struct Case
    {
        const char* what;
        Pose pose;
        float a, b, c, d;
    };
    const Case cases[] = {
        {"pure rotation", {4, 5, 0.5f, -0.5f, 2, 3},
         float(2 * std::cos(0.5)), float(-2 * std::sin(0.5)), float(3 * std::sin(0.5)), float(3 * std::cos(0.5))},
        {"skew", {-7, 1.5f, 0.3f, 0.1f, 2, 1.5f},
         float(2 * std::cos(0.1)), float(2 * std::sin(0.1)), float(1.5 * std::sin(0.3)), float(1.5 * std::cos(0.3))},
        {"identity", {0, 0, 0, 0, 1, 1}, 1, 0, 0, 1},
        {"quarter turn", {0, 0, float(M_PI / 2), float(-M_PI / 2), 1, 1}, 0, -1, 1, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CCAffineTransform m;
        CCTransformHelp::nodeToMatrix(make(k.pose), m);
        EXPECT_NEAR(m.a, k.a, 1e-6);
        EXPECT_NEAR(m.b, k.b, 1e-6);
        EXPECT_NEAR(m.c, k.c, 1e-6);
        EXPECT_NEAR(m.d, k.d, 1e-6);
        // The translation is copied without arithmetic, so it can be compared exactly.
        EXPECT_EQ(m.tx, k.pose.x);
        EXPECT_EQ(m.ty, k.pose.y);

        CCBaseData back;
        // Recognisable values placed beforehand, so that an overwrite by matrixToNode would show.
        back.zOrder = 7;
        back.tweenRotate = 2;
        CCTransformHelp::matrixToNode(m, back);
        expectPose(back, k.pose, 1e-6);
        EXPECT_EQ(back.zOrder, 7);  // only the pose fields are written
        EXPECT_EQ(back.tweenRotate, 2);
    }
}

TEST(CCTransformHelpTest, MirroredMatrixGivesPositiveScalesAndSkewsHalfATurnApart)
{
    CCBaseData node;
    CCTransformHelp::matrixToNode(CCAffineTransformMake(-2, 0, 0, 3, 0, 0), node);
    EXPECT_FLOAT_EQ(node.scaleX, 2);
    EXPECT_FLOAT_EQ(node.scaleY, 3);
    // The mirroring ends up in the angles: a = -2 gives scaleX 2 with skewY a half turn, while
    // skewX is 0. The absolute value allows for either sign of that half turn.
    EXPECT_NEAR(std::fabs(node.skewY - node.skewX), M_PI, 1e-6);
}

TEST(CCTransformHelpTest, TransformFromParentExpressesThePoseRelativeToTheParent)
{
    struct Case
    {
        const char* what;
        Pose node, parent, expected;
    };
    const float q = float(M_PI / 2);
    const Case cases[] = {
        {"the parent itself", {3, -4, 0.7f, -0.2f, 2, 0.5f}, {3, -4, 0.7f, -0.2f, 2, 0.5f}, {0, 0, 0, 0, 1, 1}},
        // The parent maps (x, y) to (2y + 10, -2x): (10, 6) comes from (-3, 0).
        {"under a turned, scaled parent", {10, 6, 0, 0, 4, 2}, {10, 0, q, -q, 2, 2}, {-3, 0, -q, q, 2, 1}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CCBaseData node = make(k.node);
        // The node is both input and output: its world pose is replaced by the pose relative to
        // the parent. In the second case the scales 4 and 2 are divided by 2, and the skews become
        // 0 - q and 0 + q.
        CCTransformHelp::transformFromParent(node, make(k.parent));
        expectPose(node, k.expected, 1e-5);
    }
}

TEST(CCTransformHelpTest, ConcatAndSubWorkFieldByField)
{
    CCBaseData target = make({1, 2, 0.1f, 0.2f, 1, 1});
    target.zOrder = 3;
    target.a = 40;
    const CCBaseData source = make({3, 4, 0.3f, 0.4f, 1, 0.5f});

    CCTransformHelp::nodeConcat(target, source);
    expectPose(target, {4, 6, 0.4f, 0.6f, 2, 1.5f}, 1e-6);  // scales add, not multiply
    EXPECT_EQ(target.zOrder, 3);
    EXPECT_EQ(target.a, 40);

    // Subtracting the same source has to undo the addition, for instance 4 - 3 = 1 for x and 1.5 -
    // 0.5 = 1 for scaleY.
    CCTransformHelp::nodeSub(target, source);
    expectPose(target, {1, 2, 0.1f, 0.2f, 1, 1}, 1e-6);
}

TEST(CCTransformHelpTest, TwoThreadsShareNoScratchValues)
{
    // The loading thread converts poses while the main thread does: results must not mix.
    auto run = [](float offset, bool* ok) {
        // The offset shifts node and parent alike, so both threads expect x = -3 and a scale of 2
        // while working on very different inputs. The loop stops at the first wrong result.
        for (int i = 0; i < 20000 && *ok; ++i)
        {
            CCBaseData node = make({offset + 10, 6, 0, 0, 4, 2});
            CCTransformHelp::transformFromParent(node, make({offset + 10, 0, float(M_PI / 2), float(-M_PI / 2), 2, 2}));
            *ok = std::fabs(node.x + 3) < 1e-3f && std::fabs(node.scaleX - 2) < 1e-4f;
        }
    };
    // Each thread writes its own flag, and ok2 is read only after the join, so the test itself has
    // no data race.
    bool ok1 = true;
    bool ok2 = true;
    std::thread other(run, 1000.0f, &ok2);
    run(0, &ok1);
    other.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
}

}  // namespace
