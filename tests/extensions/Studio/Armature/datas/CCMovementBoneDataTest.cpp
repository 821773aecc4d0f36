/*
 * Checks that a bone's track returns its key frames by position in the order added, and answers an
 * index outside the list with a null frame and one assert. The script engine installed first
 * records those asserts so that they can be counted, and is uninstalled at the end.
 */
#include <gtest/gtest.h>

#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::RecordingScriptEngine;

namespace {

TEST(CCMovementBoneDataTest, KeyFramesByPositionAndNothingOutsideTheList)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    engine->acceptAsserts = true;

    CCMovementBoneData* track = new CCMovementBoneData();
    ASSERT_TRUE(track->init());
    EXPECT_EQ(track->delay, 0);
    EXPECT_EQ(track->scale, 1);
    EXPECT_EQ(track->duration, 0);
    CCFrameData* frames[2] = {new CCFrameData(), new CCFrameData()};
    for (CCFrameData* f : frames)
    {
        track->addFrameData(f);
        f->release();
    }
    EXPECT_EQ(track->getFrameData(0), frames[0]);
    EXPECT_EQ(track->getFrameData(1), frames[1]);
    // The nearest indices outside a list of two, one on each side.
    for (int index : {-1, 2})
    {
        SCOPED_TRACE(index);
        // Cleared in each round, so the count of 1 belongs to this index alone.
        engine->asserts.clear();
        EXPECT_EQ(track->getFrameData(index), nullptr);
        EXPECT_EQ(engine->asserts.size(), 1u);
    }
    track->release();
    RecordingScriptEngine::uninstall();
}

}  // namespace
